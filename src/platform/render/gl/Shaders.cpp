/*
 * Holds the GLSL of the renderer's programs and the code that compiles and links them.
 * buildProgram runs compile() for the two stages of a ShaderSource, links them and returns a
 * program the caller owns, or 0 with the driver's log. In litShader the vertex stage works out
 * light per face and the fragment stage adds shadow, emission and fog. Attribute locations are
 * fixed in the sources, so vertex buffers must be laid out to match them. The billboard and
 * interface shaders output colour already multiplied by alpha, so their blending must not multiply
 * by it again.
 */
#include "platform/render/gl/Gl.h"

#include <algorithm>
#include <vector>

namespace cd::gl {

// GLSL ES 3.00, which also reads as GLSL 3.30 core once the version line differs: the
// same sources run on phones' WebGL2 and on desktop core profiles.

const ShaderSource litShader{
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDirection;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uUnlit;
// Flat shading: light is the same over a face, so it is worked out per face here and the
// fragment shader only adds the shadow and fog.
flat out vec3 vAmbient;
flat out float vDiffuse;
out vec4 vShadowCoord;
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals follow a scaled object as the inverse transpose would: divide by scale squared.
    vec3 scale2 = max(vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                           dot(model[2].xyz, model[2].xyz)), vec3(1e-8));
    vec3 n = normalize(mat3(model) * (aNormal / scale2));
    vAmbient = uUnlit > 0.5 ? vec3(1.0) : mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vDiffuse = uUnlit > 0.5 ? 0.0 : max(dot(n, -uLightDirection), 0.0);
    vShadowCoord = uShadowMatrix * world;
    // View depth is linear over a triangle, so fog stays right on big ground quads.
    vDepth = (uView * world).z;
    gl_Position = uViewProjection * world;
}
)",
    R"(
flat in vec3 vAmbient;
flat in float vDiffuse;
in vec4 vShadowCoord;
in float vDepth;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, 1 / (end - start), on
out vec4 fragColor;
void main() {
    float direct = vDiffuse;
    if (uShadowStrength > 0.0) {
        // One comparing tap: linear filtering blends the four nearest texels.
        vec3 c = vShadowCoord.xyz;
        c.z -= mix(0.003, 0.0006, vDiffuse);
        float inside = step(0.0, c.x) * step(c.x, 1.0) * step(0.0, c.y) * step(c.y, 1.0) * step(c.z, 1.0);
        float seen = mix(1.0, texture(uShadowMap, c), inside);
        direct *= 1.0 - uShadowStrength * (1.0 - seen);
    }
    vec3 color = uBaseColor.rgb * (vAmbient + uLightColor * direct) + uEmissive;
    if (uFog.z > 0.5) color = mix(color, uFogColor, clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0));
    fragColor = vec4(color, uBaseColor.a);
}
)"};

// Draws depth alone from a light's view; the empty fragment stage leaves GL to write the depth.
// The attribute locations are litShader's, with 1, the normal, left out, so the same instance data
// fits both. Positions here end in clip space, while litShader looks up its shadow coordinate in 0
// to 1 and without dividing by w. uShadowMatrix therefore has to include that change of range, and
// the light's projection must have no perspective.
const ShaderSource depthShader{
    R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)",
    R"(
void main() {}
)"};

// Needs no vertex buffer: three vertices give the corners (-1,-1), (3,-1) and (-1,3), a triangle
// that covers the whole -1 to 1 square. Its depth comes out as exactly 1, so on a buffer cleared
// to 1 a depth test of "less" would reject it and "less or equal" is needed. The square root makes
// the colour change fastest near the horizon: a ray with up = 0.25 is already halfway to uSkyTop.
const ShaderSource skyShader{
    R"(
uniform mat3 uCameraBasis;   // right, up and forward of the camera in world space
uniform vec2 uTanHalfFov;    // x and y
out vec3 vRay;
void main() {
    // One triangle over the whole viewport, on the far plane. The view ray is linear
    // across the screen, so only its length is left for each pixel.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vRay = uCameraBasis * vec3(p * uTanHalfFov, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
    R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
    float up = vRay.y * inversesqrt(dot(vRay, vRay));
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(up)) : mix(uSkyHorizon, uSkyBottom, sqrt(-up));
    fragColor = vec4(color, 1.0);
}
)"};

// Turns a quad towards the camera by spreading its corners along the camera's right and up.
// Corners run from -1 to 1, so size 2 moves corner (1,1) by one unit each way and the side is 2
// long. The dot is solid out to r = 0.35, half faded at 0.675 and gone at 1. With a blend of one
// and one minus source alpha, an output alpha of 0 adds the colour to what is behind it and the
// real alpha covers it, so glow and smoke can share one blend state.
const ShaderSource billboardShader{
    R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * (0.5 * aPositionSize.w);
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)",
    R"(
in vec2 vCorner;
in vec4 vColor;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    // A soft round dot: no texture to load, and it reads as glow, smoke or spark by colour.
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb * a, uAdditive > 0.5 ? 0.0 : a);
}
)"};

// Interface colour: the texture, or a coverage atlas's alpha, times the vertex colour,
// premultiplied. Shared by screen and world canvases so that both look the same.
const char* const uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uCoverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    vec4 c = vColor * t;
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

// Canvas positions start at the top left with y downwards, and GL's y points up, hence the flipped
// sign. On an 800 by 600 canvas (0,0) goes to (-1,1), (400,300) to the centre and (800,600) to
// (1,-1). In uiFragment a coverage texel of 0.5 under the vertex colour (1,0,0,0.8) gives alpha
// 0.4 and the output (0.4,0,0,0.4).
const ShaderSource uiShader{
    R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uCanvasSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uCanvasSize.y * 2.0, 0.0, 1.0);
}
)",
    uiFragment};

// Takes the same vertices as uiShader but places them on the canvas's z = 0 plane in the world.
// Nothing flips y here, so uCanvasToWorld has to do it for a canvas whose y runs down. The
// brackets keep this to two matrix by vector products per vertex.
const ShaderSource worldUiShader{
    R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uCanvasToWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * (uCanvasToWorld * vec4(aPosition, 0.0, 1.0));
}
)",
    uiFragment};

namespace {

// The caller owns the returned shader. On failure it is deleted here and `error` reads like "lit
// vertex shader: " and the driver's log.
GLuint compile(GLenum stage, const char* body, bool gles, const char* label, std::string& error)
{
    // The version line must come before any other code, so it leads the prefix. ES has no default
    // precision for floats in fragment shaders, nor for sampler2DShadow in either stage, so
    // without these lines litShader would not compile there.
    const char* prefix = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                              : "#version 330 core\n";
    const char* parts[] = {prefix, body};
    GLuint shader = glCreateShader(stage);
    // Null lengths tell GL that both strings end in a zero.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A driver may report a log length of 0. One zeroed char still makes log.data() a valid empty
    // text.
    std::vector<char> log(std::size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    error = std::string(label) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

// `error` is written only on failure, and the shaders made on the way are released on each path.
GLuint buildProgram(const ShaderSource& source, bool gles, const char* label, std::string& error, bool retrievable)
{
    const GLuint vs = compile(GL_VERTEX_SHADER, source.vertex, gles, label, error);
    if (!vs) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, source.fragment, gles, label, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them once the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(std::size_t(std::max(length, 1)));
    glGetProgramInfoLog(program, GLsizei(log.size()), nullptr, log.data());
    error = std::string(label) + " program: " + log.data();
    glDeleteProgram(program);
    return 0;
}

} // namespace cd::gl
