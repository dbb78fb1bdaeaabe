#pragma once

#include "core/WeaponKind.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class Animator;
class GameManager;
class PlayerWeapons;
class SoundManager;
class SphereCollider;
class Touchpad;

// The character on "Player": turns the touchpad into aims and throws, creates the
// thrown weapon at the release event of the throw animation, books every throw against
// the inventory and the level manager, and dies through KillPlayer.
class PlayerController : public Component {
public:
    Ref<GameObject> target;
    Ref<GameObject> meleeTarget;
    Ref<GameObject> weaponSpawnPosition;
    bool readyToShoot = false;
    bool globalCooldownIsActive = false;
    Ref<GameObject> playerWeaponAxe, playerWeaponAxeFrost, playerWeaponAxeFire, playerWeaponShield, playerWeaponSword,
        playerWeaponHammer, playerWeaponMelee;
    Ref<SphereCollider> meleeAttackCollider;
    Ref<GameObject> meleeAttackParticle;
    Ref<Animator> anim;
    Ref<GameManager> gameManager;
    Ref<GameObject> lookAt;
    Ref<Touchpad> touchpad;
    bool playerIsDead = false;
    Ref<SoundManager> soundManager;
    Ref<PlayerWeapons> playerWeapons;

    void ConfigureWeaponsOnHand();
    void KillPlayer();
    void PlayAnimation(std::string AnimationString);
    void MeleeAttackOn();
    void MeleeAttackOff();
    void ThrowWeapon();
    void ThrowShield();
    void MeleeAttackStartedEvent() {}
    void MeleeAttackEndedEvent() {}

    static void describe(ClassBuilder<PlayerController>& c);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void takeAimingPose();
    void Throw();
    Routine endCooldownLater();
    void playThrowSound();
    // Creates a copy of the kind's template at the spawn point, with that orientation.
    void createWeapon(WeaponKind kind, Quat orientation);
    // What every release does after its own part: the level total, the bar, the hand.
    void bookRelease();
    void setTrigger(const std::string& name);
    void setFlag(const std::string& name, bool value);
};

} // namespace cd
