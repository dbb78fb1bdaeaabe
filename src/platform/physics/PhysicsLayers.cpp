#include "platform/physics/PhysicsLayers.h"

#include "platform/engine/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

void PhysicsLayers::awake()
{
    PhysicsWorld* physics = world().service<PhysicsWorld>();
    if (!physics) return; // nothing collides without a physics world anyway
    for (const LayerPair& pair : ignore) physics->ignoreLayerCollision(pair.first, pair.second);
}

} // namespace cd
