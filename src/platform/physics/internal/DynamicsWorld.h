#pragma once

// Bullet's world, with per-step work left out where it cannot change the outcome.
// Internal to src/platform/physics, like PhysicsRecords.h.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace cd::physics {

// - Sleeping bodies are not predicted: a settled arena is mostly asleep, and Bullet would
//   still predict the motion of every body each step.
// - Islands are made of touching bodies (ContactIslands).
// - A fast body is swept once a step, for its contacts ahead. Bullet sweeps it a second
//   time along its velocity after the solver; a body whose first sweep met nothing and
//   whose velocity the solver left alone (gravity aside) moves along the path swept, give
//   or take gravity's pull over one step, and is not swept again.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver, btCollisionConfiguration* configuration);

protected:
    void predictUnconstraintMotion(btScalar dt) override;
    void createPredictiveContacts(btScalar dt) override;
    void integrateTransforms(btScalar dt) override;

private:
    // A body as its first sweep found it, by its place among m_nonStaticRigidBodies.
    struct Swept {
        btVector3 linear;
        btVector3 angular;
        bool met = false;
    };
    bool sweepAgain(const btRigidBody& body, const Swept& swept, btScalar dt) const;

    std::vector<Swept> swept_;
    std::vector<btRigidBody*> again_;
};

} // namespace cd::physics
