#include "core/PlayerController.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/PlayerWeapons.h"
#include "platform/engine/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/input/Touchpad.h"
#include "platform/physics/Collider.h"

namespace cd {

void PlayerController::describe(ClassBuilder<PlayerController>& c)
{
    c.field("target", &PlayerController::target)
        .field("meleeTarget", &PlayerController::meleeTarget)
        .field("weaponSpawnPosition", &PlayerController::weaponSpawnPosition)
        .field("readyToShoot", &PlayerController::readyToShoot)
        .field("globalCooldownIsActive", &PlayerController::globalCooldownIsActive)
        .field("playerWeaponAxe", &PlayerController::playerWeaponAxe)
        .field("playerWeaponAxeFrost", &PlayerController::playerWeaponAxeFrost)
        .field("playerWeaponAxeFire", &PlayerController::playerWeaponAxeFire)
        .field("playerWeaponShield", &PlayerController::playerWeaponShield)
        .field("playerWeaponSword", &PlayerController::playerWeaponSword)
        .field("playerWeaponHammer", &PlayerController::playerWeaponHammer)
        .field("playerWeaponMelee", &PlayerController::playerWeaponMelee)
        .field("meleeAttackCollider", &PlayerController::meleeAttackCollider)
        .field("meleeAttackParticle", &PlayerController::meleeAttackParticle)
        .field("anim", &PlayerController::anim)
        .field("gameManager", &PlayerController::gameManager)
        .field("lookAt", &PlayerController::lookAt)
        .field("touchpad", &PlayerController::touchpad)
        .field("playerIsDead", &PlayerController::playerIsDead)
        .field("soundManager", &PlayerController::soundManager)
        .field("playerWeapons", &PlayerController::playerWeapons)
        .operation("ConfigureWeaponsOnHand", &PlayerController::ConfigureWeaponsOnHand)
        .operation("KillPlayer", &PlayerController::KillPlayer)
        .operation("PlayAnimation", &PlayerController::PlayAnimation)
        .operation("MeleeAttackOn", &PlayerController::MeleeAttackOn)
        .operation("MeleeAttackOff", &PlayerController::MeleeAttackOff)
        .operation("ThrowWeapon", &PlayerController::ThrowWeapon)
        .operation("ThrowShield", &PlayerController::ThrowShield)
        .operation("MeleeAttackStartedEvent", &PlayerController::MeleeAttackStartedEvent)
        .operation("MeleeAttackEndedEvent", &PlayerController::MeleeAttackEndedEvent);
}

void PlayerController::awake() {}
void PlayerController::start() {}
void PlayerController::update() {}
void PlayerController::ConfigureWeaponsOnHand() {}
void PlayerController::KillPlayer() {}
void PlayerController::PlayAnimation(std::string) {}
void PlayerController::MeleeAttackOn() {}
void PlayerController::MeleeAttackOff() {}
void PlayerController::ThrowWeapon() {}
void PlayerController::ThrowShield() {}

} // namespace cd
