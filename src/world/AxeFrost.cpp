/*
 * Carries a thrown axe from launch to a short area pulse where it hits. start sizes the pulse
 * sphere from the player's upgrade rank and then launches the body it has looked up; update spins
 * the axe until the first contact. That contact ends the flight, lays the axe to rest and starts
 * the pulse as a routine, all behind the damagedEnemy flag.
 */
#include "world/AxeFrost.h"

#include "audio/SoundManager.h"
#include "core/PlayerUpgrades.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"
#include "world/RestOnGround.h"
#include "world/ThrownFlight.h"

namespace cd {

void AxeFrost::describe(ClassBuilder<AxeFrost>& c)
{
    c.field("rb", &AxeFrost::rb)
        .field("target", &AxeFrost::target)
        .field("rotateIsActive", &AxeFrost::rotateIsActive)
        .field("boxCollider", &AxeFrost::boxCollider)
        .field("capsuleCollider", &AxeFrost::capsuleCollider)
        .field("sphereCollider", &AxeFrost::sphereCollider)
        .field("explosionOnImpact", &AxeFrost::explosionOnImpact)
        .field("damagedEnemy", &AxeFrost::damagedEnemy)
        .field("playerUpgrades", &AxeFrost::playerUpgrades)
        .field("soundManager", &AxeFrost::soundManager);
}

void AxeFrost::start()
{
    playerUpgrades = bindComponentByName<PlayerUpgrades>(*this, "GameManager");
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
    rb = findOwnComponent<Rigidbody>(*this);
    boxCollider = findOwnComponent<BoxCollider>(*this);
    capsuleCollider = findOwnComponent<CapsuleCollider>(*this);
    // Unlike the other two colliders, the sphere is not looked up on the axe: it has to be set
    // beforehand, and a missing one is reported. Without playerUpgrades the sphere keeps the
    // radius it came with.
    if (!sphereCollider)
        reportUnsetField(*this, "sphereCollider");
    else if (playerUpgrades)
        sphereCollider->setRadius(volumeRadiusAtRank(playerUpgrades->FrostAxeRadiusRank));
    target = launchTowardAimPoint(*this, rb.get());
}

void AxeFrost::update()
{
    if (rotateIsActive) spinEndOverEnd(transform(), world().time().deltaTime());
}

void AxeFrost::onContactEnter(const ContactInfo&)
{
    if (!damagedEnemy) {
        spawnImpactEffect(*this, explosionOnImpact, "explosionOnImpact");
        if (soundManager) soundManager->PlaySound("FrostAxe");
        dropUnderGravity(rb.get());
        rotateIsActive = false;
        // Only the two flight colliders go off here; the sphere is left to pulveVolume's routine
        // below.
        if (boxCollider) boxCollider->setEnabled(false);
        if (capsuleCollider) capsuleCollider->setEnabled(false);
        RestOnGround::beginFor(gameObject(), axis::right, axeRestHeight);
        startRoutine(pulseVolume(sphereCollider));
    }
    damagedEnemy = true;
}

} // namespace cd
