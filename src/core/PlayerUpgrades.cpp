/*
 * Copies four upgrade ranks from the settings store into fields at start, then sets the aim
 * particle's lifetime from one of them. It has to start before PlayerWeapons, whose start() adds
 * ExtraAxesRank to the axe stock.
 */
#include "core/PlayerUpgrades.h"

#include "core/CoreStartOrder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/SettingsStore.h"

namespace cd {

void PlayerUpgrades::describe(ClassBuilder<PlayerUpgrades>& c)
{
    c.field("ExtraAxesRank", &PlayerUpgrades::ExtraAxesRank)
        .field("HammerRadiusRank", &PlayerUpgrades::HammerRadiusRank)
        .field("FrostAxeRadiusRank", &PlayerUpgrades::FrostAxeRadiusRank)
        .field("AimHelperRank", &PlayerUpgrades::AimHelperRank)
        .field("MaximumEnergyRank", &PlayerUpgrades::MaximumEnergyRank)
        .field("aimParticle", &PlayerUpgrades::aimParticle)
        .startOrder(RanksStartFirst);
}

void PlayerUpgrades::start()
{
    const SettingsStore& store = world().store();
    ExtraAxesRank = store.read("ExtraAxesRank");
    HammerRadiusRank = store.read("HammerRadiusRank");
    FrostAxeRadiusRank = store.read("FrostAxeRadiusRank");
    // Read before the lifetime is worked out from it: rank 0 gives 1.2 seconds, rank 3 gives 0.3 +
    // 1.2 = 1.5.
    AimHelperRank = store.read("AimHelperRank");
    // Each aim-helper rank keeps the aim trail a tenth of a second longer.
    if (aimParticle) aimParticle->setStartLifetime(float(AimHelperRank) / 10.0f + 1.2f);
}

} // namespace cd
