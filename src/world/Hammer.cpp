#include "world/Hammer.h"

#include "audio/SoundManager.h"
#include "core/PlayerUpgrades.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "world/SceneLinks.h"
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
    playerUpgrades = findOnSceneObject<PlayerUpgrades>(*this, "GameManager", "PlayerUpgrades");
    soundManager = findOnSceneObject<SoundManager>(*this, "SoundManager", "SoundManager");
    rb = findOwnComponent<Rigidbody>(*this, "Rigidbody");
    meshCollider = findOwnComponent<MeshCollider>(*this, "MeshCollider");
    sphereCollider = findOwnComponent<SphereCollider>(*this, "SphereCollider (the blast volume)");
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
        if (meshCollider) meshCollider->setEnabled(false);
        startRoutine(pulseVolume(sphereCollider));
    }
    damagedEnemy = true;
}

} // namespace cd
