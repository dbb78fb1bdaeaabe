#pragma once

#include "platform/engine/Ref.h"
#include "services/RewardedVideoHandler.h"

#include <string>

namespace cd {

class GameManager;
class PlayerController;

// A video on the second-chance screen that only puts the selected weapon back in the hand.
class RewardedAdsSecondChance : public RewardedVideoHandler {
public:
    Ref<GameManager> gameManager;
    Ref<PlayerController> playerController;

    // The argument has no effect.
    void ShowRewardedVideo(std::string weaponType);

    static void describe(ClassBuilder<RewardedAdsSecondChance>& c);

protected:
    void bindObjects() override;
    void grant() override;
};

} // namespace cd
