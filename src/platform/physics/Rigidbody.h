#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class PhysicsWorld;
namespace physics {
struct BodyRecord;
class Bridge;
} // namespace physics

// How addForce and addTorque change the motion:
//   Force           acts over the next fixed step, divided by the mass (dv = F / m * dt)
//   Impulse         a change of momentum, at once (dv = J / m)
//   Acceleration    acts over the next fixed step, whatever the mass (dv = a * dt)
//   VelocityChange  at once, whatever the mass (dv = v)
// For torques the inertia takes the place of the mass.
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Makes its object move under physics. The colliders on its object and on the objects
// below it (down to the next Rigidbody) form its shape; a body with one collider turns
// about that collider's centre, one with several about the object's origin.
//
// - drag: each fixed step the velocity is multiplied by 1 / (1 + drag * dt); angularDrag
//   does the same to the angular velocity.
// - maxAngularVelocity: the fastest it may turn, in rad/s (default 7); every step starts
//   with the angular velocity cut down to it. Light pieces given a hard twist would
//   otherwise spin at hundreds of rad/s and fling themselves off whatever they land on.
// - A kinematic body is moved only by code (through its Transform) and pushes dynamic
//   bodies out of its way; forces do nothing to it.
// - A body slower than 0.3 units/s and 0.4 rad/s for half a second falls asleep; a
//   kinematic body sleeps in every step that code does not move it. Bodies that touch
//   sleep and wake together; bodies that are only near each other do not. Every setter and
//   every force wakes a sleeping body. So does a touch by another body, moving its object
//   in code, and taking away a collider it rests on.
// - A body with one solid collider that moves more than half its thinnest size in a step
//   is swept along its path (continuous collision), so thin, fast bodies hit thin
//   colliders instead of passing through. Bodies of several solid colliders are not swept.
// - layer: the body's collision layer by name ("Default" unless set). Bodies of two layers
//   that the world was told to keep apart (PhysicsWorld::ignoreLayerCollision) pass
//   through each other and report nothing; static colliders meet every layer.
// - With no PhysicsWorld, the values are only kept: nothing moves.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    const std::string& layer() const { return layer_; }
    void setLayer(std::string layer);

    // World units per second; radians per second about a world axis.
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre` (taken `upwardModifier` units lower, which tilts the push
    // upward) along the line to the body's centre of mass, of `strength` at the centre and
    // falling off linearly to nothing at `reach`, measured from the true centre; nothing
    // beyond. A reach of 0 or less means full strength at any distance.
    void addExplosionForce(float strength, Vec3 centre, float reach, float upwardModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // The point it turns about, in world space.
    Vec3 worldCenterOfMass() const;
    bool isSleeping() const;
    void wakeUp();

    static void describe(ClassBuilder<Rigidbody>& c)
    {
        c.field("mass", &Rigidbody::mass_)
            .field("drag", &Rigidbody::drag_)
            .field("angularDrag", &Rigidbody::angularDrag_)
            .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_)
            .field("useGravity", &Rigidbody::useGravity_)
            .field("isKinematic", &Rigidbody::isKinematic_)
            .field("layer", &Rigidbody::layer_);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class physics::Bridge;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::string layer_ = "Default";
    // Kept here while the body is not in a physics world.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    physics::BodyRecord* record_ = nullptr;
};

} // namespace cd
