/*
 * Enters the rewarded-video and leaderboard classes in the component registry by name.
 * RewardedVideoHandler has no entry because it is abstract; its fields reach scene files through
 * the describe method of each derived class. A new component of this kind needs its own line here.
 */
#include "services/ServicesComponents.h"

#include "platform/scene/ClassInfo.h"
#include "services/GameCenterController.h"
#include "services/LeaderboardScreen.h"
#include "services/RewardedAds.h"
#include "services/RewardedAdsEnergy.h"
#include "services/RewardedAdsEnergyInStore.h"
#include "services/RewardedAdsSecondChance.h"
#include "services/ScoreReportRelay.h"

namespace cd {

void registerServicesComponents()
{
    auto& registry = ComponentRegistry::instance();
    registry.add<RewardedAds>("RewardedAds");
    registry.add<RewardedAdsSecondChance>("RewardedAdsSecondChance");
    registry.add<RewardedAdsEnergy>("RewardedAdsEnergy");
    registry.add<RewardedAdsEnergyInStore>("RewardedAdsEnergyInStore");
    registry.add<GameCenterController>("GameCenterController");
    registry.add<ScoreReportRelay>("ScoreReportRelay");
    registry.add<LeaderboardScreen>("LeaderboardScreen");
}

} // namespace cd
