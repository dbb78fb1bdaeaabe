#include "core/CoreComponents.h"

#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerSkinController.h"
#include "core/PlayerUpgrades.h"
#include "core/PlayerWeapons.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// Start orders are declared in each class's table (core/CoreStartOrder.h).
void registerCoreComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<PlayerUpgrades>("PlayerUpgrades");
    registry.add<GameManager>("GameManager");
    registry.add<PlayerWeapons>("PlayerWeapons");
    registry.add<PlayerController>("PlayerController");
    registry.add<PlayerSkinController>("PlayerSkinController");
}

} // namespace cd
