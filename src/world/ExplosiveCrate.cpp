/*
 * Turns a touch into an explosion and its clean-up. Solid contacts and triggers pass the same
 * ground test and meet in one method, which switches on the effects, starts a delayed shutdown and
 * pushes nearby bodies at once. The colliders come from the crate's own object at start, while the
 * effect and the visible crate are set as fields.
 */
#include "world/ExplosiveCrate.h"

#include "platform/engine/World.h"
#include "platform/packages/CameraShaker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"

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
    if (contact.otherTag != groundTag) explode();
}

void ExplosiveCrate::onTriggerEnter(Collider& other)
{
    if (other.tag() != groundTag) explode();
}

void ExplosiveCrate::explode()
{
    if (CameraShaker* shaker = CameraShaker::onMainCamera(world())) shaker->shakeOnce(5.0f, 5.0f, 0.2f, 0.2f);
    if (sphereCollider) sphereCollider->setEnabled(true);
    if (explosiveEffect) explosiveEffect->setActive(true);
    if (explosiveCrate) explosiveCrate->setActive(false);
    // The push below does not wait for this routine, so it happens at the moment of the touch
    // while the colliders go off later.
    startRoutine(shutDownLater());
    pushBodiesAround();
}

// A body found through two of its colliders is pushed twice.
void ExplosiveCrate::pushBodiesAround()
{
    PhysicsWorld* physics = world().service<PhysicsWorld>();
    // Without a physics service only the push is lost; the shake, the effect and the timed
    // shutdown are already under way.
    if (!physics) return;
    const Vec3 centre = transform().position();
    // Colliders whose own object has no Rigidbody are passed over, so fixed scenery in range is
    // left alone.
    for (Collider* collider : physics->overlapSphere(centre, radius))
        if (Rigidbody* body = collider->gameObject().getComponent<Rigidbody>())
            body->addExplosionForce(power, centre, radius, upwardModifier, ForceMode::Force);
}

Routine ExplosiveCrate::shutDownLater()
{
    co_await WaitSeconds{blastSeconds};
    if (boxCollider) boxCollider->setEnabled(false);
    if (sphereCollider) sphereCollider->setEnabled(false);
}

} // namespace cd
