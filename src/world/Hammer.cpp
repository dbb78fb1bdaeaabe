/*
 * Carries a thrown hammer from launch to a blast around its point of impact. start finds the body
 * and colliders, sizes the sphere from the upgrade rank and then launches; update spins the hammer
 * while rotateIsActive holds. The first contact stops the spin, lets the hammer drop and starts
 * the sphere's pulse, and damagedEnemy makes later contacts do nothing.
 */
#include "world/Hammer.h"

#include "audio/SoundManager.h"
#include "core/PlayerUpgrades.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/engine/SceneLookup.h"
#include "world/RestOnGround.h"
#include "world/ThrownFlight.h"

namespace cd {

void Hammer::describe(ClassBuilder<Hammer>& c)
{
    c.field("rb", &Hammer::rb)
        .field("target", &Hammer::target)
        .field("rotateIsActive", &Hammer::rotateIsActive)
        .field("meshCollider", &Hammer::meshCollider)
        .field("sphereCollider", &Hammer::sphereCollider)
        .field("explosionOnImpact", &Hammer::explosionOnImpact)
        .field("damagedEnemy", &Hammer::damagedEnemy)
        .field("playerUpgrades", &Hammer::playerUpgrades)
        .field("soundManager", &Hammer::soundManager);
}

void Hammer::start()
{
    playerUpgrades = bindComponentByName<PlayerUpgrades>(*this, "GameManager");
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
    rb = findOwnComponent<Rigidbody>(*this);
    meshCollider = findOwnComponent<MeshCollider>(*this);
    sphereCollider = findOwnComponent<SphereCollider>(*this);
    // The radius is set before the launch, so it is ready however soon the hammer hits. If the
    // sphere or the upgrades are missing, this is skipped and the hammer still flies.
    if (sphereCollider && playerUpgrades) sphereCollider->setRadius(volumeRadiusAtRank(playerUpgrades->HammerRadiusRank));
    target = launchTowardAimPoint(*this, rb.get());
}

void Hammer::update()
{
    if (rotateIsActive) spinEndOverEnd(transform(), world().time().deltaTime());
}

void Hammer::onContactEnter(const ContactInfo&)
{
    if (!damagedEnemy) {
        spawnImpactEffect(*this, explosionOnImpact, "explosionOnImpact");
        if (soundManager) soundManager->PlaySound("Hammer");
        dropUnderGravity(rb.get());
        rotateIsActive = false;
        // Only the mesh goes off; the sphere is needed for the pulse started below.
        if (meshCollider) meshCollider->setEnabled(false);
        RestOnGround::beginFor(gameObject(), axis::right, hammerRestHeight);
        startRoutine(pulseVolume(sphereCollider));
    }
    // Set whatever was hit, so a wall or the floor uses up the one blast just as a foe does.
    damagedEnemy = true;
}

} // namespace cd
