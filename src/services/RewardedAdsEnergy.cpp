/*
 * Gives energy from the bound pool's own give call when the base class reports a video watched to
 * the end, then hides the panel. A request that is refused or a video that is skipped leaves the
 * panel open.
 */
#include "services/RewardedAdsEnergy.h"

#include "platform/engine/SceneLookup.h"
#include "platform/packages/EnergyPool.h"

namespace cd {

void RewardedAdsEnergy::describe(ClassBuilder<RewardedAdsEnergy>& c)
{
    describeShared(c);
    c.field("NotEnoughEnergy", &RewardedAdsEnergy::NotEnoughEnergy).operation("ShowRewardedVideo", &RewardedAdsEnergy::ShowRewardedVideo);
}

void RewardedAdsEnergy::bindObjects() { energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic"); }

void RewardedAdsEnergy::ShowRewardedVideo() { requestVideo(); }

void RewardedAdsEnergy::grant()
{
    if (energyPool) energyPool->give(unitsGranted);
    setShown(NotEnoughEnergy, false);
}

} // namespace cd
