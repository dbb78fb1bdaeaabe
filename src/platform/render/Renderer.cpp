/*
 * Draws a world with OpenGL, one frame per call to render, which attach hooks into the world's
 * render phase. A frame gathers the scene, asks the interface for its geometry, culls and batches,
 * refreshes the shadow map if needed, then draws opaque meshes, sky, see-through surfaces,
 * particles and the screen interface. The mesh passes read one shared instance buffer, which is
 * filled after shadow culling and before the first draw. Passes also share GL state: each relies
 * on what the previous one left, so their order and the state they restore matter. A GL context
 * has to be current from creation to destruction.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FlatMesh.h"
#include "platform/render/Lighting.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/Window.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/ProgramCache.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace cd {

namespace {

// Enough for a small arena; llvmpipe pays for every texel of a larger one each frame.
constexpr int shadowMapSize = 1024;
// Textures of the interface not drawn for this many frames are freed: the picture
// they belonged to is gone, and its address may come back as another one.
constexpr std::uint64_t uiTextureIdleFrames = 120;

// Buffers of one mesh as uploaded by gpuMesh. The bounds are in the mesh's own space, so they must
// be transformed by a model matrix before any test in world space.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    BoundingSphere bounds;
};

// A shadow caster batch as the shadow map was last drawn with it.
struct CasterBatch {
    // Used for comparison by address only; the shadow map check does not read the mesh through it.
    const MeshData* mesh = nullptr;
    std::uint32_t instanceCount = 0;
};

// A vertex array over one stream of interface geometry.
struct UiBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;

    // The attribute layout and the index buffer binding are recorded in the vertex array, so later
    // uploads only refill the two buffers and need not describe the layout again.
    void create()
    {
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
        // Unbound so that the next index buffer bound elsewhere does not replace the one recorded
        // here.
        glBindVertexArray(0);
    }
    // Binds the array with `geometry` in it.
    void upload(const UiGeometry& geometry) const
    {
        // The array goes first because the index buffer binding below is part of its state;
        // otherwise it would change whichever array was bound before.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        // Respecifying the whole store each time lets the geometry change size freely and lets the
        // driver hand out new memory while earlier draws still read the old.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.vertices.size() * sizeof(UiVertex)), geometry.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(geometry.indices.size() * sizeof(std::uint32_t)), geometry.indices.data(),
                     GL_STREAM_DRAW);
    }
    void destroy()
    {
        const GLuint buffers[] = {vertices, indices};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &vao);
    }
};

// The GL texture of one picture, with the version, size and channel count it was last uploaded
// with. uiTexture compares these to decide whether to upload again, and lastUsed is the frame
// number of the latest draw.
struct UiTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0, channels = 0;
    std::uint64_t lastUsed = 0;
};

// Rejects empty commands and index ranges that run past the buffer. With 12 indices, a command
// starting at 6 may hold 6 but not 9. The sum is formed as size_t so that it does not wrap at 32
// bits where size_t is wider.
bool validCommand(const UiGeometry& geometry, const UiDrawCommand& c)
{
    return c.indexCount > 0 && std::size_t(c.firstIndex) + c.indexCount <= geometry.indices.size();
}

// GL gives -1 for a name the linked program does not use, and setting a uniform at -1 does
// nothing, so a uniform the shader compiler dropped needs no special case.
GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void setColor3(GLint at, const Color& c) { glUniform3f(at, c.x, c.y, c.z); }

} // namespace

// Holds the GL objects, the per-frame lists and the link to the world. The lists are members so
// that their memory is reused from frame to frame.
struct Renderer::Impl {
    Window& window;
    Log& log;
    bool gles = false;

    struct {
        GLuint program = 0;
        GLint viewProjection, view, shadowMatrix, baseColor, emissive, unlit, lightDirection, lightColor, ambientSky, ambientGround,
            shadowStrength, shadowMap, fogColor, fog;
    } lit{};
    struct {
        GLuint program = 0;
        GLint lightViewProjection;
    } depth{};
    struct {
        GLuint program = 0;
        GLint cameraBasis, tanHalfFov, skyTop, skyHorizon, skyBottom;
    } sky{};
    struct {
        GLuint program = 0;
        GLint viewProjection, cameraRight, cameraUp, additive;
    } billboard{};
    struct {
        GLuint program = 0;
        GLint canvasSize, texture, coverage;
    } ui{};
    struct {
        GLuint program = 0;
        GLint viewProjection, canvasToWorld, texture, coverage;
    } worldUi{};

    // Keyed by the mesh's address and kept until destruction, so a mesh has to outlive its entry
    // unchanged. References to entries stay valid when the map grows, which lets callers hold one
    // while others are added.
    std::unordered_map<const MeshData*, GpuMesh> meshes;
    GLuint instanceBuffer = 0;
    // In bytes, not in matrices.
    std::size_t instanceCapacity = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    // The sky triangle has no vertex attributes, but a core profile still wants a vertex array
    // bound for a draw.
    GLuint emptyVao = 0;
    GLuint billboardVao = 0, cornerBuffer = 0, billboardBuffer = 0;
    std::size_t billboardCapacity = 0;
    UiBuffers screenUi, worldUiBuffers;
    GLuint whiteTexture = 0;
    std::unordered_map<const ImageData*, UiTexture> uiTextures;
    GLuint captureFbo = 0, captureColor = 0, captureDepth = 0;
    int captureWidth = 0, captureHeight = 0;

    bool captureRequested = false;
    std::optional<ImageData> capture;
    std::function<void(UiDrawList&)> uiSource;
    UiDrawList uiList;
    // Parallel to uiList.worldCanvases: an overlay step's index, made from these centres, is used
    // to look up the canvas itself.
    std::vector<Vec3> worldCanvasCenters;
    SceneView scene;
    DrawBatches batches;
    BillboardBatches billboards;
    // One sphere per shadow instance, in the order of the shadow batches; cullShadowCasters pairs
    // them up by position.
    std::vector<BoundingSphere> casterBounds;
    // What the shadow map holds; a frame whose light and casters match it skips the pass.
    bool shadowMapDrawn = false;
    Mat4 shadowMapLight{0.0f};
    std::vector<CasterBatch> shadowMapCasters;
    std::vector<Mat4> shadowMapInstances;
    RenderStats stats;
    // Raised at the start of each render; it serves as the clock for the age of interface
    // textures.
    std::uint64_t frame = 0;

    World* world = nullptr;
    int hook = 0;

    Impl(Window& w, Log& l) : window(w), log(l), gles(w.isGles()) {}
    ~Impl();

    bool build(const std::filesystem::path& shaderCache, std::string& error);
    GpuMesh& gpuMesh(const MeshData& mesh);
    void uploadInstances();
    void bindInstances(std::size_t firstInstance);
    std::vector<Mat4>::const_iterator casterInstances() const;
    void markItemsInView(const Mat4& viewProjection);
    bool shadowMapHolds(const Mat4& lightViewProjection) const;
    void drawShadowMap(const Mat4& lightViewProjection);
    void drawMesh(const DrawBatch& batch);
    void drawSky(const Mat4& view, Vec2 tanHalfFov, const Environment& environment);
    void drawSeeThrough(const Mat4& viewProjection, float shadowStrength);
    void drawWorldCanvas(const UiWorldCanvas& canvas);
    void drawBillboards(const Mat4& viewProjection, const Mat4& view);
    void drawUiCommand(const UiDrawCommand& command, GLint coverage);
    void drawUi(int targetHeight, PixelRect area);
    GLuint uiTexture(const ImageData* image);
    void freeIdleUiTextures();
    void ensureCaptureTarget(int width, int height);
    void readCapture(int width, int height);
    void render(const World& world);
};

// Also runs when build has failed halfway. Names that were not created are still 0, which the GL
// delete calls ignore, so no record of progress is needed.
Renderer::Impl::~Impl()
{
    for (auto& [mesh, gpu] : meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        const GLuint buffers[] = {gpu.vbo, gpu.ebo};
        glDeleteBuffers(2, buffers);
    }
    for (auto& [image, texture] : uiTextures) glDeleteTextures(1, &texture.id);
    for (GLuint p : {lit.program, depth.program, sky.program, billboard.program, ui.program, worldUi.program}) glDeleteProgram(p);
    const GLuint buffers[] = {instanceBuffer, cornerBuffer, billboardBuffer};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {emptyVao, billboardVao};
    glDeleteVertexArrays(2, arrays);
    screenUi.destroy();
    worldUiBuffers.destroy();
    const GLuint textures[] = {shadowTexture, whiteTexture};
    glDeleteTextures(2, textures);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteFramebuffers(1, &captureFbo);
    const GLuint renderbuffers[] = {captureColor, captureDepth};
    glDeleteRenderbuffers(2, renderbuffers);
}

bool Renderer::Impl::build(const std::filesystem::path& shaderCache, std::string& error)
{
    gl::ProgramCache programs(shaderCache, gles, log);
    lit.program = programs.build(gl::litShader, "lit", error);
    // Each program is built only if the one before succeeded. After a failure the rest stay 0 and
    // `error` keeps the message of the program that failed, so checking the last one covers all
    // six.
    depth.program = lit.program ? programs.build(gl::depthShader, "shadow", error) : 0;
    sky.program = depth.program ? programs.build(gl::skyShader, "sky", error) : 0;
    billboard.program = sky.program ? programs.build(gl::billboardShader, "particle", error) : 0;
    ui.program = billboard.program ? programs.build(gl::uiShader, "interface", error) : 0;
    worldUi.program = ui.program ? programs.build(gl::worldUiShader, "world interface", error) : 0;
    if (!worldUi.program) return false;

    GLuint p = lit.program;
    lit.viewProjection = uniform(p, "uViewProjection");
    lit.view = uniform(p, "uView");
    lit.shadowMatrix = uniform(p, "uShadowMatrix");
    lit.baseColor = uniform(p, "uBaseColor");
    lit.emissive = uniform(p, "uEmissive");
    lit.unlit = uniform(p, "uUnlit");
    lit.lightDirection = uniform(p, "uLightDirection");
    lit.lightColor = uniform(p, "uLightColor");
    lit.ambientSky = uniform(p, "uAmbientSky");
    lit.ambientGround = uniform(p, "uAmbientGround");
    lit.shadowStrength = uniform(p, "uShadowStrength");
    lit.shadowMap = uniform(p, "uShadowMap");
    lit.fogColor = uniform(p, "uFogColor");
    lit.fog = uniform(p, "uFog");
    depth.lightViewProjection = uniform(depth.program, "uLightViewProjection");
    p = sky.program;
    sky.cameraBasis = uniform(p, "uCameraBasis");
    sky.tanHalfFov = uniform(p, "uTanHalfFov");
    sky.skyTop = uniform(p, "uSkyTop");
    sky.skyHorizon = uniform(p, "uSkyHorizon");
    sky.skyBottom = uniform(p, "uSkyBottom");
    p = billboard.program;
    billboard.viewProjection = uniform(p, "uViewProjection");
    billboard.cameraRight = uniform(p, "uCameraRight");
    billboard.cameraUp = uniform(p, "uCameraUp");
    billboard.additive = uniform(p, "uAdditive");
    ui.canvasSize = uniform(ui.program, "uCanvasSize");
    ui.texture = uniform(ui.program, "uTexture");
    ui.coverage = uniform(ui.program, "uCoverage");
    worldUi.viewProjection = uniform(worldUi.program, "uViewProjection");
    worldUi.canvasToWorld = uniform(worldUi.program, "uCanvasToWorld");
    worldUi.texture = uniform(worldUi.program, "uTexture");
    worldUi.coverage = uniform(worldUi.program, "uCoverage");

    // Has to exist before the first gpuMesh call below, which records this buffer in every mesh's
    // vertex array.
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &emptyVao);
    // Every built-in mesh is on the GPU before play, so a coin or a fragment appearing
    // first mid-level costs that frame no upload.
    for (std::string_view name : meshNames())
        if (const MeshData* mesh = findMesh(name)) gpuMesh(*mesh);

    // Shadow map: depth only, compared in the sampler so that linear filtering gives
    // soft edges for free.
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup passes when the compared depth is at or in front of the stored one: against a
    // stored 0.40, a depth of 0.39 passes and 0.55 does not.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so both drawing to and reading from colour are
    // switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Billboards: a unit quad drawn once per particle.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &billboardVao);
    glBindVertexArray(billboardVao);
    glGenBuffers(1, &cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Zero stride means tightly packed. The call also records cornerBuffer for attribute 0, so
    // binding another buffer afterwards does not disturb it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &billboardBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    // Attributes 1 and 2 step once per particle instead of once per corner. Their pointers are
    // left to drawBillboards, which sets them for each batch.
    for (GLuint a : {1u, 2u}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    screenUi.create();
    worldUiBuffers.create();

    // One opaque white texel, bound by uiTexture in place of a missing or unusable picture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL holds on to an error until it is asked for, so this one check speaks for all the calls
    // above.
    if (glGetError() != GL_NO_ERROR) {
        error = "GL reported an error while setting up";
        return false;
    }
    return true;
}

// Returns the mesh's buffers, uploading them on first use. A first use leaves vertex array 0
// bound, so callers fetch the mesh before they bind an array of their own.
GpuMesh& Renderer::Impl::gpuMesh(const MeshData& mesh)
{
    if (auto it = meshes.find(&mesh); it != meshes.end()) return it->second;
    GpuMesh gpu;
    const FlatMesh flat = flatMeshOf(mesh);
    gpu.indexCount = GLsizei(flat.indices.size());
    gpu.bounds = boundingSphereOf(mesh.positions);
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(flat.vertices.size() * sizeof(float)), flat.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(flat.indices.size() * sizeof(std::uint32_t)), flat.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Six floats per vertex give a stride of 24 bytes, with the position at byte 0 and the normal
    // at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // The model matrix takes attributes 2 to 5, one per column, because an attribute holds at most
    // four floats. The columns sit at bytes 0, 16, 32 and 48, and a divisor of 1 moves on by one
    // matrix per instance.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribDivisor(2 + i, 1);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(std::size_t(16 * i)));
    }
    glBindVertexArray(0);
    return meshes.emplace(&mesh, gpu).first->second;
}

// Runs once a frame, after the last change to batches.instances: the batches' firstInstance values
// are positions in exactly this data.
void Renderer::Impl::uploadInstances()
{
    const std::size_t bytes = batches.instances.size() * sizeof(Mat4);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity) {
        // Grows at least twofold so that a slowly growing scene does not reallocate each frame.
        // From 6400 bytes (100 matrices), a need for 7040 gives 12800. The buffer keeps its name,
        // so the vertex arrays that refer to it stay valid.
        instanceCapacity = std::max<std::size_t>(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), batches.instances.data());
}

// ES 3.0 has no base instance, so each batch points the instance attributes at its slice.
void Renderer::Impl::bindInstances(std::size_t firstInstance)
{
    // The mesh's vertex array has to be bound already, as the pointers set below are stored in it.
    // For first instance 5, column 2 starts at 5 * 64 + 32 = 352 bytes.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(firstInstance * sizeof(Mat4) + std::size_t(16 * i)));
}

// The casters' placements are the tail of the instance buffer.
std::vector<Mat4>::const_iterator Renderer::Impl::casterInstances() const
{
    // Without casters the range is empty, as both ends are then the end of the instances.
    if (batches.shadow.empty()) return batches.instances.cend();
    return batches.instances.cbegin() + std::ptrdiff_t(batches.shadow.front().firstInstance);
}

// Exact comparison is intended: any change of the light matrix, the caster batches or one
// placement redraws the map. The cheap tests come first, the matrices last. It must see the
// batches after culling, since that is what drawShadowMap recorded.
bool Renderer::Impl::shadowMapHolds(const Mat4& lightViewProjection) const
{
    if (!shadowMapDrawn || lightViewProjection != shadowMapLight || batches.shadow.size() != shadowMapCasters.size()) return false;
    for (std::size_t i = 0; i < batches.shadow.size(); ++i)
        if (batches.shadow[i].mesh != shadowMapCasters[i].mesh || batches.shadow[i].instanceCount != shadowMapCasters[i].instanceCount)
            return false;
    return std::equal(casterInstances(), batches.instances.cend(), shadowMapInstances.begin(), shadowMapInstances.end());
}

// What lies wholly outside the camera's view costs vertex work and gives no pixel.
void Renderer::Impl::markItemsInView(const Mat4& viewProjection)
{
    // Runs before buildDrawBatches, which leaves items out of view out of the colour batches. The
    // test uses bounding spheres, so an item near the edge may be kept although none of it shows.
    const Frustum frustum = Frustum::of(viewProjection);
    for (DrawItem& item : scene.items)
        if (item.mesh) item.inView = frustum.intersects(transformed(gpuMesh(*item.mesh).bounds, item.model));
}

void Renderer::Impl::drawShadowMap(const Mat4& lightViewProjection)
{
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowMapSize, shadowMapSize);
    // A clear obeys both the scissor box and the depth mask, so these two lines make sure that the
    // whole map is reset.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces only: a surface never shadows itself, and thin ground quads drop out.
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep surfaces, to keep
    // rounding from causing speckled shadows.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depth.program);
    glUniformMatrix4fv(depth.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    for (const DrawBatch& b : batches.shadow) {
        GpuMesh& mesh = gpuMesh(*b.mesh);
        glBindVertexArray(mesh.vao);
        bindInstances(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instanceCount));
        ++stats.drawCalls;
        ++stats.batches;
        stats.triangles += int(b.instanceCount) * mesh.indexCount / 3;
    }
    // The lit passes expect no offset and back-face culling, which render set before this pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);

    // Remembers what was drawn for shadowMapHolds. Copies are needed because the batches are
    // rebuilt in the next frame.
    shadowMapDrawn = true;
    shadowMapLight = lightViewProjection;
    shadowMapCasters.clear();
    for (const DrawBatch& b : batches.shadow) shadowMapCasters.push_back({b.mesh, b.instanceCount});
    shadowMapInstances.assign(casterInstances(), batches.instances.cend());
}

// Expects the lit program in use and the batch's shadow strength already set. Blending is switched
// on or off by the caller, so the blend function chosen here has no effect in the opaque pass.
void Renderer::Impl::drawMesh(const DrawBatch& b)
{
    const Material& m = *b.material;
    GpuMesh& mesh = gpuMesh(*b.mesh);
    glUniform4f(lit.baseColor, m.baseColor.x, m.baseColor.y, m.baseColor.z, m.baseColor.w);
    setColor3(lit.emissive, m.emissive);
    glUniform1f(lit.unlit, m.unlit ? 1.0f : 0.0f);
    // Additive keeps the whole background. For source 0.8 at alpha 0.5 over 0.6, additive gives
    // 0.4 + 0.6 = 1.0 and alpha blending gives 0.4 + 0.3 = 0.7.
    if (m.blend == BlendMode::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(mesh.vao);
    // Comes after the vertex array is bound, because it changes that array's instance pointers.
    bindInstances(b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instanceCount));
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += int(b.instanceCount);
    stats.triangles += int(b.instanceCount) * mesh.indexCount / 3;
}

void Renderer::Impl::drawSky(const Mat4& view, Vec2 tanHalfFov, const Environment& env)
{
    // After the opaque world, on the far plane: only uncovered pixels pay for it.
    glDepthFunc(GL_LEQUAL);
    // Stays off after this function: the see-through and particle passes write no depth either,
    // and render turns it back on after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky.program);
    // A rotation's inverse is its transpose, which saves a matrix inversion.
    const glm::mat3 basis = glm::transpose(glm::mat3(view)); // the camera's axes in world space
    glUniformMatrix3fv(sky.cameraBasis, 1, GL_FALSE, glm::value_ptr(basis));
    glUniform2f(sky.tanHalfFov, tanHalfFov.x, tanHalfFov.y);
    setColor3(sky.skyTop, env.skyTop);
    setColor3(sky.skyHorizon, env.skyHorizon);
    setColor3(sky.skyBottom, env.skyBottom);
    // One triangle without vertex data covers the view, so nothing has to be uploaded.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    // The depth clear leaves 1.0, which a sky at the far plane passes only with LEQUAL. Everything
    // else draws with LESS, so it is put back.
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

// Blended meshes and world canvases, farthest first: each tests depth against the
// opaque world but writes none, so what is behind it still shows through.
void Renderer::Impl::drawSeeThrough(const Mat4& viewProjection, float shadowStrength)
{
    if (batches.seeThrough.empty()) return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!uiList.worldCanvases.empty()) {
        // All canvases share one upload, and uniforms stay with their program, so the values set
        // here hold however often the loop switches programs.
        worldUiBuffers.upload(uiList.world);
        glUseProgram(worldUi.program);
        glUniformMatrix4fv(worldUi.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(worldUi.texture, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glUseProgram(lit.program);
    // False matches the lit program just selected. State changes only where the kind of step
    // changes: mesh, mesh, canvas, mesh costs two switches.
    bool canvasState = false;
    for (const SeeThroughStep& step : batches.seeThrough) {
        if (step.overlay != canvasState) {
            canvasState = step.overlay;
            // Canvases are seen from either side and blend premultiplied colour.
            if (canvasState) {
                glUseProgram(worldUi.program);
                // Needed on each switch, as drawMesh leaves its own mesh's array bound.
                glBindVertexArray(worldUiBuffers.vao);
                glDisable(GL_CULL_FACE);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                // The blend function is not restored here because drawMesh sets it for every
                // batch.
                glUseProgram(lit.program);
                glEnable(GL_CULL_FACE);
            }
        }
        if (step.overlay) {
            drawWorldCanvas(uiList.worldCanvases[step.index]);
            continue;
        }
        const DrawBatch& b = batches.blended[step.index];
        glUniform1f(lit.shadowStrength, b.receiveShadows ? shadowStrength : 0.0f);
        drawMesh(b);
    }
    // The last step may have been a canvas, which leaves culling off.
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::drawWorldCanvas(const UiWorldCanvas& canvas)
{
    glUniformMatrix4fv(worldUi.canvasToWorld, 1, GL_FALSE, glm::value_ptr(canvas.canvasToWorld));
    // The range is cut at the end of the command list; a canvas that starts beyond it draws
    // nothing.
    const std::size_t end = std::min<std::size_t>(std::size_t(canvas.firstCommand) + canvas.commandCount, uiList.world.commands.size());
    for (std::size_t i = canvas.firstCommand; i < end; ++i) {
        const UiDrawCommand& c = uiList.world.commands[i];
        if (validCommand(uiList.world, c)) drawUiCommand(c, worldUi.coverage);
    }
}

void Renderer::Impl::drawBillboards(const Mat4& viewProjection, const Mat4& view)
{
    if (billboards.batches.empty()) return;
    const std::size_t bytes = billboards.billboards.size() * sizeof(Billboard);
    glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer);
    // Same growth rule as in uploadInstances. The batches are not empty at this point, and
    // buildBillboards drops those without particles, so there is data to send.
    if (bytes > billboardCapacity) {
        billboardCapacity = std::max<std::size_t>(bytes, billboardCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(billboardCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), billboards.billboards.data());

    // The camera's right and up in world space are the first two rows of the view.
    const Vec3 right{view[0][0], view[1][0], view[2][0]};
    // glm indexes by column and then row, so a row is gathered by changing the first index.
    const Vec3 up{view[0][1], view[1][1], view[2][1]};
    glUseProgram(billboard.program);
    glUniformMatrix4fv(billboard.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(billboard.cameraRight, right.x, right.y, right.z);
    glUniform3f(billboard.cameraUp, up.x, up.y, up.z);
    // Particles are tested against the world's depth but do not hide one another, which leaves
    // blending to the draw order.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Premultiplied colour: alpha blending and adding light share one blend function.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(billboardVao);
    for (const BillboardBatch& b : billboards.batches) {
        glUniform1f(billboard.additive, b.material->blend == BlendMode::Additive ? 1.0f : 0.0f);
        // As with the meshes, a batch is reached by moving the instance pointers to its first
        // billboard, so each draw counts its instances from zero.
        const std::size_t offset = std::size_t(b.first) * sizeof(Billboard);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), reinterpret_cast<void*>(offset));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Billboard), reinterpret_cast<void*>(offset + sizeof(Vec4)));
        // Four corners in a strip make the two triangles counted below.
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(b.count));
        ++stats.drawCalls;
        stats.triangles += int(b.count) * 2;
        stats.particles += int(b.count);
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

// Returns the texture for a picture, uploading it when it is new or has changed. A null picture,
// an unsupported channel count or a pixel array shorter than the size demands gives the white
// texel, so GL does not read past the pixels.
GLuint Renderer::Impl::uiTexture(const ImageData* image)
{
    if (!image || image->width <= 0 || image->height <= 0 || (image->channels != 1 && image->channels != 4) ||
        image->pixels.size() < std::size_t(image->width) * std::size_t(image->height) * std::size_t(image->channels))
        return whiteTexture;
    UiTexture& t = uiTextures[image];
    // Set before the early return, so that a picture drawn without changes is not taken for an
    // idle one.
    t.lastUsed = frame;
    // Whoever edits the pixels in place has to change the version too, or the old upload goes on
    // being drawn.
    if (t.id && t.version == image->version && t.width == image->width && t.height == image->height && t.channels == image->channels)
        return t.id;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are packed without gaps. With GL's default alignment of 4, a one-channel row 5 pixels
    // wide would be read as 8 bytes and slant the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image->channels == 1)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image->width, image->height, 0, GL_RED, GL_UNSIGNED_BYTE, image->pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = image->version;
    t.width = image->width;
    t.height = image->height;
    t.channels = image->channels;
    return t.id;
}

// The caller has bound the program and the vertex array, made texture unit 0 active and checked
// the command's range.
void Renderer::Impl::drawUiCommand(const UiDrawCommand& c, GLint coverage)
{
    glBindTexture(GL_TEXTURE_2D, uiTexture(c.texture));
    // A one-channel picture is flagged to the shader, as its single value stands for coverage
    // rather than for a colour.
    glUniform1f(coverage, c.texture && c.texture->channels == 1 ? 1.0f : 0.0f);
    // With an index buffer bound, the last argument is a byte offset: first index 6 becomes 24.
    glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(std::size_t(c.firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += int(c.indexCount / 3);
}

void Renderer::Impl::drawUi(int targetHeight, PixelRect area)
{
    if (uiList.commands.empty() || uiList.vertices.empty()) return;

    screenUi.upload(uiList);
    glUseProgram(ui.program);
    // The fallback size keeps the divisions below away from zero when the source gives no canvas
    // size.
    const float cw = uiList.canvasWidth > 0.0f ? uiList.canvasWidth : 1080.0f;
    const float ch = uiList.canvasHeight > 0.0f ? uiList.canvasHeight : 1920.0f;
    glUniform2f(ui.canvasSize, cw, ch);
    glUniform1i(ui.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // The interface covers the scene in list order, so depth plays no part, and either winding is
    // accepted.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float sx = float(area.width) / cw, sy = float(area.height) / ch;
    for (const UiDrawCommand& c : uiList.commands) {
        if (!validCommand(uiList, c)) continue;
        if (c.clipped) {
            // Canvas units, top-left origin, to GL's bottom-left pixels of the target.
            const int x = area.x + int(std::floor(c.clip.x * sx));
            const int w = int(std::ceil(c.clip.width * sx));
            const int h = int(std::ceil(c.clip.height * sy));
            const int yTop = area.y + int(std::floor(c.clip.y * sy));
            glEnable(GL_SCISSOR_TEST);
            // GL counts from the bottom and refuses negative sizes. For a 1080 x 1920 canvas in a
            // 540 x 960 target, a clip at (100, 200) of 300 x 400 becomes x 50, y 960 - 100 - 200
            // = 660, size 150 x 200.
            glScissor(x, targetHeight - yTop - h, std::max(w, 0), std::max(h, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        drawUiCommand(c, ui.coverage);
    }
    // A scissor box left on would also cut the clear and the blit that follow a capture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Runs after the frame's drawing, when every texture just used has an age of 0. One last used in
// frame 300 goes at the end of frame 420; if its picture is drawn again later, uiTexture uploads
// it anew.
void Renderer::Impl::freeIdleUiTextures()
{
    std::erase_if(uiTextures, [&](auto& entry) {
        if (frame - entry.second.lastUsed < uiTextureIdleFrames) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

// Names are created once, while storage is replaced when the size changes. The early return binds
// nothing, so the caller binds the framebuffer itself.
void Renderer::Impl::ensureCaptureTarget(int width, int height)
{
    if (captureFbo && captureWidth == width && captureHeight == height) return;
    if (!captureFbo) {
        glGenFramebuffers(1, &captureFbo);
        glGenRenderbuffers(1, &captureColor);
        glGenRenderbuffers(1, &captureDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, captureColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, captureDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, captureFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, captureColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, captureDepth);
    captureWidth = width;
    captureHeight = height;
}

void Renderer::Impl::readCapture(int width, int height)
{
    ImageData image;
    image.width = width;
    image.height = height;
    image.channels = 4;
    image.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, captureFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL rows run bottom to top; pictures top to bottom.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. For a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + std::size_t(y) * row;
        std::uint8_t* b = image.pixels.data() + std::size_t(height - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // Blending also writes to the target's alpha, which would leave parts of the picture
    // see-through, so it is made opaque.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    // Replaces an earlier picture that has not been taken yet.
    capture = std::move(image);
}

void Renderer::Impl::render(const World& w)
{
    const auto started = std::chrono::steady_clock::now();
    ++frame;
    stats = {};

    const PixelRect vp = window.viewport();
    const int drawableH = window.drawableHeight();
    const bool capturing = captureRequested;
    // Cleared before the interface source runs, so a request made from there is served by the next
    // frame.
    captureRequested = false;

    gatherScene(w, scene);
    // Gives the default sky, fog and ambient colours to a scene without an environment; built
    // once, on first use.
    static const Environment defaultEnvironment;
    const Environment& env = scene.environment ? *scene.environment : defaultEnvironment;

    // Camera: the scene's, else a "Main Camera" object's pose with default optics, else a
    // view of the origin from behind and above.
    const float aspect = float(vp.width) / float(std::max(vp.height, 1));
    Mat4 view, projection;
    float nearClip = 0.3f, farClip = 100.0f, fieldOfView = 60.0f;
    if (scene.camera) {
        // Comes before the projection is read, so that the projection fits this frame's viewport.
        scene.camera->setAspect(aspect);
        view = scene.camera->viewMatrix();
        projection = scene.camera->projectionMatrix();
        nearClip = scene.camera->nearClip;
        farClip = scene.camera->farClip;
        fieldOfView = scene.camera->verticalFieldOfView();
    } else {
        fieldOfView = fittedVerticalFov(fieldOfView, aspect);
        // The last fallback inverts a view matrix to get a pose, so that both fallbacks continue
        // along the same path.
        const Mat4 pose = scene.hasCameraPose ? scene.cameraPose : glm::inverse(viewMatrixFor({0, 6, -9}, fromEulerDegrees({30, 0, 0})));
        const Vec3 position = Vec3(pose[3]);
        // Scale on the object would spoil the conversion to a quaternion, so each axis is brought
        // to unit length first.
        view = viewMatrixFor(position, glm::quat_cast(glm::mat3(glm::normalize(Vec3(pose[0])), glm::normalize(Vec3(pose[1])),
                                                               glm::normalize(Vec3(pose[2])))));
        projection = perspectiveFor(fieldOfView, aspect, nearClip, farClip);
    }
    const Mat4 viewProjection = projection * view;
    // Taken from the inverse view rather than from an object, so it holds for all three kinds of
    // camera.
    const Vec3 cameraPosition = Vec3(glm::inverse(view)[3]);

    // The interface first: its world canvases draw among the scene's see-through surfaces.
    uiList.clear();
    // Without a source the list stays empty, and the interface passes find nothing to draw.
    if (uiSource) uiSource(uiList);
    worldCanvasCenters.clear();
    for (const UiWorldCanvas& c : uiList.worldCanvases) worldCanvasCenters.push_back(c.center);
    // Has to come before the batches are built, as they read the inView flags set here.
    markItemsInView(viewProjection);
    buildDrawBatches(scene.items, cameraPosition, batches, worldCanvasCenters);
    buildBillboards(scene.particleSystems, cameraPosition, billboards);

    // The whole baseline is set each frame, so the passes do not depend on what other users of the
    // context left behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound outward by the right-hand rule; the left-handed view mirrors that
    // on screen, so front faces turn clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Sun and shadow map.
    const DirectionalLight* light = scene.light;
    // Without a sun the scene is still lit from a fixed slanting direction, but casts no shadows.
    const Vec3 lightDirection = light ? light->direction() : glm::normalize(Vec3(0.35f, -1.0f, 0.45f));
    const Color lightColor = light ? light->color * light->intensity : Color(0.9f);
    const bool shadows = light && light->shadows && light->shadowStrength > 0.0f && !batches.shadow.empty();
    Mat4 shadowMatrix(1.0f);
    if (shadows) {
        // Filled batch by batch in instance order, the pairing that cullShadowCasters expects.
        casterBounds.clear();
        for (const DrawBatch& b : batches.shadow) {
            const BoundingSphere local = gpuMesh(*b.mesh).bounds;
            for (std::uint32_t i = 0; i < b.instanceCount; ++i)
                casterBounds.push_back(transformed(local, batches.instances[b.firstInstance + i]));
        }
        // Shadows end at shadowDistance or at the far plane, whichever is nearer, so the map's
        // texels go where they show. The lower bound keeps a valid depth range: with a near plane
        // of 0.3, a distance of 40 stays 40 and a distance of 0 becomes 0.6.
        const float reach = std::min(farClip, std::max(light->shadowDistance, nearClip * 2.0f));
        const Mat4 lightViewProjection =
            fitShadowViewProjection(lightDirection, perspectiveFor(fieldOfView, aspect, nearClip, reach) * view, casterBounds);
        // Shortens the instance array, so the upload has to follow it. Both must precede the
        // shadow map check, which compares the casters that are left.
        cullShadowCasters(batches, casterBounds, Frustum::of(lightViewProjection));
        uploadInstances();
        // A still scene keeps its shadow map: on a software rasteriser the pass is a
        // quarter of the frame.
        if (!shadowMapHolds(lightViewProjection)) drawShadowMap(lightViewProjection);
        // Maps clip coordinates from -1..1 to texture coordinates and depth in 0..1, by halving
        // and adding 0.5: -1 becomes 0 and 1 becomes 1.
        const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        shadowMatrix = toTexture * lightViewProjection;
    } else {
        uploadInstances();
    }

    // Target: the window, or an offscreen picture of the viewport when capturing.
    PixelRect area = vp;
    int targetHeight = drawableH;
    // With the scissor off, the clear below reaches the whole target, including the bars around
    // the viewport in a window.
    glDisable(GL_SCISSOR_TEST);
    if (capturing) {
        ensureCaptureTarget(vp.width, vp.height);
        glBindFramebuffer(GL_FRAMEBUFFER, captureFbo);
        area = {0, 0, vp.width, vp.height};
        targetHeight = vp.height;
        glViewport(0, 0, vp.width, vp.height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window.drawableWidth(), drawableH);
    }
    // A depth clear has no effect while depth writing is off.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The viewport counts from the top and GL from the bottom: in a target 1000 high, an area 800
    // high at y 50 starts at 150.
    glViewport(area.x, targetHeight - area.y - area.height, area.width, area.height);

    glUseProgram(lit.program);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(lit.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform3f(lit.lightDirection, lightDirection.x, lightDirection.y, lightDirection.z);
    setColor3(lit.lightColor, lightColor);
    setColor3(lit.ambientSky, env.ambientSky);
    setColor3(lit.ambientGround, env.ambientGround);
    // The shadow map keeps texture unit 1 to itself. Unit 0 is made active again below, so that
    // binding interface textures does not displace it.
    glUniform1i(lit.shadowMap, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    setColor3(lit.fogColor, env.fogColor);
    // Avoids dividing by zero or by a negative span. A start of 25 and an end of 80 give a factor
    // of 1/55; an end at or before the start gives an almost sharp edge.
    const float fogSpan = std::max(env.fogEnd - env.fogStart, 1e-3f);
    glUniform3f(lit.fog, env.fogStart, 1.0f / fogSpan, env.fog ? 1.0f : 0.0f);

    // Renderers that opt out of shadows share batches with those that do not, by a
    // uniform per batch.
    const float shadowStrength = shadows ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f;
    for (const DrawBatch& b : batches.opaque) {
        glUniform1f(lit.shadowStrength, b.receiveShadows ? shadowStrength : 0.0f);
        drawMesh(b);
    }
    // The clamp keeps the tangent finite and positive. A view of 60 degrees gives tan 30 = 0.577
    // vertically, and the aspect ratio scales that for the width.
    const float tanY = std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    drawSky(view, {tanY * aspect, tanY}, env);

    drawSeeThrough(viewProjection, shadowStrength);
    // Blended meshes and canvases wrote no depth, so particles draw over them even where they lie
    // behind.
    drawBillboards(viewProjection, view);
    // Ends the stretch without depth writes that drawSky began.
    glDepthMask(GL_TRUE);
    drawUi(targetHeight, area);
    freeIdleUiTextures();

    if (capturing) {
        readCapture(vp.width, vp.height);
        // Still show the frame in the window, bars and all.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, window.drawableWidth(), drawableH);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, captureFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The same flip from top-left to bottom-left as for the viewport above. Source and target
        // sizes are equal, so the copy does not scale.
        const int y = drawableH - vp.y - vp.height;
        glBlitFramebuffer(0, 0, vp.width, vp.height, vp.x, y, vp.x + vp.width, y + vp.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glBindVertexArray(0);
    // Time spent in this function, including the interface source; work that the GPU finishes
    // later is not in it.
    stats.cpuMilliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Detaches while impl_ still exists, since the world's hook calls back into this object. A world
// it is attached to must therefore still be alive.
Renderer::~Renderer()
{
    detach();
}

std::unique_ptr<Renderer> Renderer::create(Window& window, Log& log, std::string& error, const std::filesystem::path& shaderCache)
{
    auto impl = std::make_unique<Impl>(window, log);
    // On failure `error` holds the reason, and the partly built Impl frees what it had created.
    if (!impl->build(shaderCache, error)) return nullptr;
    log.info("renderer: " + window.glDescription());
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::attach(World& world)
{
    // Leaves the previous world first, so at most one hook is registered at a time. The hook
    // captures `this`, so the renderer has to stay at its address while attached.
    detach();
    impl_->world = &world;
    impl_->hook = world.addHook(FramePhase::Render, [this](float) { render(*impl_->world); });
    world.provide<Renderer>(this);
}

void Renderer::detach()
{
    // Makes detaching twice, or without having attached, do nothing; the hook number means
    // something only while a world is set.
    if (!impl_->world) return;
    impl_->world->removeHook(impl_->hook);
    impl_->world->provide<Renderer>(nullptr);
    impl_->world = nullptr;
}

void Renderer::render(const World& world) { impl_->render(world); }
void Renderer::setUiSource(std::function<void(UiDrawList&)> source) { impl_->uiSource = std::move(source); }
// Takes effect in the next render, after which takeCapture hands over the picture.
void Renderer::requestCapture() { impl_->captureRequested = true; }

std::optional<ImageData> Renderer::takeCapture()
{
    std::optional<ImageData> taken = std::move(impl_->capture);
    // A moved-from optional still counts as holding a value, so without this a second call would
    // return an emptied picture instead of none.
    impl_->capture.reset();
    return taken;
}

// Refers to the live counters, which the next render resets; copy them to keep them.
const RenderStats& Renderer::lastStats() const { return impl_->stats; }

} // namespace cd
