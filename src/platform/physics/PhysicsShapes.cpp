#include "platform/physics/internal/PhysicsShapes.h"

#include "platform/physics/internal/HullShape.h"
#include "platform/physics/internal/PhysicsRecords.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace cd::physics {

namespace {

// Box corners are rounded by Bullet's margin, which sits inside the box; thin boxes need
// a thinner one. Hulls carry theirs outside, so it is kept small.
constexpr float defaultMargin = 0.04f;
constexpr float hullMargin = 0.005f;

std::unique_ptr<btBoxShape> boxShape(btVector3 half)
{
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min(defaultMargin, 0.5f * std::min({half.x(), half.y(), half.z()})));
    return box;
}

// The hull of a mesh at a scale, worked out once while any shape uses it: coins and
// debris come by the hundred with one mesh and one scale.
std::shared_ptr<const HullData> hullData(const MeshData& mesh, Vec3 scale)
{
    static std::map<std::tuple<const MeshData*, float, float, float>, std::weak_ptr<const HullData>> known;
    std::weak_ptr<const HullData>& entry = known[{&mesh, scale.x, scale.y, scale.z}];
    if (auto data = entry.lock()) return data;
    std::vector<btVector3> points;
    points.reserve(mesh.positions.size());
    for (const Vec3& p : mesh.positions) points.push_back(toBt(p * scale));
    auto data = HullShape::analyse(points);
    entry = data;
    return data;
}

std::unique_ptr<HullShape> hullOf(const MeshData& mesh, Vec3 scale)
{
    auto hull = std::make_unique<HullShape>(hullData(mesh, scale));
    hull->setMargin(hullMargin);
    return hull;
}

// The convex hull of a built-in mesh. Where the scale keeps it what it was, a cheaper
// shape with the same surface: a box for the box, Bullet's sphere and capsule for the
// sphere and capsule (smooth where the mesh has facets). Cylinders and cones stay hulls
// of their corners: Bullet's round-rimmed primitives rock and never settle when they are
// as thin as a coin.
std::unique_ptr<btCollisionShape> convexShape(std::string_view name, const MeshData& mesh, Vec3 signedScale)
{
    const Vec3 s = glm::abs(signedScale);
    const bool roundInXZ = s.x == s.z;
    if (name == "box") return boxShape(toBt(0.5f * s));
    if (name == "sphere" && roundInXZ && s.x == s.y) return std::make_unique<btSphereShape>(0.5f * s.x);
    if (name == "capsule" && roundInXZ && s.x == s.y) return std::make_unique<btCapsuleShape>(0.5f * s.x, 1.0f * s.y);
    return hullOf(mesh, signedScale);
}

} // namespace

std::unique_ptr<btCollisionShape> buildShape(const Collider& collider, Vec3 scale, bool partOfBody, std::unique_ptr<btTriangleIndexVertexArray>& triangles)
{
    const Vec3 s = glm::abs(scale);
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) return boxShape(toBt(glm::abs(box->size()) * s * 0.5f));
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        return std::make_unique<btSphereShape>(std::abs(sphere->radius()) * std::max({s.x, s.y, s.z}));
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = capsule->direction();
        const float radius = std::abs(capsule->radius()) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float straight = std::max(0.0f, std::abs(capsule->height()) * s[axis] - 2.0f * radius);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
        return std::make_unique<btCapsuleShape>(radius, straight);
    }
    auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider);
    const MeshData* mesh = meshCollider ? meshCollider->mesh().data : nullptr;
    if (!mesh || mesh->positions.empty()) return nullptr;
    if (partOfBody || meshCollider->convex()) return convexShape(meshCollider->mesh().name, *mesh, scale);
    if (mesh->triangleCount() == 0) return nullptr;
    // Bullet only reads the shared mesh; the scaling lives in this collider's view of it.
    triangles = std::make_unique<btTriangleIndexVertexArray>(
        int(mesh->triangleCount()), reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())), int(3 * sizeof(std::uint32_t)),
        int(mesh->positions.size()), const_cast<btScalar*>(&mesh->positions[0].x), int(sizeof(Vec3)));
    triangles->setScaling(toBt(s));
    return std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true);
}

} // namespace cd::physics
