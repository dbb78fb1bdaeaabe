/*
 * Saves full collision tests for pairs that have hardly moved relative to each other since their
 * last one. Bullet hands each overlapping pair to near, which looks up the pair's Memory and then
 * clears the old contacts, refreshes them in place, or runs the default test and remembers the
 * result. The pair's spare field holds its Memory slot, which PairCache gives back when the pair
 * goes.
 */
#include "platform/physics/internal/ContactDispatcher.h"

#include <algorithm>

namespace cd::physics {

namespace {

// How far a turn from `b` to `a` can move a point at unit distance from the centre
// (bounded by the matrices' Frobenius distance).
btScalar turnReach(const btMatrix3x3& a, const btMatrix3x3& b)
{
    // Overestimates, which is the safe side: a quarter turn about one axis gives 2, while a point
    // at unit distance moves about 1.41.
    btScalar sum = 0;
    for (int i = 0; i < 3; ++i) sum += (a[i] - b[i]).length2();
    return btSqrt(sum);
}

} // namespace

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher)
{
    // Must come before the base call, which discards the pair and with it the slot number.
    if (btBroadphasePair* pair = findPair(proxy0, proxy1)) dispatcher_.release(*pair);
    return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
}

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration)
{
    setNearCallback(&ContactDispatcher::nearCallback);
    registerCollisionCreateFunc(CUSTOM_POLYHEDRAL_SHAPE_TYPE, BOX_SHAPE_PROXYTYPE, &hullBox_);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CUSTOM_POLYHEDRAL_SHAPE_TYPE, &hullBox_);
    registerCollisionCreateFunc(CUSTOM_POLYHEDRAL_SHAPE_TYPE, CUSTOM_POLYHEDRAL_SHAPE_TYPE, &hullHull_);
}

void ContactDispatcher::release(btBroadphasePair& pair)
{
    // The field holds the slot plus one, so 0 can mean none: slot 0 is stored as 1.
    if (pair.m_internalTmpValue <= 0) return;
    const int slot = pair.m_internalTmpValue - 1;
    memories_[std::size_t(slot)] = Memory{};
    free_.push_back(slot);
    pair.m_internalTmpValue = 0;
}

ContactDispatcher::Memory& ContactDispatcher::memoryOf(btBroadphasePair& pair)
{
    // Bullet leaves the pair's spare field to its users; new pairs have it at 0.
    if (pair.m_internalTmpValue <= 0) {
        if (free_.empty()) {
            memories_.emplace_back();
            free_.push_back(int(memories_.size()) - 1);
        }
        pair.m_internalTmpValue = free_.back() + 1;
        free_.pop_back();
    }
    return memories_[std::size_t(pair.m_internalTmpValue - 1)];
}

void ContactDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    static_cast<ContactDispatcher&>(dispatcher).near(pair, info);
}

void ContactDispatcher::near(btBroadphasePair& pair, const btDispatcherInfo& info)
{
    auto& a = *static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto& b = *static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!needsCollision(&a, &b)) return;
    Memory& memory = memoryOf(pair);
    // Only this callback makes a pair's test, so a test made anew is never taken for the old.
    if (pair.m_algorithm && pair.m_algorithm == memory.algorithm && memory.drift > 0) {
        const btVector3 drift(memory.drift, memory.drift, memory.drift);
        // A gap wider than the drift on one axis rules out contact; with a drift of 0.02, a gap of
        // 0.03 ends here.
        if (!TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin - drift, pair.m_pProxy0->m_aabbMax + drift, pair.m_pProxy1->m_aabbMin, pair.m_pProxy1->m_aabbMax)) {
            refresh(*pair.m_algorithm, true);
            // The contacts are gone, so the remembered pose no longer vouches for them; without
            // this, a pair coming back to it would refresh an empty manifold and miss the touch.
            memory.posed = false;
            return;
        }
        if (memory.posed && stayed(memory, a, b)) {
            refresh(*pair.m_algorithm, false);
            return;
        }
    }
    defaultNearCallback(pair, *this, info);
    // The pose is stored only after a full test, not after a refresh, so slow creep adds up until
    // it exceeds the drift.
    remember(memory, pair, a, b);
}

bool ContactDispatcher::stayed(const Memory& memory, const btCollisionObject& a, const btCollisionObject& b) const
{
    // Measured in b's frame, so two bodies travelling together count as still.
    const btTransform relative = b.getWorldTransform().inverseTimes(a.getWorldTransform());
    // Shift plus turn times reach bounds the movement of any point of a: 0.01 + 0.02 * 0.5 gives
    // 0.02.
    const btScalar moved = (relative.getOrigin() - memory.relative.getOrigin()).length() + turnReach(relative.getBasis(), memory.relative.getBasis()) * memory.reach;
    return moved <= memory.drift;
}

void ContactDispatcher::remember(Memory& memory, const btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b)
{
    memory.algorithm = pair.m_algorithm;
    memory.posed = pair.m_algorithm != nullptr;
    if (!pair.m_algorithm) return;
    memory.relative = b.getWorldTransform().inverseTimes(a.getWorldTransform());
    memory.reach = a.getCollisionShape()->getAngularMotionDisc();
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    memory.drift = manifolds_.size() > 0 ? BT_LARGE_FLOAT : 0; // no manifold: nothing is kept
    // The strictest manifold decides: thresholds of 0.02 and 0.005 leave a drift of 0.005.
    for (int i = 0; i < manifolds_.size(); ++i) memory.drift = std::min(memory.drift, manifolds_[i]->getContactBreakingThreshold());
}

void ContactDispatcher::refresh(btCollisionAlgorithm& algorithm, bool clear)
{
    manifolds_.resize(0);
    algorithm.getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) {
        btPersistentManifold& m = *manifolds_[i];
        if (clear)
            m.clearManifold();
        else
            m.refreshContactPoints(m.getBody0()->getWorldTransform(), m.getBody1()->getWorldTransform());
    }
}

} // namespace cd::physics
