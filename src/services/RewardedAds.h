#pragma once

#include "platform/engine/Ref.h"
#include "services/RewardedVideoHandler.h"

#include <string>

namespace cd {

class GameManager;
class PlayerController;
class PlayerWeapons;

// The second-chance screen's video for one more weapon: a video watched to the end adds
// a weapon of the kind the button asked for, puts it in the hand, releases the level and
// spends the second chance.
class RewardedAds : public RewardedVideoHandler {
public:
    std::string weaponName; // the kind the last request asked for
    Ref<GameManager> gameManager;
    Ref<PlayerController> playerController;
    Ref<PlayerWeapons> playerWeapons;

    void ShowRewardedVideo(std::string weaponType);

    static void describe(ClassBuilder<RewardedAds>& c);

protected:
    void bindObjects() override;
    void grant() override;

private:
    void grantWeapon();
};

} // namespace cd
