/*
 * Holds a body's settings and velocities in the component and hands changes on to its Bullet body
 * when it has one. Setters write the field before they ask liveBody for the body, so a value given
 * outside a physics world is kept; forces have no such field and are dropped there. Getters for
 * motion prefer Bullet's figures and fall back on the component's.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/internal/PhysicsRecords.h"

#include <algorithm>

namespace cd {

using namespace physics;

namespace {

// The Bullet body behind a Rigidbody, brought up to date with what code did to it and
// its object; null when it is not in a physics world.
btRigidBody* liveBody(PhysicsWorld* physics, BodyRecord* const& record)
{
    if (!physics) return nullptr;
    // `record` refers to the caller's own pointer, so the test below sees it as the flush left it;
    // a copy made before the flush could be stale.
    physics->impl().flush();
    if (!record || !record->body) return nullptr;
    physics->impl().syncBody(*record);
    return record->body.get();
}

} // namespace

Rigidbody::~Rigidbody()
{
    if (physics_) physics_->impl().detach(*this);
}

void Rigidbody::onEnable()
{
    if (PhysicsWorld* physics = world().service<PhysicsWorld>()) physics->impl().attach(*this);
}

void Rigidbody::onDisable()
{
    if (physics_) physics_->impl().detach(*this);
}

void Rigidbody::setMass(float mass)
{
    mass_ = mass;
    if (liveBody(physics_, record_)) physics_->impl().applySettings(*record_);
}

void Rigidbody::setDrag(float drag)
{
    // A negative drag would make the step's factor 1 / (1 + drag * dt) exceed 1 and speed the body
    // up: -1 at dt 0.02 gives about 1.02.
    drag_ = std::max(drag, 0.0f);
    wakeUp();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond)
{
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
    wakeUp();
}

void Rigidbody::setAngularDrag(float drag)
{
    angularDrag_ = std::max(drag, 0.0f);
    wakeUp();
}

void Rigidbody::setUseGravity(bool use)
{
    useGravity_ = use;
    if (liveBody(physics_, record_)) physics_->impl().applySettings(*record_);
}

void Rigidbody::setKinematic(bool kinematic)
{
    isKinematic_ = kinematic;
    if (liveBody(physics_, record_)) physics_->impl().applySettings(*record_);
}

void Rigidbody::setLayer(std::string layer)
{
    layer_ = std::move(layer);
    // The filter goes to Bullet when the body joins it: join again at the next flush.
    if (physics_ && record_) {
        // Other calls here flush through liveBody, so the new filter can take hold before the next
        // step, for instance on a mere velocity().
        record_->dirty = true;
        physics_->impl().structureDirty = true;
    }
}

Vec3 Rigidbody::velocity() const
{
    btRigidBody* body = liveBody(physics_, record_);
    return body ? toVec(body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity)
{
    velocity_ = velocity;
    btRigidBody* body = liveBody(physics_, record_);
    // A kinematic body keeps the value in velocity_ only, while velocity() goes on reporting
    // Bullet's.
    if (!body || isKinematic_) return;
    body->setLinearVelocity(toBt(velocity));
    body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const
{
    btRigidBody* body = liveBody(physics_, record_);
    return body ? toVec(body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 velocity)
{
    angularVelocity_ = velocity;
    btRigidBody* body = liveBody(physics_, record_);
    if (!body || isKinematic_) return;
    body->setAngularVelocity(toBt(velocity));
    body->activate(true);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode)
{
    btRigidBody* body = liveBody(physics_, record_);
    if (!body || isKinematic_) return;
    // With mass 2, dt 0.02 and 10 along one axis, the speed gained is 0.1 for Force, 5 for
    // Impulse, 0.2 for Acceleration and 10 for VelocityChange.
    switch (mode) {
    case ForceMode::Force: body->applyCentralForce(toBt(force)); break;
    case ForceMode::Impulse: body->applyCentralImpulse(toBt(force)); break;
    case ForceMode::Acceleration: record_->pendingLinearAcceleration += force; break;
    case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + toBt(force)); break;
    }
    body->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode)
{
    btRigidBody* body = liveBody(physics_, record_);
    if (!body || isKinematic_) return;
    switch (mode) {
    // Through the step's own acceleration, so that the limit on turning applies to it.
    case ForceMode::Force: record_->pendingAngularAcceleration += toVec(body->getInvInertiaTensorWorld() * toBt(torque)); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::Acceleration: record_->pendingAngularAcceleration += torque; break;
    case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + toBt(torque)); break;
    }
    body->activate(true);
}

void Rigidbody::addExplosionForce(float strength, Vec3 centre, float reach, float upwardModifier, ForceMode mode)
{
    const Vec3 target = worldCenterOfMass();
    float falloff = 1.0f;
    if (reach > 0.0f) {
        const float distance = glm::length(target - centre);
        // Past `reach` the falloff would turn negative and pull the body in.
        if (distance >= reach) return;
        falloff = 1.0f - distance / reach;
    }
    // Strength 100, reach 10, a body 6 to the side and upwardModifier 8: falloff is 0.4, `away` is
    // 6 sideways and 8 up, so the push is 24 sideways and 32 up.
    const Vec3 away = target - (centre - axis::up * upwardModifier);
    const float length = glm::length(away);
    // From the very centre there is no way out but up.
    const Vec3 direction = length > 1e-6f ? away / length : axis::up;
    addForce(direction * (strength * falloff), mode);
}

Vec3 Rigidbody::worldCenterOfMass() const
{
    btRigidBody* body = liveBody(physics_, record_);
    return body ? toVec(body->getCenterOfMassPosition()) : transform().position();
}

bool Rigidbody::isSleeping() const
{
    btRigidBody* body = liveBody(physics_, record_);
    // A body that is merely due to fall asleep still counts as awake.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp()
{
    // Passing true wakes a kinematic body as well, and Bullet restarts its count of still time
    // from zero.
    if (btRigidBody* body = liveBody(physics_, record_)) body->activate(true);
}

} // namespace cd
