/*
 * Fits an orthographic shadow box round the part of the scene that matters and supplies the sphere
 * and plane tests used for culling. The fit works in light space: the camera's view volume and the
 * casters' spheres each become a box there, and the two are combined. Spheres are built once from
 * mesh positions in local space, then posed by a model matrix before they are tested or fitted.
 */
#include "platform/render/ShadowFit.h"

#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace cd {

namespace {

struct Box {
    // Starts inside out, so the first add() sets both ends and a box nothing was added to still
    // has min above max, which is what empty() tests.
    Vec3 min{1e30f};
    Vec3 max{-1e30f};
    void add(Vec3 p, float r = 0.0f)
    {
        min = glm::min(min, p - Vec3(r));
        max = glm::max(max, p + Vec3(r));
    }
    bool empty() const { return min.x > max.x; }
};

// Whole steps keep the map's scale from creeping (and its texels from crawling over still
// shadows) while casters move a little.
constexpr float snapStep = 0.5f;

} // namespace

Mat4 fitShadowViewProjection(Vec3 lightDirection, const Mat4& cameraViewProjection, const std::vector<BoundingSphere>& casters)
{
    const Vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vec3(0.0f, -1.0f, 0.0f);
    // The view is anchored at the world origin, not at the camera, so the snapped bounds below
    // stay on a grid fixed in the world. Within about 8 degrees of vertical the light nearly
    // parallels the up axis, which would leave the rotation ill-defined, so forward stands in.
    const Mat4 lightView = viewMatrixFor(Vec3(0.0f), lookRotation(dir, std::abs(dir.y) > 0.99f ? axis::forward : axis::up));

    Box seen;
    const Mat4 inverse = glm::inverse(cameraViewProjection);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs of one clip-space corner: i = 5 gives (1, -1, 1).
        // Dividing by w undoes the perspective.
        const Vec4 corner = inverse * Vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
        seen.add(Vec3(lightView * Vec4(Vec3(corner) / corner.w, 1.0f)));
    }
    Box cast;
    for (const BoundingSphere& s : casters) cast.add(Vec3(lightView * Vec4(s.centre, 1.0f)), s.radius);

    Box fit = seen;
    if (!cast.empty()) {
        // Shadows fall only across the casters' outline, and only what is seen needs them.
        fit.min.x = std::max(seen.min.x, cast.min.x);
        fit.min.y = std::max(seen.min.y, cast.min.y);
        fit.max.x = std::min(seen.max.x, cast.max.x);
        fit.max.y = std::min(seen.max.y, cast.max.y);
        // No overlap sideways would give an inverted box and a broken projection, so the whole
        // view is used.
        if (fit.min.x >= fit.max.x || fit.min.y >= fit.max.y) fit = seen;
        // Depth takes the union instead, because a caster outside the view can still stand between
        // the light and what is seen.
        fit.min.z = std::min(seen.min.z, cast.min.z);
        fit.max.z = std::max(seen.max.z, cast.max.z);
    }
    // Rounds outward, then adds a step of margin: 1.3 to 4.1 becomes 0.5 to 5.0. The margin also
    // keeps a flat box from having zero size.
    const Vec3 lo = glm::floor(fit.min / snapStep) * snapStep - Vec3(snapStep);
    const Vec3 hi = glm::ceil(fit.max / snapStep) * snapStep + Vec3(snapStep);
    return glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * lightView;
}

BoundingSphere boundingSphereOf(const std::vector<Vec3>& positions)
{
    if (positions.empty()) return {};
    Vec3 lo = positions.front(), hi = positions.front();
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    for (const Vec3& p : positions) radius = std::max(radius, glm::distance(p, centre));
    return {centre, radius};
}

BoundingSphere transformed(const BoundingSphere& local, const Mat4& model)
{
    // The longest matrix column is the largest axis scale, so the sphere still covers a mesh
    // stretched unevenly: scales 1, 2 and 3 turn radius 2 into 6.
    const float scale = std::sqrt(std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                                            glm::dot(Vec3(model[2]), Vec3(model[2]))}));
    return {Vec3(model * Vec4(local.centre, 1.0f)), local.radius * scale};
}

Frustum Frustum::of(const Mat4& m)
{
    // glm indexes by column first, so a row is gathered across the four columns. A point is inside
    // when -w <= x, y, z <= w in clip space, which makes each plane row 3 plus or minus another
    // row.
    const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    for (int axis = 0; axis < 3; ++axis) {
        f.planes[std::size_t(axis * 2)] = row(3) + row(axis);
        f.planes[std::size_t(axis * 2 + 1)] = row(3) - row(axis);
    }
    for (Vec4& plane : f.planes) {
        // With unit normals the plane equation yields a true distance, which intersects() compares
        // with the radius.
        const float length = glm::length(Vec3(plane));
        if (length > 1e-12f) plane /= length;
    }
    return f;
}

bool Frustum::intersects(const BoundingSphere& sphere) const
{
    for (const Vec4& plane : planes)
        if (glm::dot(Vec3(plane), sphere.centre) + plane.w < -sphere.radius) return false;
    return true;
}

} // namespace cd
