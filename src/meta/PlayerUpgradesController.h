#pragma once

#include "meta/UpgradeDescriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <array>
#include <string>

namespace cd {

class Button;
class CoinController;
class EnergyPool;
class LocalizedText;
class MaximumEnergyDisplay;
class Text;

// The eleven scene fields of one ability, named with its prefix: its rank (kept equal to
// the stored one), description, five rank marks, buy button and its label, and the
// button's two decorations.
#define CD_UPGRADE_ABILITY_FIELDS(P)                                                                                        \
    int P##Rank = 0;                                                                                                        \
    Ref<Text> P##Text;                                                                                                      \
    Ref<GameObject> P##Rank1, P##Rank2, P##Rank3, P##Rank4, P##Rank5;                                                       \
    Ref<Button> P##Button;                                                                                                  \
    Ref<Text> P##ButtonText;                                                                                                \
    Ref<GameObject> P##ArrowIcon, P##CoinIcon;

// The upgrade shop: five abilities of five ranks each, bought with coins at prices
// shared by all of them. It only stores ranks (the levels read them at start), except
// maximum energy, which adds a slot and a unit to the pool at once. A purchase shows the
// upgrade-completed popup with the ability's name and new description.
class PlayerUpgradesController : public Component {
public:
    int RequiredGoldForRank1 = 0;
    int RequiredGoldForRank2 = 0;
    int RequiredGoldForRank3 = 0;
    int RequiredGoldForRank4 = 0;
    int RequiredGoldForRank5 = 0;
    Ref<GameObject> NotEnoughCoins;
    CD_UPGRADE_ABILITY_FIELDS(ExtraAxes)
    CD_UPGRADE_ABILITY_FIELDS(HammerRadius)
    CD_UPGRADE_ABILITY_FIELDS(FrostAxeRadius)
    CD_UPGRADE_ABILITY_FIELDS(AimHelper)
    CD_UPGRADE_ABILITY_FIELDS(MaximumEnergy)
    Ref<GameObject> UpdateCompletedWindow;
    Ref<Text> UpdatedAbilityDescription;
    Ref<LocalizedText> UpdatedAbilitName;
    Ref<GameObject> AxeUpdated, HammerUpdated, FrostAxeUpdated, AimHelperUpdated, MaximumEnergyUpdated;
    Ref<CoinController> coinController;             // on "GameManager", found at start
    Ref<EnergyPool> energyPool;                     // on "LifeSystem-Classic", found at start
    Ref<MaximumEnergyDisplay> maximumEnergyDisplay; // on "LivesFull", found at start

    void UpgradeExtraAxes();
    void UpgradeHammerRadius();
    void UpgradeFrostAxeRadius();
    void UpgradeAimHelper();
    void UpgradeMaximumEnergy();
    void CloseUpdateCompletedPopup();

    static void describe(ClassBuilder<PlayerUpgradesController>& c);

protected:
    void start() override;

private:
    // One ability's fields and fixed facts, seen together.
    struct Ability {
        UpgradeAbility kind;
        const char* key;
        const char* title; // translation name
        int& rank;
        Ref<Text>& text;
        std::array<Ref<GameObject>*, 5> marks;
        Ref<Button>& button;
        Ref<Text>& buttonText;
        Ref<GameObject>& arrowIcon;
        Ref<GameObject>& coinIcon;
        Ref<GameObject>& popupIcon;
    };
    std::array<Ability, 5> abilities();
    int priceOfRank(int rank) const;

    void upgrade(Ability& ability);
    void refresh(Ability& ability);
    void fillPopup(const Ability& ability);
    void UpdateAllOtherThings();
};

} // namespace cd
