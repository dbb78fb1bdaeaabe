#pragma once

// Contacts of two HullShapes. Internal to src/platform/physics, like PhysicsRecords.h.

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

namespace cd::physics {

class HullShape;

// As HullBoxAlgorithm, for two hulls: a coin lying on a coin touches it with the corners
// of each that lie on the other's face, in one step; two hulls apart along a face normal
// of either, or lying face on face, are settled without Bullet's iterative test.
class HullHullAlgorithm final : public btConvexConvexAlgorithm {
public:
    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
        btGjkEpaPenetrationDepthSolver depth;
    };

private:
    // Settles the pair when the hulls are apart or meet on a face; false leaves it to
    // Bullet's test.
    bool faceContact(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, btManifoldResult* result);
};

} // namespace cd::physics
