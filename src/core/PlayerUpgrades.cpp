#include "core/PlayerUpgrades.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace cd {

void PlayerUpgrades::describe(ClassBuilder<PlayerUpgrades>& c)
{
    c.field("ExtraAxesRank", &PlayerUpgrades::ExtraAxesRank)
        .field("HammerRadiusRank", &PlayerUpgrades::HammerRadiusRank)
        .field("FrostAxeRadiusRank", &PlayerUpgrades::FrostAxeRadiusRank)
        .field("AimHelperRank", &PlayerUpgrades::AimHelperRank)
        .field("MaximumEnergyRank", &PlayerUpgrades::MaximumEnergyRank)
        .field("aimParticle", &PlayerUpgrades::aimParticle);
}

void PlayerUpgrades::start() {}

} // namespace cd
