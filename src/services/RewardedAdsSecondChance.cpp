/*
 * Answers a finished video by having the player controller set up the hand again, and changes no
 * weapon count itself. The base class calls bindObjects at start and grant after a video that this
 * handler requested.
 */
#include "services/RewardedAdsSecondChance.h"

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void RewardedAdsSecondChance::describe(ClassBuilder<RewardedAdsSecondChance>& c)
{
    describeShared(c);
    c.operation("ShowRewardedVideo", &RewardedAdsSecondChance::ShowRewardedVideo);
}

void RewardedAdsSecondChance::bindObjects()
{
    gameManager = bindComponentByName<GameManager>(*this, "GameManager");
    playerController = bindComponentByName<PlayerController>(*this, "Player");
}

void RewardedAdsSecondChance::ShowRewardedVideo(std::string) { requestVideo(); }

void RewardedAdsSecondChance::grant()
{
    if (playerController) playerController->ConfigureWeaponsOnHand();
}

} // namespace cd
