#pragma once

// Bullet's simulation islands, made of touching bodies. Internal to src/platform/physics,
// like PhysicsRecords.h.

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace cd::physics {

// Bodies sleep together with the bodies they touch. Bullet joins bodies into one island
// (which sleeps only when every body in it is still) as soon as their bounds overlap, so
// a coin near a rocking coin stays awake with it; here only contact points join them.
class ContactIslands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

} // namespace cd::physics
