#include "core/CoreComponents.h"

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerUpgrades.h"
#include "core/PlayerWeapons.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// The level's four core components start in this order: ranks, level manager,
// inventory, player (each reads what the one before it set up).
enum CoreStartOrder { RanksFirst = -40, LevelManagerSecond = -30, InventoryThird = -20, PlayerFourth = -10 };

void registerCoreComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<PlayerUpgrades>("PlayerUpgrades");
    registry.add<GameManager>("GameManager");
    registry.add<PlayerWeapons>("PlayerWeapons");
    registry.add<PlayerController>("PlayerController");
}

} // namespace cd
