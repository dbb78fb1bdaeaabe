/*
 * Launches the axe at start, spins it every frame and ends the flight at the first contact.
 * rotateIsActive links the two phases: update() turns the axe only until onContactEnter() clears
 * it.
 */
#include "world/Axe.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"
#include "world/RestOnGround.h"
#include "world/ThrownFlight.h"

namespace cd {

void Axe::describe(ClassBuilder<Axe>& c)
{
    c.field("rb", &Axe::rb)
        .field("target", &Axe::target)
        .field("rotateIsActive", &Axe::rotateIsActive)
        .field("boxCollider", &Axe::boxCollider)
        .field("capsuleCollider", &Axe::capsuleCollider);
}

void Axe::start()
{
    rb = findOwnComponent<Rigidbody>(*this);
    boxCollider = findOwnComponent<BoxCollider>(*this);
    capsuleCollider = findOwnComponent<CapsuleCollider>(*this);
    // The body must be found first, since the launch is given `rb`.
    target = launchTowardAimPoint(*this, rb.get());
}

void Axe::update()
{
    if (rotateIsActive) spinEndOverEnd(transform(), world().time().deltaTime());
}

void Axe::onContactEnter(const ContactInfo&)
{
    dropUnderGravity(rb.get());
    // Stops the spin in update() before RestOnGround takes over the object below.
    rotateIsActive = false;
    if (boxCollider) boxCollider->setEnabled(false);
    if (capsuleCollider) capsuleCollider->setEnabled(false);
    RestOnGround::beginFor(gameObject(), axis::right, axeRestHeight);
}

} // namespace cd
