/*
 * Reads the upgrade rank from the game manager's object and turns it into a uniform scale.
 */
#include "world/HammerExplosionRadius.h"

#include "core/PlayerUpgrades.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

void HammerExplosionRadius::describe(ClassBuilder<HammerExplosionRadius>& c)
{
    c.field("playerUpgrades", &HammerExplosionRadius::playerUpgrades);
}

void HammerExplosionRadius::start()
{
    playerUpgrades = bindComponentByName<PlayerUpgrades>(*this, "GameManager");
    // Without the upgrades the effect keeps the scale it has.
    if (!playerUpgrades) return;
    // Rank 3, for example, gives 1.3.
    const float scale = float(playerUpgrades->HammerRadiusRank) / 10.0f + 1.0f;
    transform().setLocalScale(Vec3(scale));
}

} // namespace cd
