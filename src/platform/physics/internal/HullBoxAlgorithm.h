#pragma once

// Contacts of a HullShape with a box. Internal to src/platform/physics, like
// PhysicsRecords.h.

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

namespace cd::physics {

// Bullet's general test finds one point a step, the deepest: a coin landing flat on the
// ground then rocks from rim corner to rim corner for seconds and never sleeps. Here a
// hull that lies on a face of the box touches it with all its corners on that face at once
// (the four that span the widest area), as a box lying on a box does; that case, and a
// hull apart from the box, are settled by comparing the two along the faces' normals,
// without Bullet's iterative test. Everything else (a box edge or corner against the
// hull) goes to Bullet's test, which adds the corners on a box face it finds.
class HullBoxAlgorithm final : public btConvexConvexAlgorithm {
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
    struct Sides {
        const btCollisionObjectWrapper* hull;
        const btCollisionObjectWrapper* box;
        bool hullFirst;
    };
    // Settles the pair when the hull lies on a box face or is apart from the box; false
    // leaves it to Bullet's test.
    bool faceContact(const Sides& sides, btManifoldResult* result);
    // After Bullet's test: the corners on the box face its deepest point lies on.
    void addFootprintAfterTest(const Sides& sides, btManifoldResult* result);
    // Adds the hull's corners on the box face whose outward normal is `face` (world);
    // returns how many.
    int addFootprint(const Sides& sides, const btVector3& face, btManifoldResult* result);
};

} // namespace cd::physics
