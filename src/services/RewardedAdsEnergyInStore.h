#pragma once

#include "platform/engine/Ref.h"
#include "services/RewardedVideoHandler.h"

namespace cd {

class EnergyPool;

// The energy store's video: three units of energy, refused while the pool is full.
class RewardedAdsEnergyInStore : public RewardedVideoHandler {
public:
    static constexpr int unitsGranted = 3;

    Ref<EnergyPool> energyPool;
    Ref<GameObject> EnergyFullErrorPopup; // scene data

    void ShowRewardedVideo();

    static void describe(ClassBuilder<RewardedAdsEnergyInStore>& c);

protected:
    void bindObjects() override;
    void grant() override;
};

} // namespace cd
