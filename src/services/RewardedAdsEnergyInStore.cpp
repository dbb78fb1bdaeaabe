/*
 * Offers energy for a video, but tests the pool before asking for one, so that nobody watches a
 * video with a full pool. The grant itself makes no such test.
 */
#include "services/RewardedAdsEnergyInStore.h"

#include "platform/engine/SceneLookup.h"
#include "platform/packages/EnergyPool.h"

namespace cd {

void RewardedAdsEnergyInStore::describe(ClassBuilder<RewardedAdsEnergyInStore>& c)
{
    describeShared(c);
    c.field("EnergyFullErrorPopup", &RewardedAdsEnergyInStore::EnergyFullErrorPopup)
        .operation("ShowRewardedVideo", &RewardedAdsEnergyInStore::ShowRewardedVideo);
}

void RewardedAdsEnergyInStore::bindObjects() { energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic"); }

void RewardedAdsEnergyInStore::ShowRewardedVideo()
{
    // With a maximum of 5, a pool at 5 opens the popup and asks for nothing, while a pool at 4
    // goes on to the video.
    if (energyPool && energyPool->currentEnergy() >= energyPool->maximum()) {
        setShown(EnergyFullErrorPopup, true);
        return;
    }
    requestVideo();
}

void RewardedAdsEnergyInStore::grant()
{
    if (energyPool) energyPool->give(unitsGranted);
}

} // namespace cd
