#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <optional>
#include <string>
#include <string_view>

namespace cd {

class Button;
class CoinController;
class EnergyPool;
class MaximumEnergyDisplay;
class Text;

// One reward of the rewards screen, unlocked by a number of levels won: coins, energy or
// more energy slots. It moves locked -> ready -> claimed; the claim is stored at once
// under "LevelReward" + its threshold and holds for good.
class PlayerRewardsButton : public Component {
public:
    int RewardOnThisLevel = 0;
    int isThisClaimed = 0;
    bool goldReward = false;
    int goldAmount = 0;
    bool energyReward = false;
    int energyAmount = 0;
    bool increaseMaximumEnergyReward = false;
    int maxEnergyAmount = 0;
    int numberOfCompletedLevels = 0;
    Ref<GameObject> ThisIsLocked;
    Ref<GameObject> ThisIsClaimed;
    Ref<GameObject> ReadyToClaim;
    Ref<CoinController> coinController; // on "GameManager", found at start
    Ref<GameObject> RewardClaimedWindow;
    Ref<Text> RewardText;
    Ref<GameObject> GoldIcon;
    Ref<GameObject> EnergyIcon;
    Ref<GameObject> MaxEnergyIcon;
    Ref<EnergyPool> energyPool;                     // on "LifeSystem-Classic", found at start
    Ref<MaximumEnergyDisplay> maximumEnergyDisplay; // on "LivesFull", found at start
    Ref<Button> rewardButton;

    void GetReward();

    static void describe(ClassBuilder<PlayerRewardsButton>& c);

protected:
    void start() override;

private:
    void CoinReward();
    void EnergyReward();
    void MaximumEnergyReward();
    void showIcon(const Ref<GameObject>& icon);
    void setRewardText(std::optional<std::string> text);
    std::string claimKey() const;
};

// The reward-claimed window's line in a language; nothing outside the seven.
std::optional<std::string> coinRewardText(int amount, std::string_view language);
std::optional<std::string> energyRewardText(int amount, std::string_view language);
std::optional<std::string> maximumEnergyRewardText(int amount, std::string_view language);

} // namespace cd
