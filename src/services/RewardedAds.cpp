/*
 * Turns a finished video into one more weapon of the requested kind. ShowRewardedVideo remembers
 * the kind, the base class waits for the finish report, and grant then updates the inventory, the
 * hand and the level in that order. A table of member pointers maps each kind to its count, select
 * method and labels, so one routine serves them all.
 */
#include "services/RewardedAds.h"

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerWeapons.h"
#include "platform/engine/SceneLookup.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace cd {

namespace {

// The kinds a video can grant and the inventory members each touches; the fire axe has
// no row.
struct GrantableWeapon {
    std::string_view kind;
    int PlayerWeapons::*count;
    void (PlayerWeapons::*select)();
    Ref<GameObject> PlayerWeapons::*disabledOverlay;
    Ref<Text> PlayerWeapons::*countLabel;
};

using P = PlayerWeapons;
// A new kind needs only a row here. The names are compared exactly, so "axe" does not find the
// "Axe" row.
constexpr GrantableWeapon grantableWeapons[] = {
    {"Axe", &P::axe, &P::SelectAxe, &P::axeDisabled, &P::axeText},
    {"Hammer", &P::hammer, &P::SelectHammer, &P::hammerDisabled, &P::hammerText},
    {"Sword", &P::sword, &P::SelectSword, &P::swordDisabled, &P::swordText},
    {"FrostAxe", &P::frostAxe, &P::SelectFrostAxe, &P::frostAxeDisabled, &P::frostAxeText},
    {"Shield", &P::shield, &P::SelectShield, &P::shieldDisabled, &P::shieldText},
    {"MeleeWeapon", &P::meleeWeapon, &P::SelectMeleeWeapon, &P::meleeWeaponDisabled, &P::meleeWeaponText},
};

const GrantableWeapon* grantableNamed(std::string_view kind)
{
    for (const GrantableWeapon& weapon : grantableWeapons)
        if (weapon.kind == kind) return &weapon;
    return nullptr;
}

} // namespace

void RewardedAds::describe(ClassBuilder<RewardedAds>& c)
{
    describeShared(c);
    c.operation("ShowRewardedVideo", &RewardedAds::ShowRewardedVideo);
}

void RewardedAds::bindObjects()
{
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    playerController = bindComponentByName<PlayerController>(*this, "Player");
    // PlayerWeapons is looked up on the same "GameManager" object as the GameManager component.
    playerWeapons = bindComponentByName<PlayerWeapons>(*this, "GameManager");
}

void RewardedAds::ShowRewardedVideo(std::string weaponType)
{
    // A refused request leaves weaponName as it was.
    if (requestVideo()) weaponName = std::move(weaponType);
}

void RewardedAds::grant()
{
    if (gameManager) gameManager->numberOfWeapons += 1;
    // The weapon is added and selected before ConfigureWeaponsOnHand, which puts the selected
    // weapon in the hand.
    grantWeapon();
    if (playerController) playerController->ConfigureWeaponsOnHand();
    // Without a game manager the steps above still run; only the release of the level and the
    // second chance are left out.
    if (!gameManager) return;
    gameManager->gameOnHold = false;
    gameManager->UseSecondChance();
}

void RewardedAds::grantWeapon()
{
    const GrantableWeapon* weapon = grantableNamed(weaponName);
    if (!weapon || !playerWeapons) return;
    PlayerWeapons& inventory = *playerWeapons;
    // `->` binds tighter than `.*`, so the row's pointer is read first and then applied to the
    // inventory. The call below needs its parentheses because `()` binds tighter than `.*`.
    inventory.*weapon->count += 1;
    (inventory.*weapon->select)();
    setShown(inventory.*weapon->disabledOverlay, false);
    // The literal: the second-chance screen opens only once every weapon is used up.
    if (const Ref<Text>& label = inventory.*weapon->countLabel) label->text = "1";
}

} // namespace cd
