#pragma once

// Bullet shapes for colliders. Internal to src/platform/physics, like PhysicsRecords.h.

#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <memory>

namespace cd::physics {

// The shape of `collider` at the world scale `scale` (signed), or null when it has none
// (a mesh collider without a mesh). A mesh collider is its mesh's convex hull when it is
// part of a body or asks for it; otherwise the triangles, viewed through `triangles`.
std::unique_ptr<btCollisionShape> buildShape(const Collider& collider, Vec3 scale, bool partOfBody,
                                             std::unique_ptr<btTriangleIndexVertexArray>& triangles);

} // namespace cd::physics
