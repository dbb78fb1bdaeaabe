/*
 * Enters the component classes of world/ in the shared ComponentRegistry, each under a string
 * equal to its class name. That string is what a scene file gives as a component's type, so it has
 * to stay in step with the scene data. registerWorldComponents() must run before a scene that uses
 * these classes is loaded.
 */
#include "world/WorldComponents.h"

#include "platform/scene/ClassInfo.h"
#include "world/Axe.h"
#include "world/AxeFire.h"
#include "world/AxeFrost.h"
#include "world/Billboard.h"
#include "world/BombController.h"
#include "world/BreakableObject.h"
#include "world/ChestController.h"
#include "world/CoinDrop.h"
#include "world/CoinDropFromChest.h"
#include "world/DropAnimation.h"
#include "world/EnemyController.h"
#include "world/ExplosiveCrate.h"
#include "world/Hammer.h"
#include "world/HammerExplosionRadius.h"
#include "world/MeleeAttack.h"
#include "world/RestOnGround.h"
#include "world/RotateUI.h"
#include "world/Rotator.h"
#include "world/Shield.h"
#include "world/Sword.h"
#include "world/WeaponController.h"

namespace cd {

void registerWorldComponents()
{
    // A scene that names an unregistered type does not load; the error reads "unknown component
    // type" and quotes the name.
    ComponentRegistry& registry = ComponentRegistry::instance();
    // Thrown weapons and their impact volumes
    registry.add<Axe>("Axe");
    registry.add<Sword>("Sword");
    registry.add<Shield>("Shield");
    registry.add<WeaponController>("WeaponController");
    registry.add<MeleeAttack>("MeleeAttack");
    registry.add<AxeFire>("AxeFire");
    registry.add<AxeFrost>("AxeFrost");
    registry.add<Hammer>("Hammer");
    registry.add<HammerExplosionRadius>("HammerExplosionRadius");
    // Shield adds this one from code through beginFor(), and its describe() names no fields.
    registry.add<RestOnGround>("RestOnGround");
    // Enemies and hazards
    registry.add<EnemyController>("EnemyController");
    registry.add<BombController>("BombController");
    registry.add<ExplosiveCrate>("ExplosiveCrate");
    // Breakables and loot
    registry.add<BreakableObject>("BreakableObject");
    registry.add<ChestController>("ChestController");
    registry.add<CoinDrop>("CoinDrop");
    registry.add<CoinDropFromChest>("CoinDropFromChest");
    registry.add<DropAnimation>("DropAnimation");
    // Cosmetic motion
    registry.add<Billboard>("Billboard");
    registry.add<Rotator>("Rotator");
    registry.add<RotateUI>("RotateUI");
}

} // namespace cd
