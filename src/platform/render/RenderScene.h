#pragma once

// What the renderer draws in a frame, gathered from the world and grouped into
// instanced batches. Plain data and CPU work only, so that tests need no GL.

#include "platform/engine/Math.h"
#include "platform/geometry/ProceduralMesh.h"
#include "platform/render/Material.h"
#include "platform/render/ShadowFit.h"

#include <cstdint>
#include <span>
#include <vector>

namespace cd {

class World;
class Camera;
class DirectionalLight;
class Environment;
class ParticleSystem;

struct DrawItem {
    const MeshData* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    bool castShadows = true;
    bool receiveShadows = true;
    bool inView = true; // false: outside the camera's view, so only its shadow may show
};

// Instances [firstInstance, firstInstance + instanceCount) of DrawBatches::instances.
struct DrawBatch {
    const MeshData* mesh = nullptr;
    const Material* material = nullptr; // null in shadow batches: depth has no colour
    bool receiveShadows = true;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

// One step of the see-through pass: a blended batch, or an overlay (a world canvas) by
// its index among the overlays given to buildDrawBatches.
struct SeeThroughStep {
    bool overlay = false;
    std::uint32_t index = 0;
};

struct DrawBatches {
    std::vector<Mat4> instances;
    std::vector<DrawBatch> opaque;  // one per mesh, material and shadow receiving
    std::vector<DrawBatch> blended; // alpha and additive materials, farthest first
    std::vector<SeeThroughStep> seeThrough; // blended batches and overlays, farthest first
    std::vector<DrawBatch> shadow;  // one per mesh among shadow casters
    void clear();
};

// Groups opaque items that share a mesh and a material (and shadow receiving) into one
// batch each, nearest to `viewer` first (what is hidden then costs no shading), and
// shadow casters by mesh alone. See-through items and the `overlays` (world canvases, by
// their centres) are drawn one by one from the farthest to the nearest, since they test
// depth but write none and each blends over what is behind it; neighbours in that order
// that share a mesh and a material still make one batch. Items out of view are left out
// of the colour batches but still cast shadows.
void buildDrawBatches(const std::vector<DrawItem>& items, Vec3 viewer, DrawBatches& out, std::span<const Vec3> overlays = {});

// Drops the shadow casters whose bounds lie outside the sun's `lightView`: whatever
// shadow they throw falls outside the map. `casterBounds` run parallel to the casters'
// instances, which are the tail of `batches.instances`.
void cullShadowCasters(DrawBatches& batches, const std::vector<BoundingSphere>& casterBounds, const Frustum& lightView);

// One camera-facing particle.
struct Billboard {
    Vec4 positionSize; // world position, size in units
    Color color;
};

struct BillboardBatch {
    const Material* material = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct BillboardBatches {
    std::vector<Billboard> billboards;
    std::vector<BillboardBatch> batches; // one per material; alpha ones sorted far to near inside
    void clear();
};

void buildBillboards(const std::vector<const ParticleSystem*>& systems, Vec3 cameraPosition, BillboardBatches& out);

// The drawable state of the world for one frame.
struct SceneView {
    Camera* camera = nullptr;
    Mat4 cameraPose{1.0f}; // used when the scene has a "Main Camera" object without a Camera
    bool hasCameraPose = false;
    const DirectionalLight* light = nullptr;
    const Environment* environment = nullptr;
    std::vector<DrawItem> items;
    std::vector<const ParticleSystem*> particleSystems;
    void clear();
};

// Every enabled renderer and living particle system on an active object, plus the
// camera, the sun and the environment.
void gatherScene(const World& world, SceneView& out);

} // namespace cd
