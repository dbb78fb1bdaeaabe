#pragma once

// Bullet's dispatcher and pair cache, with narrowphase work left out where its answer
// cannot have changed. Internal to src/platform/physics, like PhysicsRecords.h.

#include "platform/physics/internal/HullBoxAlgorithm.h"
#include "platform/physics/internal/HullHullAlgorithm.h"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace cd::physics {

class ContactDispatcher;

// Bullet's pair cache, which tells the dispatcher when a pair goes.
class PairCache final : public btHashedOverlappingPairCache {
public:
    explicit PairCache(ContactDispatcher& dispatcher) : dispatcher_(dispatcher) {}
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;

private:
    ContactDispatcher& dispatcher_;
};

// Tests each pair Bullet's broadphase finds, except:
// - a pair whose two shapes kept their poses relative to each other since its last test,
//   to within the distance its contact points may drift (Bullet's contact breaking
//   threshold), keeps its points, brought up to date, without a new test: things resting
//   on things cost next to nothing;
// - a pair whose bounds are farther apart than that distance loses its points untested.
// Hulls against boxes are HullBoxAlgorithm's, hulls against hulls HullHullAlgorithm's.
class ContactDispatcher final : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* configuration);

    // The pair goes: forget what was kept of it.
    void release(btBroadphasePair& pair);

private:
    struct Memory {
        const btCollisionAlgorithm* algorithm = nullptr; // the test it is of; null: none
        bool posed = false;    // `relative` holds
        btTransform relative = btTransform::getIdentity(); // the first object in the frame of the second, at that test
        btScalar reach = 0;    // how far the first shape reaches from its origin
        btScalar drift = 0;    // how far points may drift, as Bullet keeps them
    };

    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void near(btBroadphasePair& pair, const btDispatcherInfo& info);
    Memory& memoryOf(btBroadphasePair& pair);
    bool stayed(const Memory& memory, const btCollisionObject& a, const btCollisionObject& b) const;
    void remember(Memory& memory, const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b);
    void refresh(btCollisionAlgorithm& algorithm, bool clear);

    HullBoxAlgorithm::CreateFunc hullBox_;
    HullHullAlgorithm::CreateFunc hullHull_;
    std::vector<Memory> memories_; // a pair's is at its m_internalTmpValue - 1
    std::vector<int> free_;
    btManifoldArray manifolds_;
};

} // namespace cd::physics
