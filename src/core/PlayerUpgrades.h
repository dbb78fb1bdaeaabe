#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class ParticleSystem;

// The in-level rank holder on "GameManager": reads the four combat upgrade ranks once,
// first among the level's start steps, and stretches the aim particle by the aim-helper
// rank.
class PlayerUpgrades : public Component {
public:
    int ExtraAxesRank = 0;
    int HammerRadiusRank = 0;
    int FrostAxeRadiusRank = 0;
    int AimHelperRank = 0;
    int MaximumEnergyRank = 0; // never read in a level; stays 0
    Ref<ParticleSystem> aimParticle;

    static void describe(ClassBuilder<PlayerUpgrades>& c);

protected:
    void start() override;
};

} // namespace cd
