/*
 * Keeps the stock of seven weapon kinds and the bar that shows it, and decides which kind is
 * selected. A table of member pointers maps a kind to its fields, so the methods loop over kinds
 * instead of repeating code for each. The selection lives only in WeaponOnUse, as a name that
 * selectedKind() turns back into a kind. Start adds the bonus axes, shows buttons, picks a first
 * kind if needed and refreshes the bar; later, UpdateWeaponTexts refreshes the labels and replaces
 * a selection that has run out.
 */
#include "core/PlayerWeapons.h"

#include "core/CoreStartOrder.h"
#include "core/PlayerController.h"
#include "core/PlayerUpgrades.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

#include <span>

namespace cd {

// The members that belong to one kind.
struct PlayerWeapons::Slots {
    // These are pointers to members, not to data, so one shared table serves any PlayerWeapons
    // object; each use joins them to an object with this->*.
    int PlayerWeapons::*count;
    Ref<GameObject> PlayerWeapons::*button;
    Ref<Text> PlayerWeapons::*label;
    TemplateRef PlayerWeapons::*weapon;
    Ref<GameObject> PlayerWeapons::*selectedMarker;
    Ref<GameObject> PlayerWeapons::*disabledMarker;
};

const PlayerWeapons::Slots& PlayerWeapons::slots(WeaponKind kind)
{
    using P = PlayerWeapons;
    // The enum value is the row index, so the rows must stay in the order of WeaponKind. A new
    // kind needs a row here, or the lookup below reads past the end.
    static const Slots table[] = {
        {&P::axe, &P::axeButton, &P::axeText, &P::_axe, &P::axeSelected, &P::axeDisabled},
        {&P::hammer, &P::hammerButton, &P::hammerText, &P::_hammer, &P::hammerSelected, &P::hammerDisabled},
        {&P::sword, &P::swordButton, &P::swordText, &P::_sword, &P::swordSelected, &P::swordDisabled},
        {&P::frostAxe, &P::frostAxeButton, &P::frostAxeText, &P::_frostAxe, &P::frostAxeSelected, &P::frostAxeDisabled},
        {&P::fireAxe, &P::fireAxeButton, &P::fireAxeText, &P::_fireAxe, &P::fireAxeSelected, &P::fireAxeDisabled},
        {&P::shield, &P::shieldButton, &P::shieldText, &P::_shield, &P::shieldSelected, &P::shieldDisabled},
        {&P::meleeWeapon, &P::meleeWeaponButton, &P::meleeWeaponText, &P::_meleeWeapon, &P::meleeWeaponSelected,
         &P::meleeWeaponDisabled},
    };
    return table[static_cast<int>(kind)];
}

namespace {

using K = WeaponKind;

// Which kind replaces one that ran out: the base order without itself, except that the
// two special axes try each other before the sword.
std::span<const WeaponKind> preferenceAfter(WeaponKind exhausted)
{
    // The arrays are static because the returned span only points at them and must outlive the
    // call.
    static constexpr WeaponKind afterAxe[] = {K::Hammer, K::Sword, K::FrostAxe, K::FireAxe, K::Shield, K::MeleeWeapon};
    static constexpr WeaponKind afterHammer[] = {K::Axe, K::Sword, K::FrostAxe, K::FireAxe, K::Shield, K::MeleeWeapon};
    static constexpr WeaponKind afterSword[] = {K::Axe, K::Hammer, K::FrostAxe, K::FireAxe, K::Shield, K::MeleeWeapon};
    // Here FireAxe moves ahead of Sword: with no axes or hammers, one sword and one fire axe left,
    // a spent frost axe is replaced by the fire axe.
    static constexpr WeaponKind afterFrostAxe[] = {K::Axe, K::Hammer, K::FireAxe, K::Sword, K::Shield, K::MeleeWeapon};
    static constexpr WeaponKind afterFireAxe[] = {K::Axe, K::Hammer, K::FrostAxe, K::Sword, K::Shield, K::MeleeWeapon};
    static constexpr WeaponKind afterShield[] = {K::Axe, K::Hammer, K::Sword, K::FrostAxe, K::FireAxe, K::MeleeWeapon};
    static constexpr WeaponKind afterMelee[] = {K::Axe, K::Hammer, K::Sword, K::FrostAxe, K::FireAxe, K::Shield};
    switch (exhausted) {
    case K::Axe: return afterAxe;
    case K::Hammer: return afterHammer;
    case K::Sword: return afterSword;
    case K::FrostAxe: return afterFrostAxe;
    case K::FireAxe: return afterFireAxe;
    case K::Shield: return afterShield;
    case K::MeleeWeapon: return afterMelee;
    }
    // An empty list for a value outside the seven kinds means that no replacement is tried.
    return {};
}

} // namespace

void PlayerWeapons::describe(ClassBuilder<PlayerWeapons>& c)
{
    // Field and operation names are strings apart from the members, so a rename in C++ does not
    // reach them. The start order puts this after PlayerUpgrades, whose ranks start() uses, and
    // before PlayerController, which reads the selection.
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
        .operation("HighlightSelectedWeapon", &PlayerWeapons::HighlightSelectedWeapon)
        .startOrder(InventoryStartsThird);
}

// Returns the live field, so a caller's "count(kind) -= 1" changes the stock directly. The labels
// and the selection do not follow until UpdateWeaponTexts runs.
int& PlayerWeapons::count(WeaponKind kind) { return this->*slots(kind).count; }

const TemplateRef& PlayerWeapons::weaponTemplate(WeaponKind kind) const { return this->*slots(kind).weapon; }

void PlayerWeapons::awake()
{
    // If this finds nothing, start() leaves the axe stock without its bonus.
    playerUpgrades = bindComponentByName<PlayerUpgrades>(*this, "GameManager");
    // Scene data names the player controller; a scene that leaves it out gets the
    // level's one player.
    if (!playerController) playerController = bindComponentByName<PlayerController>(*this, "Player");
}

void PlayerWeapons::start()
{
    // The bonus comes before the buttons and the first selection: a level with 0 axes and rank 2
    // then has 2, so the axe button is shown and the axe can be selected.
    if (playerUpgrades) axe += playerUpgrades->ExtraAxesRank;
    showButtonsOfStockedKinds();
    // A name already present in WeaponOnUse is kept, even if that kind has no stock;
    // UpdateWeaponTexts below then replaces it if it can.
    if (WeaponOnUse.empty()) makeFirstSelection();
    // A selection the scene made itself gets its marker too.
    HighlightSelectedWeapon();
    // Comes last because it may change the selection through AutoSelectNewWeapon, which needs the
    // final counts.
    UpdateWeaponTexts();
}

void PlayerWeapons::showButtonsOfStockedKinds()
{
    // Buttons are only ever switched on here; one for a kind without stock keeps the state the
    // scene gave it.
    for (WeaponKind kind : allWeaponKinds)
        if (count(kind) > 0) setShown(this->*slots(kind).button, true);
}

void PlayerWeapons::makeFirstSelection()
{
    // The first stocked kind in the order of allWeaponKinds wins. With no stock at all WeaponOnUse
    // stays empty and selectedKind() gives none.
    for (WeaponKind kind : allWeaponKinds) {
        if (count(kind) > 0) {
            WeaponOnUse = weaponKindName(kind);
            return;
        }
    }
}

void PlayerWeapons::select(WeaponKind kind)
{
    // Choosing a kind without stock changes nothing, and the earlier selection stays.
    if (count(kind) <= 0) return;
    // Must be set before the two calls below, since both read the selection back through
    // selectedKind().
    WeaponOnUse = weaponKindName(kind);
    if (playerController) playerController->ConfigureWeaponsOnHand();
    HighlightSelectedWeapon();
}

void PlayerWeapons::SelectAxe() { select(WeaponKind::Axe); }
void PlayerWeapons::SelectHammer() { select(WeaponKind::Hammer); }
void PlayerWeapons::SelectSword() { select(WeaponKind::Sword); }
void PlayerWeapons::SelectFrostAxe() { select(WeaponKind::FrostAxe); }
void PlayerWeapons::SelectFireAxe() { select(WeaponKind::FireAxe); }
void PlayerWeapons::SelectShield() { select(WeaponKind::Shield); }
void PlayerWeapons::SelectMeleeWeapon() { select(WeaponKind::MeleeWeapon); }

void PlayerWeapons::UpdateWeaponTexts()
{
    // Labels are written for all seven kinds, including those at 0; a kind without a label is
    // skipped.
    for (WeaponKind kind : allWeaponKinds)
        if (const Ref<Text>& label = this->*slots(kind).label) label->setText(std::to_string(count(kind)));
    // Every refresh also checks the selected kind, so a caller that lowers a stock and then calls
    // this gets the replacement as well.
    AutoSelectNewWeapon();
}

void PlayerWeapons::AutoSelectNewWeapon()
{
    const std::optional<WeaponKind> selected = selectedKind();
    // Nothing happens while the selected kind still has stock, so repeated calls do not move the
    // selection.
    if (!selected || count(*selected) > 0) return;
    setShown(this->*slots(*selected).disabledMarker, true);
    // The hand models follow at the release that ran this (ConfigureWeaponsOnHand).
    for (WeaponKind next : preferenceAfter(*selected)) {
        // The first stocked kind in the list wins: after the last sword, with no axes or hammers
        // and 2 frost axes, FrostAxe is selected. If none has stock, WeaponOnUse keeps the spent
        // kind.
        if (count(next) > 0) {
            WeaponOnUse = weaponKindName(next);
            break;
        }
    }
    HighlightSelectedWeapon();
}

void PlayerWeapons::HighlightSelectedWeapon()
{
    const std::optional<WeaponKind> selected = selectedKind();
    if (!selected) return;
    // Setting every marker in one pass also clears the previous one, so nobody has to remember
    // which it was. With no valid selection the markers are left alone.
    for (WeaponKind kind : allWeaponKinds) setShown(this->*slots(kind).selectedMarker, kind == *selected);
}

} // namespace cd
