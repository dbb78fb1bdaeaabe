/*
 * Carries a thrown axe from launch to rest. start looks up the body before it launches, because
 * launchTowardAimPoint works on that body, and keeps the returned object in target. From then on
 * update spins the axe each frame while rotateIsActive holds. The first contact ends the flight
 * with effect, sound, gravity and no more spin, and damagedEnemy remembers that this has happened.
 */
#include "world/AxeFire.h"

#include "audio/SoundManager.h"
#include "core/PlayerUpgrades.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"
#include "world/RestOnGround.h"
#include "world/ThrownFlight.h"

namespace cd {

void AxeFire::describe(ClassBuilder<AxeFire>& c)
{
    c.field("rb", &AxeFire::rb)
        .field("target", &AxeFire::target)
        .field("rotateIsActive", &AxeFire::rotateIsActive)
        .field("boxCollider", &AxeFire::boxCollider)
        .field("capsuleCollider", &AxeFire::capsuleCollider)
        .field("explosionOnImpact", &AxeFire::explosionOnImpact)
        .field("damagedEnemy", &AxeFire::damagedEnemy)
        .field("playerUpgrades", &AxeFire::playerUpgrades)
        .field("soundManager", &AxeFire::soundManager);
}

void AxeFire::start()
{
    playerUpgrades = bindComponentByName<PlayerUpgrades>(*this, "GameManager");
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
    rb = findOwnComponent<Rigidbody>(*this);
    boxCollider = findOwnComponent<BoxCollider>(*this);
    capsuleCollider = findOwnComponent<CapsuleCollider>(*this);
    target = launchTowardAimPoint(*this, rb.get());
}

void AxeFire::update()
{
    if (rotateIsActive) spinEndOverEnd(transform(), world().time().deltaTime());
}

void AxeFire::onContactEnter(const ContactInfo&)
{
    // A contact with anything sets damagedEnemy, not just one with a foe. Later contacts skip this
    // block but still run the collider and rest steps below it.
    if (!damagedEnemy) {
        spawnImpactEffect(*this, explosionOnImpact, "explosionOnImpact");
        if (soundManager) soundManager->PlaySound("FireAxe");
        dropUnderGravity(rb.get());
        rotateIsActive = false;
    }
    damagedEnemy = true;
    if (boxCollider) boxCollider->setEnabled(false);
    if (capsuleCollider) capsuleCollider->setEnabled(false);
    RestOnGround::beginFor(gameObject(), axis::right, axeRestHeight);
}

} // namespace cd
