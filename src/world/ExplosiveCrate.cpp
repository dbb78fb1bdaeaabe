/*
 * Turns a touch into a blast that can repeat while its colliders are on. Contacts and triggers
 * both pass through setsItOff before explode, which opens the blast sphere, swaps the crate for
 * its effect, starts the shutdown timer and pushes nearby bodies. newestBeforeBlast_ and pushed_
 * carry over from one blast to the next and limit what repeats can do.
 */
#include "world/ExplosiveCrate.h"

#include "platform/engine/World.h"
#include "platform/packages/CameraShaker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"

#include <vector>

namespace cd {

namespace {
constexpr std::string_view groundTag = "Ground";
}

void ExplosiveCrate::describe(ClassBuilder<ExplosiveCrate>& c)
{
    c.field("boxCollider", &ExplosiveCrate::boxCollider)
        .field("sphereCollider", &ExplosiveCrate::sphereCollider)
        .field("explosiveEffect", &ExplosiveCrate::explosiveEffect)
        .field("explosiveCrate", &ExplosiveCrate::explosiveCrate)
        .field("radius", &ExplosiveCrate::radius)
        .field("power", &ExplosiveCrate::power);
}

void ExplosiveCrate::start()
{
    boxCollider = findOwnComponent<BoxCollider>(*this);
    sphereCollider = findOwnComponent<SphereCollider>(*this);
}

void ExplosiveCrate::onContactEnter(const ContactInfo& contact)
{
    if (contact.otherObject && setsItOff(*contact.otherObject, contact.otherTag)) explode();
}

void ExplosiveCrate::onTriggerEnter(Collider& other)
{
    if (setsItOff(other.gameObject(), other.tag())) explode();
}

bool ExplosiveCrate::setsItOff(const GameObject& other, std::string_view tag) const
{
    // Without this, a crate standing on the ground would be set off by its own support.
    if (tag == groundTag) return false;
    // Zero means no blast yet, so anything may start one. If the newest object was number 40 at
    // the first blast, number 38 can set it off again but a coin numbered 41 cannot.
    return newestBeforeBlast_ == 0 || other.creationOrder() <= newestBeforeBlast_;
}

void ExplosiveCrate::explode()
{
    // Taken once, before the blast's effects begin, so that repeats do not move the limit forward
    // and let newer objects in.
    if (newestBeforeBlast_ == 0) newestBeforeBlast_ = GameObject::latestCreationOrder();
    if (CameraShaker* shaker = CameraShaker::onMainCamera(world())) shaker->shakeOnce(5.0f, 5.0f, 0.2f, 0.2f);
    if (sphereCollider) sphereCollider->setEnabled(true);
    if (explosiveEffect) explosiveEffect->setActive(true);
    if (explosiveCrate) explosiveCrate->setActive(false);
    // Each repeat starts its own timer, but the first one to end closes both colliders: a repeat
    // at 0.3 s does not stretch the blast to 0.8 s.
    startRoutine(shutDownLater());
    pushBodiesAround();
}

// A body found through two of its colliders is pushed twice, but by the first blast only.
void ExplosiveCrate::pushBodiesAround()
{
    PhysicsWorld* physics = world().service<PhysicsWorld>();
    if (!physics) return;
    const Vec3 centre = transform().position();
    // Gathered apart and merged after the loop; adding to pushed_ inside it would skip a body's
    // second collider.
    std::vector<std::uint64_t> pushedNow;
    for (Collider* collider : physics->overlapSphere(centre, radius)) {
        Rigidbody* body = collider->gameObject().getComponent<Rigidbody>();
        if (!body || pushed_.contains(collider->gameObject().creationOrder())) continue;
        body->addExplosionForce(power, centre, radius, upwardModifier, ForceMode::Force);
        pushedNow.push_back(collider->gameObject().creationOrder());
    }
    pushed_.insert(pushedNow.begin(), pushedNow.end());
}

Routine ExplosiveCrate::shutDownLater()
{
    co_await WaitSeconds{blastSeconds};
    if (boxCollider) boxCollider->setEnabled(false);
    if (sphereCollider) sphereCollider->setEnabled(false);
}

} // namespace cd
