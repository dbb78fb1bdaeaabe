#pragma once

#include "platform/engine/Math.h"

#include <array>
#include <vector>

namespace cd {

struct BoundingSphere {
    Vec3 centre{0.0f};
    float radius = 0.0f;
};

// The sun's view and projection for the shadow map: an orthographic box along
// `lightDirection` holding every caster that can throw a shadow onto what the camera
// sees up to `shadowDistance`. `cameraViewProjection` is the camera's, with its far
// plane already pulled in to the shadow distance.
Mat4 fitShadowViewProjection(Vec3 lightDirection, const Mat4& cameraViewProjection, const std::vector<BoundingSphere>& casters);

// A sphere round the mesh positions, and that sphere posed by a model matrix.
BoundingSphere boundingSphereOf(const std::vector<Vec3>& positions);
BoundingSphere transformed(const BoundingSphere& local, const Mat4& model);

// The six planes of what a view-projection (perspective or orthographic) can see.
struct Frustum {
    std::array<Vec4, 6> planes{}; // normal inward, distance in w

    static Frustum of(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside: a few spheres near the corners pass.
    bool intersects(const BoundingSphere& sphere) const;
};

} // namespace cd
