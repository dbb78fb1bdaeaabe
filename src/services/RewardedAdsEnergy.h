#pragma once

#include "platform/engine/Ref.h"
#include "services/RewardedVideoHandler.h"

namespace cd {

class EnergyPool;

// The not-enough-energy panel's video: watched to the end, it gives three units of
// energy and closes the panel.
class RewardedAdsEnergy : public RewardedVideoHandler {
public:
    static constexpr int unitsGranted = 3;

    Ref<EnergyPool> energyPool;
    Ref<GameObject> NotEnoughEnergy; // scene data

    void ShowRewardedVideo();

    static void describe(ClassBuilder<RewardedAdsEnergy>& c);

protected:
    void bindObjects() override;
    void grant() override;
};

} // namespace cd
