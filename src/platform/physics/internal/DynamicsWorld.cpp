/*
 * Replaces three stages of Bullet's step and its island manager. The velocities each body is swept
 * with are recorded before the solver runs, then compared with what the solver left, to choose
 * between a direct move and Bullet's own sweep. The record links the two stages by body index, so
 * the body list must stay unchanged between them, and it lasts for one step only.
 */
#include "platform/physics/internal/DynamicsWorld.h"

#include "platform/physics/internal/ContactIslands.h"

#include <new>

namespace cd::physics {

namespace {

// Velocities the solver left alone differ from the expected by rounding only.
constexpr btScalar velocitySlack = 1e-4f;

} // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
{
    // Bullet's world owns its island manager and frees it as it allocated it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(ContactIslands), 16)) ContactIslands();
}

void DynamicsWorld::predictUnconstraintMotion(btScalar dt)
{
    // Damping is ours (see Rigidbody.h), so only the predicted pose is needed here.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isActive() && !body.isStaticOrKinematicObject()) body.predictIntegratedTransform(dt, body.getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar dt)
{
    btDiscreteDynamicsWorld::createPredictiveContacts(dt);
    swept_.resize(std::size_t(m_nonStaticRigidBodies.size()));
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        // This class claims user index 2 of each non-static body and overwrites it every step, so
        // nothing else can keep a value there.
        body.setUserIndex2(i);
        swept_[std::size_t(i)] = {body.getLinearVelocity(), body.getAngularVelocity(), false};
    }
    // Bullet's contacts ahead are of the swept body (first) and what it met.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btCollisionObject& body = *m_predictiveManifolds[i]->getBody0();
        // The index may be unset or left from an earlier list, so it counts only if that slot
        // still holds this very body.
        if (const int at = body.getUserIndex2(); at >= 0 && at < m_nonStaticRigidBodies.size() && m_nonStaticRigidBodies[at] == &body) swept_[std::size_t(at)].met = true;
    }
}

bool DynamicsWorld::sweepAgain(const btRigidBody& body, const Swept& swept, btScalar dt) const
{
    // A zero threshold turns Bullet's continuous motion off for the body, so there is no sweep to
    // repeat.
    if (body.getCcdSquareMotionThreshold() == 0) return false;
    if (swept.met) return true;
    const btVector3 expected = swept.linear + body.getGravity() * dt;
    // Slack grows with speed: at an expected 9 units it is 1e-4 * (1 + 9) = 0.001, and a larger
    // change in linear or angular velocity calls for a new sweep.
    const btScalar slack = velocitySlack * (1 + expected.length());
    return (body.getLinearVelocity() - expected).length2() > slack * slack || (body.getAngularVelocity() - swept.angular).length2() > slack * slack;
}

void DynamicsWorld::integrateTransforms(btScalar dt)
{
    // Without a record matching the body count, Bullet integrates every body itself.
    if (swept_.size() != std::size_t(m_nonStaticRigidBodies.size())) return btDiscreteDynamicsWorld::integrateTransforms(dt);
    again_.clear();
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        if (sweepAgain(*body, swept_[std::size_t(i)], dt)) {
            again_.push_back(body);
            continue;
        }
        body->predictIntegratedTransform(dt, predicted);
        body->proceedToTransform(predicted);
    }
    // Bullet sweeps these and may stop them short of the full step.
    if (!again_.empty()) integrateTransformsInternal(again_.data(), int(again_.size()), dt);
    swept_.clear();
}

} // namespace cd::physics
