/*
 * Enters the rigid body, the collider kinds and the layer settings in the one shared
 * ComponentRegistry, each under the type name scene data gives.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/PhysicsLayers.h"

namespace cd {

void registerPhysicsComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<Rigidbody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<PhysicsLayers>("PhysicsLayers");
}

} // namespace cd
