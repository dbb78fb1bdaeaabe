#include "core/GameManager.h"

#include "core/PlayerController.h"
#include "core/PlayerWeapons.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/EnergyPool.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cd {

void GameManager::describe(ClassBuilder<GameManager>& c)
{
    c.field("nameOfLevel", &GameManager::nameOfLevel)
        .field("numberOfLevel", &GameManager::numberOfLevel)
        .field("numberOfEnemies", &GameManager::numberOfEnemies)
        .field("enemyCounter", &GameManager::enemyCounter)
        .field("oneStars", &GameManager::oneStars)
        .field("twoStars", &GameManager::twoStars)
        .field("threeStars", &GameManager::threeStars)
        .field("thirdStarIcon", &GameManager::thirdStarIcon)
        .field("thirdStarSplash", &GameManager::thirdStarSplash)
        .field("secondStarIcon", &GameManager::secondStarIcon)
        .field("secondStarSplash", &GameManager::secondStarSplash)
        .field("levelCompletedWithXStars", &GameManager::levelCompletedWithXStars)
        .field("chestObject", &GameManager::chestObject)
        .field("spawnDecider", &GameManager::spawnDecider)
        .field("numberOfWeapons", &GameManager::numberOfWeapons)
        .field("axeFrost", &GameManager::axeFrost)
        .field("hammer", &GameManager::hammer)
        .field("shield", &GameManager::shield)
        .field("sword", &GameManager::sword)
        .field("meleeWeapon", &GameManager::meleeWeapon)
        .field("axeFire", &GameManager::axeFire)
        .field("playerController", &GameManager::playerController)
        .field("levelFailed", &GameManager::levelFailed)
        .field("levelCompletedUI", &GameManager::levelCompletedUI)
        .field("secondChanceUI", &GameManager::secondChanceUI)
        .field("levelFailedUI", &GameManager::levelFailedUI)
        .field("playerDiedUI", &GameManager::playerDiedUI)
        .field("coinCollectedOnThisLevel", &GameManager::coinCollectedOnThisLevel)
        .field("gameOnHold", &GameManager::gameOnHold)
        .field("levelCompletedConfig", &GameManager::levelCompletedConfig)
        .field("isEndingUIShowed", &GameManager::isEndingUIShowed)
        .field("NotEnoughEnergy", &GameManager::NotEnoughEnergy)
        .field("secondChanceIsActive", &GameManager::secondChanceIsActive)
        .field("secondChanceUsed", &GameManager::secondChanceUsed)
        .field("secondChanceTimerStarted", &GameManager::secondChanceTimerStarted)
        .field("secondChanceIndicator", &GameManager::secondChanceIndicator)
        .field("cooldownText", &GameManager::cooldownText)
        .field("secondChanceTimer", &GameManager::secondChanceTimer)
        .field("weaponRecentlyUsed", &GameManager::weaponRecentlyUsed)
        .field("weaponRecentlyUsedTimer", &GameManager::weaponRecentlyUsedTimer)
        .field("energyPool", &GameManager::energyPool)
        .field("playerWeapons", &GameManager::playerWeapons)
        .operation("WeaponCounter", &GameManager::WeaponCounter)
        .operation("UseSecondChance", &GameManager::UseSecondChance)
        .operation("RestartLevel", &GameManager::RestartLevel)
        .operation("StartGame", &GameManager::StartGame)
        .operation("LevelController", &GameManager::LevelController)
        .operation("SecondChanceTimer", &GameManager::SecondChanceTimer)
        .operation("CalculateWeaponNumber", &GameManager::CalculateWeaponNumber)
        .operation("ChestSpawner", &GameManager::ChestSpawner)
        .operation("CheckStars", &GameManager::CheckStars)
        .operation("LevelCompleted", &GameManager::LevelCompleted);
}

void GameManager::awake() {}
void GameManager::start() {}
void GameManager::update() {}
void GameManager::WeaponCounter() {}
void GameManager::UseSecondChance() {}
void GameManager::RestartLevel() {}
void GameManager::StartGame() {}
void GameManager::LevelController() {}
void GameManager::SecondChanceTimer() {}
void GameManager::CalculateWeaponNumber() {}
void GameManager::ChestSpawner() {}
void GameManager::CheckStars() {}
void GameManager::LevelCompleted() {}

} // namespace cd
