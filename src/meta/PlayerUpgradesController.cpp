/*
 * Sells ranks 1 to 5 of five abilities for coins. The abilities share one code path: abilities()
 * describes each as a row of key, title and widgets, and start, refresh and upgrade work on such
 * rows. At start the stored ranks are loaded and every row is drawn. A purchase takes the coins,
 * raises the rank, redraws the row, opens the completed window and stores the rank.
 */
#include "meta/PlayerUpgradesController.h"

#include "meta/CoinController.h"
#include "meta/MaximumEnergyDisplay.h"
#include "meta/StoredValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "platform/packages/Localization.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cd {

// P is both pasted into the member name and turned into the field's string, so P = AimHelper binds
// "AimHelperRank" to AimHelperRank. It expands to a full statement on a builder named c, which is
// why its uses carry no semicolon.
#define CD_DESCRIBE_UPGRADE_ABILITY(P)                                                                                      \
    c.field(#P "Rank", &PlayerUpgradesController::P##Rank)                                                                  \
        .field(#P "Text", &PlayerUpgradesController::P##Text)                                                               \
        .field(#P "Rank1", &PlayerUpgradesController::P##Rank1)                                                             \
        .field(#P "Rank2", &PlayerUpgradesController::P##Rank2)                                                             \
        .field(#P "Rank3", &PlayerUpgradesController::P##Rank3)                                                             \
        .field(#P "Rank4", &PlayerUpgradesController::P##Rank4)                                                             \
        .field(#P "Rank5", &PlayerUpgradesController::P##Rank5)                                                             \
        .field(#P "Button", &PlayerUpgradesController::P##Button)                                                           \
        .field(#P "ButtonText", &PlayerUpgradesController::P##ButtonText)                                                   \
        .field(#P "ArrowIcon", &PlayerUpgradesController::P##ArrowIcon)                                                     \
        .field(#P "CoinIcon", &PlayerUpgradesController::P##CoinIcon);

void PlayerUpgradesController::describe(ClassBuilder<PlayerUpgradesController>& c)
{
    c.field("RequiredGoldForRank1", &PlayerUpgradesController::RequiredGoldForRank1)
        .field("RequiredGoldForRank2", &PlayerUpgradesController::RequiredGoldForRank2)
        .field("RequiredGoldForRank3", &PlayerUpgradesController::RequiredGoldForRank3)
        .field("RequiredGoldForRank4", &PlayerUpgradesController::RequiredGoldForRank4)
        .field("RequiredGoldForRank5", &PlayerUpgradesController::RequiredGoldForRank5)
        .field("NotEnoughCoins", &PlayerUpgradesController::NotEnoughCoins);
    CD_DESCRIBE_UPGRADE_ABILITY(ExtraAxes)
    CD_DESCRIBE_UPGRADE_ABILITY(HammerRadius)
    CD_DESCRIBE_UPGRADE_ABILITY(FrostAxeRadius)
    CD_DESCRIBE_UPGRADE_ABILITY(AimHelper)
    CD_DESCRIBE_UPGRADE_ABILITY(MaximumEnergy)
    c.field("UpdateCompletedWindow", &PlayerUpgradesController::UpdateCompletedWindow)
        .field("UpdatedAbilityDescription", &PlayerUpgradesController::UpdatedAbilityDescription)
        .field("UpdatedAbilitName", &PlayerUpgradesController::UpdatedAbilitName)
        .field("AxeUpdated", &PlayerUpgradesController::AxeUpdated)
        .field("HammerUpdated", &PlayerUpgradesController::HammerUpdated)
        .field("FrostAxeUpdated", &PlayerUpgradesController::FrostAxeUpdated)
        .field("AimHelperUpdated", &PlayerUpgradesController::AimHelperUpdated)
        .field("MaximumEnergyUpdated", &PlayerUpgradesController::MaximumEnergyUpdated)
        .operation("UpgradeExtraAxes", &PlayerUpgradesController::UpgradeExtraAxes)
        .operation("UpgradeHammerRadius", &PlayerUpgradesController::UpgradeHammerRadius)
        .operation("UpgradeFrostAxeRadius", &PlayerUpgradesController::UpgradeFrostAxeRadius)
        .operation("UpgradeAimHelper", &PlayerUpgradesController::UpgradeAimHelper)
        .operation("UpgradeMaximumEnergy", &PlayerUpgradesController::UpgradeMaximumEnergy)
        .operation("CloseUpdateCompletedPopup", &PlayerUpgradesController::CloseUpdateCompletedPopup);
}

#undef CD_DESCRIBE_UPGRADE_ABILITY

// Fills an Ability by position, so the order here must follow the order of its members. The P##
// names are members of this controller, so the macro works only inside its member functions.
#define CD_UPGRADE_ABILITY(KIND, P, KEY, TITLE, ICON)                                                                       \
    Ability                                                                                                                 \
    {                                                                                                                       \
        UpgradeAbility::KIND, KEY, TITLE, P##Rank, P##Text, {&P##Rank1, &P##Rank2, &P##Rank3, &P##Rank4, &P##Rank5},        \
            P##Button, P##ButtonText, P##ArrowIcon, P##CoinIcon, ICON                                                       \
    }

// The order is fixed: the Upgrade methods at the end pick their ability by index, 0 for ExtraAxes
// up to 4 for MaximumEnergy. Each call builds a new array.
std::array<PlayerUpgradesController::Ability, 5> PlayerUpgradesController::abilities()
{
    return {CD_UPGRADE_ABILITY(ExtraAxes, ExtraAxes, "ExtraAxesRank", "Bloodlust", AxeUpdated),
            CD_UPGRADE_ABILITY(HammerRadius, HammerRadius, "HammerRadiusRank", "Stormsong", HammerUpdated),
            CD_UPGRADE_ABILITY(FrostAxeRadius, FrostAxeRadius, "FrostAxeRadiusRank", "Blizzard", FrostAxeUpdated),
            CD_UPGRADE_ABILITY(AimHelper, AimHelper, "AimHelperRank", "Steady Hand", AimHelperUpdated),
            CD_UPGRADE_ABILITY(MaximumEnergy, MaximumEnergy, "MaximumEnergyRank", "Vigor", MaximumEnergyUpdated)};
}

#undef CD_UPGRADE_ABILITY

namespace {

constexpr int maximumRank = 5;

void show(const Ref<GameObject>& object, bool shown)
{
    if (object) object->setActive(shown);
}

} // namespace

// The price to reach a rank, not to leave it: rank 1 reads prices[0]. There is no range check, so
// callers must pass 1 to 5.
int PlayerUpgradesController::priceOfRank(int rank) const
{
    const int prices[] = {RequiredGoldForRank1, RequiredGoldForRank2, RequiredGoldForRank3, RequiredGoldForRank4,
                          RequiredGoldForRank5};
    return prices[rank - 1];
}

void PlayerUpgradesController::start()
{
    auto all = abilities();
    // All ranks are loaded before the first refresh, since marks, prices and descriptions are
    // derived from them.
    for (Ability& ability : all) ability.rank = world().store().read(ability.key);
    coinController = bindComponentByName<CoinController>(*this, "GameManager");
    energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic");
    maximumEnergyDisplay = bindComponentByName<MaximumEnergyDisplay>(*this, "LivesFull");
    for (Ability& ability : all) refresh(ability);
}

void PlayerUpgradesController::refresh(Ability& ability)
{
    const int rank = ability.rank;
    // Rank 0 has no marks to light and leaves the button's text as authored. The range test also
    // keeps the mark and price indexes inside their arrays.
    if (rank >= 1 && rank <= maximumRank) {
        // Marks are cumulative: rank 3 lights marks 1 to 3, and the button then offers the price
        // of rank 4.
        for (int k = 1; k <= rank; ++k) show(*ability.marks[k - 1], true);
        if (ability.buttonText) ability.buttonText->setText(rank < maximumRank ? std::to_string(priceOfRank(rank + 1)) : "Max");
    }
    // At the top rank nothing is left to buy, so the button stops responding and loses its arrow
    // and coin beside "Max".
    if (rank == maximumRank) {
        if (ability.button) ability.button->setInteractable(false);
        show(ability.arrowIcon, false);
        show(ability.coinIcon, false);
    }
    const Localization* localization = Localization::of(world());
    // With no localization, no label or no description for this rank and language, the label keeps
    // its current text.
    if (localization && ability.text)
        if (auto description = upgradeDescription(ability.kind, rank, localization->currentLanguage()))
            ability.text->setText(std::move(*description));
    // Last, because the popup copies the description from the label just set. At start this runs
    // for each ability in turn, leaving the popup filled for the last one until a purchase refills
    // it.
    fillPopup(ability);
}

void PlayerUpgradesController::fillPopup(const Ability& ability)
{
    if (UpdatedAbilitName) UpdatedAbilitName->SetTranslationName(ability.title);
    if (UpdatedAbilityDescription && ability.text) UpdatedAbilityDescription->setText(ability.text->text);
    // abilities() builds new rows, so rows cannot be compared by their own address. The test
    // relies on popupIcon referring to the controller's own field, which is the same in both rows;
    // exactly one icon then stays on.
    for (const Ability& other : abilities()) show(other.popupIcon, &other.popupIcon == &ability.popupIcon);
}

void PlayerUpgradesController::upgrade(Ability& ability)
{
    const int rank = ability.rank;
    // Keeps rank + 1 within 1 to 5, as priceOfRank needs; a stored rank outside the range buys
    // nothing.
    if (rank < 0 || rank >= maximumRank) return;
    const int price = priceOfRank(rank + 1);
    const int coins = storedCoins(world());
    // From rank 2 the price is that of rank 3. If that is 300, then 299 coins open the panel and
    // change nothing, while 300 buy the rank and leave 0.
    if (coins < price) {
        show(NotEnoughCoins, true);
        return;
    }
    world().store().write("Coins", coins - price);
    // Set before refresh, which reads the rank to draw the marks, the next price and the
    // description.
    ability.rank = rank + 1;
    // This ability takes effect at once in the pool, one slot and one unit per rank. The label is
    // updated after addSlots so that it reads the new maximum.
    if (ability.kind == UpgradeAbility::MaximumEnergy && energyPool) {
        energyPool->addSlots(1);
        energyPool->give(1);
        if (maximumEnergyDisplay) maximumEnergyDisplay->UpdateMaximumEnergy();
    }
    refresh(ability);
    // Follows refresh, so the window opens with this ability's title, text and icon already in
    // place, and follows the coin write, so the display shows the reduced balance.
    UpdateAllOtherThings();
    world().store().write(ability.key, ability.rank);
}

void PlayerUpgradesController::UpdateAllOtherThings()
{
    show(UpdateCompletedWindow, true);
    if (coinController) coinController->UpdateCoinText();
}

// The row lives in a temporary array that lasts until upgrade returns, so upgrade must not keep a
// reference to it.
void PlayerUpgradesController::UpgradeExtraAxes() { upgrade(abilities()[0]); }
void PlayerUpgradesController::UpgradeHammerRadius() { upgrade(abilities()[1]); }
void PlayerUpgradesController::UpgradeFrostAxeRadius() { upgrade(abilities()[2]); }
void PlayerUpgradesController::UpgradeAimHelper() { upgrade(abilities()[3]); }
void PlayerUpgradesController::UpgradeMaximumEnergy() { upgrade(abilities()[4]); }

// Only hides the window; its contents stay until the next refresh fills them again.
void PlayerUpgradesController::CloseUpdateCompletedPopup() { show(UpdateCompletedWindow, false); }

} // namespace cd
