#include "core/PlayerWeapons.h"

#include "core/PlayerController.h"
#include "core/PlayerUpgrades.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace cd {

void PlayerWeapons::describe(ClassBuilder<PlayerWeapons>& c)
{
    c.field("axe", &PlayerWeapons::axe)
        .field("hammer", &PlayerWeapons::hammer)
        .field("sword", &PlayerWeapons::sword)
        .field("frostAxe", &PlayerWeapons::frostAxe)
        .field("fireAxe", &PlayerWeapons::fireAxe)
        .field("shield", &PlayerWeapons::shield)
        .field("meleeWeapon", &PlayerWeapons::meleeWeapon)
        .field("axeButton", &PlayerWeapons::axeButton)
        .field("hammerButton", &PlayerWeapons::hammerButton)
        .field("swordButton", &PlayerWeapons::swordButton)
        .field("frostAxeButton", &PlayerWeapons::frostAxeButton)
        .field("fireAxeButton", &PlayerWeapons::fireAxeButton)
        .field("shieldButton", &PlayerWeapons::shieldButton)
        .field("meleeWeaponButton", &PlayerWeapons::meleeWeaponButton)
        .field("axeText", &PlayerWeapons::axeText)
        .field("hammerText", &PlayerWeapons::hammerText)
        .field("swordText", &PlayerWeapons::swordText)
        .field("frostAxeText", &PlayerWeapons::frostAxeText)
        .field("fireAxeText", &PlayerWeapons::fireAxeText)
        .field("shieldText", &PlayerWeapons::shieldText)
        .field("meleeWeaponText", &PlayerWeapons::meleeWeaponText)
        .field("_axe", &PlayerWeapons::_axe)
        .field("_hammer", &PlayerWeapons::_hammer)
        .field("_sword", &PlayerWeapons::_sword)
        .field("_frostAxe", &PlayerWeapons::_frostAxe)
        .field("_fireAxe", &PlayerWeapons::_fireAxe)
        .field("_shield", &PlayerWeapons::_shield)
        .field("_meleeWeapon", &PlayerWeapons::_meleeWeapon)
        .field("axeSelected", &PlayerWeapons::axeSelected)
        .field("hammerSelected", &PlayerWeapons::hammerSelected)
        .field("swordSelected", &PlayerWeapons::swordSelected)
        .field("frostAxeSelected", &PlayerWeapons::frostAxeSelected)
        .field("fireAxeSelected", &PlayerWeapons::fireAxeSelected)
        .field("shieldSelected", &PlayerWeapons::shieldSelected)
        .field("meleeWeaponSelected", &PlayerWeapons::meleeWeaponSelected)
        .field("axeDisabled", &PlayerWeapons::axeDisabled)
        .field("hammerDisabled", &PlayerWeapons::hammerDisabled)
        .field("swordDisabled", &PlayerWeapons::swordDisabled)
        .field("frostAxeDisabled", &PlayerWeapons::frostAxeDisabled)
        .field("fireAxeDisabled", &PlayerWeapons::fireAxeDisabled)
        .field("shieldDisabled", &PlayerWeapons::shieldDisabled)
        .field("meleeWeaponDisabled", &PlayerWeapons::meleeWeaponDisabled)
        .field("playerController", &PlayerWeapons::playerController)
        .field("playerUpgrades", &PlayerWeapons::playerUpgrades)
        .field("WeaponOnUse", &PlayerWeapons::WeaponOnUse)
        .operation("SelectAxe", &PlayerWeapons::SelectAxe)
        .operation("SelectHammer", &PlayerWeapons::SelectHammer)
        .operation("SelectSword", &PlayerWeapons::SelectSword)
        .operation("SelectFrostAxe", &PlayerWeapons::SelectFrostAxe)
        .operation("SelectFireAxe", &PlayerWeapons::SelectFireAxe)
        .operation("SelectShield", &PlayerWeapons::SelectShield)
        .operation("SelectMeleeWeapon", &PlayerWeapons::SelectMeleeWeapon)
        .operation("UpdateWeaponTexts", &PlayerWeapons::UpdateWeaponTexts)
        .operation("AutoSelectNewWeapon", &PlayerWeapons::AutoSelectNewWeapon)
        .operation("HighlightSelectedWeapon", &PlayerWeapons::HighlightSelectedWeapon);
}

void PlayerWeapons::awake() {}
void PlayerWeapons::start() {}
void PlayerWeapons::SelectAxe() {}
void PlayerWeapons::SelectHammer() {}
void PlayerWeapons::SelectSword() {}
void PlayerWeapons::SelectFrostAxe() {}
void PlayerWeapons::SelectFireAxe() {}
void PlayerWeapons::SelectShield() {}
void PlayerWeapons::SelectMeleeWeapon() {}
void PlayerWeapons::UpdateWeaponTexts() {}
void PlayerWeapons::AutoSelectNewWeapon() {}
void PlayerWeapons::HighlightSelectedWeapon() {}

} // namespace cd
