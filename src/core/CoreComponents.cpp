/*
 * Enters the core component classes into the shared registry under string names, so that a scene
 * can refer to them by name.
 */
#include "core/CoreComponents.h"

#include "core/AimRig.h"
#include "core/DialogBox.h"
#include "core/GameManager.h"
#include "core/NewWeaponAnnouncer.h"
#include "core/PauseGame.h"
#include "core/PlayerController.h"
#include "core/PlayerSkinController.h"
#include "core/PlayerUpgrades.h"
#include "core/PlayerWeapons.h"
#include "core/StartCounter.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// Start orders are declared in each class's table (core/CoreStartOrder.h).
void registerCoreComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    // The quoted name is separate from the C++ type: renaming a class does not disturb scenes as
    // long as its string stays the same, while changing the string breaks the scenes that use the
    // old one.
    registry.add<PlayerUpgrades>("PlayerUpgrades");
    registry.add<GameManager>("GameManager");
    registry.add<PlayerWeapons>("PlayerWeapons");
    registry.add<PlayerController>("PlayerController");
    registry.add<PlayerSkinController>("PlayerSkinController");
    registry.add<AimRig>("AimRig");

    registry.add<DialogBox>("DialogBox");
    registry.add<StartCounter>("StartCounter");
    registry.add<NewWeaponAnnouncer>("NewWeaponAnnouncer");
    registry.add<PauseGame>("PauseGame");
}

} // namespace cd
