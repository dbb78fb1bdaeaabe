/*
 * Flies a weapon with the shared launch, spin and drop steps and adds only the flag that ends the
 * spin. It has no first-contact guard, so each contact repeats the drop.
 */
#include "world/WeaponController.h"

#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"
#include "world/ThrownFlight.h"

namespace cd {

void WeaponController::describe(ClassBuilder<WeaponController>& c)
{
    c.field("rb", &WeaponController::rb)
        .field("target", &WeaponController::target)
        .field("rotateIsActive", &WeaponController::rotateIsActive)
        .field("isThisShield", &WeaponController::isThisShield)
        .field("bounceCountForShield", &WeaponController::bounceCountForShield);
}

void WeaponController::start()
{
    rb = findOwnComponent<Rigidbody>(*this);
    target = launchTowardAimPoint(*this, rb.get());
}

void WeaponController::update()
{
    if (rotateIsActive) spinEndOverEnd(transform(), world().time().deltaTime());
}

void WeaponController::onContactEnter(const ContactInfo&)
{
    // Sets the velocity to zero again at each contact, so speed gained by falling since the last
    // one is lost.
    dropUnderGravity(rb.get());
    rotateIsActive = false;
}

} // namespace cd
