#include "services/ServicesComponents.h"

#include "platform/scene/ClassInfo.h"
#include "services/RewardedAds.h"
#include "services/RewardedAdsEnergy.h"
#include "services/RewardedAdsEnergyInStore.h"
#include "services/RewardedAdsSecondChance.h"

namespace cd {

void registerServicesComponents()
{
    auto& registry = ComponentRegistry::instance();
    registry.add<RewardedAds>("RewardedAds");
    registry.add<RewardedAdsSecondChance>("RewardedAdsSecondChance");
    registry.add<RewardedAdsEnergy>("RewardedAdsEnergy");
    registry.add<RewardedAdsEnergyInStore>("RewardedAdsEnergyInStore");
}

} // namespace cd
