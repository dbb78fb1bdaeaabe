/*
 * Turns touchpad state into aiming, throwing and melee. While the touchpad reports targeting,
 * update() shows a marker and holds the aiming pose; the first update after targeting ends calls
 * Throw(), which only starts an animation and the cooldown. ThrowWeapon, ThrowShield and
 * MeleeAttackOn do the release itself: each lowers a stock in PlayerWeapons and ends in
 * bookRelease(). The selected kind is asked for afresh at each step and not stored here, so a
 * change of selection between aim and release takes effect at once.
 */
#include "core/PlayerController.h"

#include "audio/SoundManager.h"
#include "core/CoreStartOrder.h"
#include "core/GameManager.h"
#include "core/PlayerWeapons.h"
#include "platform/engine/SceneLookup.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Touchpad.h"
#include "platform/physics/Collider.h"

namespace cd {

namespace {

// The five kinds that fly from the spawn point with its orientation.
bool isThrownFromSpawnPoint(WeaponKind kind)
{
    // Shield and MeleeWeapon are left out because ThrowShield and MeleeAttackOn release them and
    // lower their stock.
    return kind == WeaponKind::Axe || kind == WeaponKind::FrostAxe || kind == WeaponKind::FireAxe ||
           kind == WeaponKind::Sword || kind == WeaponKind::Hammer;
}

using HandModel = Ref<GameObject> PlayerController::*;

// ConfigureWeaponsOnHand walks this list, so a model left out of it would be neither shown nor
// hidden when the selection changes.
constexpr HandModel handModels[] = {
    &PlayerController::playerWeaponAxe,   &PlayerController::playerWeaponAxeFrost, &PlayerController::playerWeaponAxeFire,
    &PlayerController::playerWeaponShield, &PlayerController::playerWeaponSword,   &PlayerController::playerWeaponHammer,
    &PlayerController::playerWeaponMelee,
};

// The shield is carried beside the axe; every other kind alone.
bool isHeldFor(WeaponKind kind, HandModel model)
{
    switch (kind) {
    case WeaponKind::Axe: return model == &PlayerController::playerWeaponAxe;
    case WeaponKind::Hammer: return model == &PlayerController::playerWeaponHammer;
    case WeaponKind::Sword: return model == &PlayerController::playerWeaponSword;
    case WeaponKind::FrostAxe: return model == &PlayerController::playerWeaponAxeFrost;
    case WeaponKind::FireAxe: return model == &PlayerController::playerWeaponAxeFire;
    case WeaponKind::Shield: return model == &PlayerController::playerWeaponAxe || model == &PlayerController::playerWeaponShield;
    case WeaponKind::MeleeWeapon: return model == &PlayerController::playerWeaponMelee;
    }
    // Reached only by a value outside the seven kinds, for which no model counts as held and all
    // are hidden.
    return false;
}

// Written to the level manager's weaponRecentlyUsedTimer at each throw.
constexpr float throwHoldOffSeconds = 2.0f;
// How long update() ignores the touchpad after a throw.
constexpr float inputCooldownSeconds = 0.3f;

} // namespace

void PlayerController::describe(ClassBuilder<PlayerController>& c)
{
    // The registered names are strings apart from the C++ identifiers, so renaming a member does
    // not change them. The start order matters because start() reads the selection that
    // PlayerWeapons makes in its own start().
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
        .operation("MeleeAttackEndedEvent", &PlayerController::MeleeAttackEndedEvent)
        .startOrder(PlayerStartsFourth);
}

void PlayerController::awake()
{
    // Whatever cannot be bound here stays null, which is why later methods test these references
    // before use.
    anim = getComponent<Animator>();
    if (!anim) world().log().error("PlayerController on \"" + gameObject().name() + "\": no Animator on its object (configuration error)");
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    playerWeapons = bindComponentByName<PlayerWeapons>(*this, "GameManager");
    touchpad = bindComponentByName<Touchpad>(*this, "Touchpad");
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
    if (!weaponSpawnPosition)
        world().log().error("PlayerController on \"" + gameObject().name() +
                            "\": field \"weaponSpawnPosition\" is empty; thrown weapons start at the player");
    // The strike volume only hits between the strike's two animation events.
    if (meleeAttackCollider) meleeAttackCollider->setEnabled(false);
}

void PlayerController::start() { ConfigureWeaponsOnHand(); }

void PlayerController::update()
{
    // Throw() uses gameManager without a test of its own and relies on this one. While any of
    // these conditions holds, the markers also stay as they were.
    if (!gameManager || gameManager->numberOfWeapons <= 0 || playerIsDead || globalCooldownIsActive) return;
    if (touchpad && touchpad->TargettingIsActive) {
        // Remembers the aim after targeting ends, so that the next pass through update() knows
        // there is something to throw.
        readyToShoot = true;
        takeAimingPose();
        return;
    }
    // Both markers are hidden, whichever was shown, because the selected kind may have changed
    // while aiming.
    setShown(target, false);
    setShown(meleeTarget, false);
    if (!readyToShoot) return;
    Throw();
    // Throw() has already started the routine that clears this flag; its wait of 0.3 seconds keeps
    // the clearing after this line.
    globalCooldownIsActive = true;
    playThrowSound();
}

void PlayerController::takeAimingPose()
{
    // Without an inventory or a valid selection there is no pose to take, yet readyToShoot is
    // already set.
    const std::optional<WeaponKind> kind = playerWeapons ? playerWeapons->selectedKind() : std::nullopt;
    if (!kind) return;
    if (*kind == WeaponKind::MeleeWeapon) {
        setShown(meleeTarget, true);
        setTrigger("ReadyToAttackMelee");
        return;
    }
    setShown(target, true);
    // The flag stays true through the throw until ThrowWeapon or ThrowShield lowers it, unlike the
    // melee pose, which uses a trigger.
    setFlag(*kind == WeaponKind::Shield ? "ReadyToAttackShield" : "ReadyToAttack", true);
}

void PlayerController::Throw()
{
    gameManager->weaponRecentlyUsedTimer = throwHoldOffSeconds;
    gameManager->weaponRecentlyUsed = true;
    // Cleared so that one aim gives one throw; left set, update() would throw again as soon as the
    // cooldown ended.
    readyToShoot = false;
    startRoutine(endCooldownLater());
    const std::optional<WeaponKind> kind = playerWeapons ? playerWeapons->selectedKind() : std::nullopt;
    // With no kind selected no animation starts, but the hold-off and the cooldown above still
    // apply.
    if (!kind) return;
    if (*kind == WeaponKind::Shield)
        setTrigger("ThrowShield");
    else if (*kind == WeaponKind::MeleeWeapon)
        setTrigger("MeleeAttack");
    else
        setTrigger("ThrowWeapon");
}

Routine PlayerController::endCooldownLater()
{
    // The coroutine suspends here and resumes after the wait, so the caller is not held up.
    co_await WaitSeconds{inputCooldownSeconds};
    globalCooldownIsActive = false;
}

void PlayerController::playThrowSound()
{
    // The number completes the sound's name: 2 plays "WeaponThrow02".
    const int variant = world().random().range(1, 4);
    if (soundManager) soundManager->PlaySound("WeaponThrow0" + std::to_string(variant));
}

void PlayerController::ConfigureWeaponsOnHand()
{
    const std::optional<WeaponKind> kind = playerWeapons ? playerWeapons->selectedKind() : std::nullopt;
    if (!kind) return;
    // One pass both shows and hides: for Shield the axe and shield models come on and the other
    // five go off. With no selection the hand is left as it is.
    for (HandModel model : handModels) setShown(this->*model, isHeldFor(*kind, model));
}

void PlayerController::KillPlayer()
{
    // From here on update() returns early, so no new aim or throw begins.
    playerIsDead = true;
    setTrigger("Death");
}

void PlayerController::PlayAnimation(std::string AnimationString) { setTrigger(AnimationString); }

void PlayerController::ThrowWeapon()
{
    // The kind selected now, which may differ from the one aimed with.
    const std::optional<WeaponKind> kind = playerWeapons ? playerWeapons->selectedKind() : std::nullopt;
    // For Shield or MeleeWeapon nothing is created or counted here, but the pose still ends and
    // the release is still booked. A kind is present only when playerWeapons is set, so the block
    // needs no further test.
    if (kind && isThrownFromSpawnPoint(*kind)) {
        createWeapon(*kind, weaponSpawnPosition ? weaponSpawnPosition->transform().rotation() : transform().rotation());
        // count() returns a reference to the stock itself. It is lowered before bookRelease(), so
        // that whatever runs there sees the new number.
        playerWeapons->count(*kind) -= 1;
    }
    setFlag("ReadyToAttack", false);
    bookRelease();
}

void PlayerController::ThrowShield()
{
    if (playerWeapons) {
        // The shield takes a fixed orientation instead of the spawn point's, and this method does
        // not look at the selected kind.
        createWeapon(WeaponKind::Shield, identityRotation);
        playerWeapons->shield -= 1;
    }
    setFlag("ReadyToAttackShield", false);
    bookRelease();
}

void PlayerController::MeleeAttackOn()
{
    if (meleeAttackCollider) meleeAttackCollider->setEnabled(true);
    setShown(meleeAttackParticle, true);
    // The aiming pose sets this trigger on every aiming update, so one may still be pending when
    // the strike begins.
    if (anim) anim->resetTrigger("ReadyToAttackMelee");
    // A strike uses up one melee weapon when it starts, whether or not it hits; MeleeAttackOff
    // leaves the stock alone.
    if (playerWeapons) playerWeapons->meleeWeapon -= 1;
    bookRelease();
}

void PlayerController::MeleeAttackOff()
{
    if (meleeAttackCollider) meleeAttackCollider->setEnabled(false);
    setShown(meleeAttackParticle, false);
}

void PlayerController::createWeapon(WeaponKind kind, Quat orientation)
{
    // Callers must make sure playerWeapons is set. When the template is empty the error is logged
    // and nothing is created, but the caller carries on with its bookkeeping.
    const TemplateRef& weapon = playerWeapons->weaponTemplate(kind);
    if (!weapon) {
        world().log().error("PlayerController on \"" + gameObject().name() + "\": the weapon inventory has no template for \"" +
                            std::string(weaponKindName(kind)) + "\" (configuration error)");
        return;
    }
    const Vec3 at = weaponSpawnPosition ? weaponSpawnPosition->transform().position() : transform().position();
    world().instantiate(weapon.original(), at, orientation);
}

void PlayerController::bookRelease()
{
    // The level manager comes first and the hand last: automatic selection changes WeaponOnUse
    // without touching the hand models, so they must be set from the final selection.
    if (gameManager) gameManager->WeaponCounter();
    ConfigureWeaponsOnHand();
}

void PlayerController::setTrigger(const std::string& name)
{
    if (anim) anim->setTrigger(name);
}

void PlayerController::setFlag(const std::string& name, bool value)
{
    if (anim) anim->setBool(name, value);
}

} // namespace cd
