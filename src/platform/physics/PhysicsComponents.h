#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider
// under those names for scene files. Call before content is loaded; calling again is harmless.
void registerPhysicsComponents();

} // namespace cd
