/*
 * Breaks a prop into flying pieces and clears up after it. Contacts, triggers, taps and outside
 * callers all meet in triggerBreak(), which strips the prop of its model, colliders and body and
 * starts breakApart(). That routine spawns the particles and the pieces, starts two timed routines
 * that work on the pieces through frags, and destroys the prop at the end. The flag broken lets
 * the burst happen only once, and the tap listener lives only while the prop is enabled and whole.
 */
#include "world/BreakableObject.h"

#include "platform/engine/World.h"
#include "platform/input/TapGesture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/sound/AudioSource.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

namespace {

// Each axis is drawn on its own, so the result lies in a cube, not a sphere: with a bound of 350
// its length can come to about 606, at a corner.
Vec3 randomVector(Random& random, float bound)
{
    const float x = random.range(-bound, bound);
    const float y = random.range(-bound, bound);
    const float z = random.range(-bound, bound);
    return {x, y, z};
}

} // namespace

void BreakableObject::describe(ClassBuilder<BreakableObject>& c)
{
    c.field("fragments", &BreakableObject::fragments)
        .field("waitForRemoveCollider", &BreakableObject::waitForRemoveCollider)
        .field("waitForRemoveRigid", &BreakableObject::waitForRemoveRigid)
        .field("waitForDestroy", &BreakableObject::waitForDestroy)
        .field("explosiveForce", &BreakableObject::explosiveForce)
        .field("durability", &BreakableObject::durability)
        .field("breakParticles", &BreakableObject::breakParticles)
        .field("mouseClickDestroy", &BreakableObject::mouseClickDestroy)
        .field("fragmentd", &BreakableObject::fragmentd)
        .field("broken", &BreakableObject::broken)
        .field("frags", &BreakableObject::frags)
        .operation("triggerBreak", &BreakableObject::triggerBreak);
}

void BreakableObject::onEnable() { listenForTaps(); }
void BreakableObject::onDisable() { stopListeningForTaps(); }

void BreakableObject::onContactEnter(const ContactInfo& contact)
{
    // The speed has to exceed durability: at 5 against a durability of 5 the prop holds. An enemy
    // breaks it at any speed.
    if (contact.relativeSpeed > durability || contact.otherTag == "Enemy") triggerBreak();
}

void BreakableObject::onTriggerEnter(Collider& other)
{
    if (other.tag() == "Freeze" || other.tag() == "Weapon") triggerBreak();
}

// A further call repeats the removal on whatever is left, but breakApart() then returns at once
// because broken is set.
void BreakableObject::triggerBreak()
{
    if (GameObject* model = gameObject().findChild("object")) world().destroy(*model);
    removeOwnBody();
    startRoutine(breakApart());
}

// From here on the prop takes no contacts, triggers or taps.
void BreakableObject::removeOwnBody()
{
    for (Collider* collider : gameObject().getComponents<Collider>()) gameObject().removeComponent(*collider);
    if (Rigidbody* body = getComponent<Rigidbody>()) gameObject().removeComponent(*body);
    // When a tap caused the break, this runs inside the listener's own callback.
    stopListeningForTaps();
}

Routine BreakableObject::breakApart()
{
    if (broken) co_return;
    if (AudioSource* breakSound = getComponent<AudioSource>()) breakSound->play();
    // Set before the first wait, so a second break during the waits below ends at the test above.
    // It also keeps listenForTaps() from registering again if the prop is re-enabled.
    broken = true;
    showBurstParticles();
    burstPieces();
    // Both run beside this routine, so all delays count from the break. With the defaults the
    // piece colliders go off at 1 s and the pieces are destroyed at 2 s, well before the 10 s
    // freeze would come.
    startRoutine(removePieceCollidersLater());
    startRoutine(freezePiecesLater());
    // The prop itself has to stay until the waits are over, as its routines run on it; only its
    // children are hidden.
    hideOwnChildren();
    if (waitForDestroy > 0.0f) {
        co_await WaitSeconds{waitForDestroy};
        // The pieces are a separate object in the scene, not a child of the prop, so destroying
        // the prop would not remove them.
        if (fragmentd) world().destroy(*fragmentd);
    } else {
        // The pieces stay in the scene.
        co_await WaitSeconds{1.0f};
    }
    world().destroy(gameObject());
}

void BreakableObject::showBurstParticles()
{
    if (!breakParticles) return;
    GameObject& burst = world().instantiate(breakParticles.original(), transform().position(), transform().rotation());
    const ParticleSystem* particles = burst.getComponentInChildren<ParticleSystem>(true);
    if (!particles) reportSceneFault(*this, "breakParticles \"" + breakParticles.name() + "\" has no ParticleSystem");
    // The burst outlives this call by the particle system's duration; if there is no particle
    // system the delay is 0.
    world().destroy(burst, particles ? particles->duration : 0.0f);
}

void BreakableObject::burstPieces()
{
    if (!fragments) {
        reportSceneFault(*this, "\"fragments\" is not set; the prop vanishes without pieces");
        return;
    }
    GameObject& copy = world().instantiate(fragments.original(), transform().position(), transform().rotation());
    // instantiate() takes only position and rotation, so the scale is carried over by hand to make
    // the pieces match a resized prop.
    copy.transform().setLocalScale(transform().localScale());
    fragmentd = &copy;
    frags = copy.findChild("fragments");
    if (!frags) {
        reportSceneFault(*this, "fragments \"" + fragments.name() + "\" has no child \"fragments\"");
        return;
    }
    Random& random = world().random();
    for (std::size_t i = 0; i < frags->childCount(); ++i) {
        Rigidbody* body = frags->child(i).getComponent<Rigidbody>();
        // Both vectors are drawn before the body is tested, so a piece without a Rigidbody still
        // uses up its six random numbers and the draws for the pieces after it do not shift.
        const Vec3 force = randomVector(random, explosiveForce);
        const Vec3 torque = randomVector(random, explosiveForce);
        if (!body) continue;
        body->addForce(force, ForceMode::Force);
        body->addTorque(torque, ForceMode::Force);
    }
}

void BreakableObject::hideOwnChildren()
{
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) gameObject().child(i).setActive(false);
}

Routine BreakableObject::removePieceCollidersLater()
{
    // Zero or less means the pieces keep their colliders.
    if (waitForRemoveCollider <= 0.0f) co_return;
    co_await WaitSeconds{waitForRemoveCollider};
    // Empty when burstPieces() had no template to copy or found no "fragments" child in the copy.
    if (!frags) co_return;
    for (std::size_t i = 0; i < frags->childCount(); ++i)
        for (Collider* collider : frags->child(i).getComponents<Collider>()) collider->setEnabled(false);
}

// Equal to waitForDestroy it would come too late to matter: the pieces go then.
Routine BreakableObject::freezePiecesLater()
{
    if (waitForRemoveRigid <= 0.0f || waitForRemoveRigid == waitForDestroy) co_return;
    co_await WaitSeconds{waitForRemoveRigid};
    if (!frags) co_return;
    // A kinematic body no longer answers to forces or gravity, so the pieces stay where they are.
    for (std::size_t i = 0; i < frags->childCount(); ++i)
        if (Rigidbody* body = frags->child(i).getComponent<Rigidbody>()) body->setKinematic(true);
}

void BreakableObject::listenForTaps()
{
    // A tapListener_ of 0 stands for no listener; any other value means one is registered, and a
    // second one would report each tap twice.
    if (!mouseClickDestroy || broken || tapListener_) return;
    tapGesture_ = world().findComponent<TapGesture>();
    if (!tapGesture_) {
        reportSceneFault(*this, "mouseClickDestroy is set but the scene has no TapGesture");
        return;
    }
    // The callback holds a bare pointer to this component, so it has to be removed before the
    // component goes; onDisable() and removeOwnBody() both see to that.
    tapListener_ = tapGesture_->addListener([this](Vec2 point) {
        if (tapHitsMe(point)) triggerBreak();
    });
}

void BreakableObject::stopListeningForTaps()
{
    // Clearing both fields afterwards makes a repeated call do nothing and lets a later onEnable()
    // register afresh.
    if (tapListener_ && tapGesture_) tapGesture_->removeListener(tapListener_);
    tapListener_ = 0;
    tapGesture_ = nullptr;
}

// Casts a ray from the main camera through the tap, as far as the far clip distance. Only the one
// hit the raycast returns is judged, so a tap that lands on another object does not count.
bool BreakableObject::tapHitsMe(Vec2 viewportPoint) const
{
    const Camera* camera = Camera::main(world());
    PhysicsWorld* physics = world().service<PhysicsWorld>();
    if (!camera || !physics) return false;
    const Ray ray = camera->screenPointToRay(viewportPoint);
    const auto hit = physics->raycast(ray.origin, ray.direction, camera->farClip);
    if (!hit) return false;
    const Rigidbody* body = hit->collider->attachedRigidbody();
    // The collider hit may sit on a child object, so a hit also counts if the body it is attached
    // to belongs to this prop.
    return &hit->collider->gameObject() == &gameObject() || (body && &body->gameObject() == &gameObject());
}

} // namespace cd
