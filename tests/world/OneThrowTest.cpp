#include "world/WorldFixture.h"

#include "core/PlayerWeapons.h"
#include "world/CoinDrop.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

namespace cd::test {

namespace {

// A level with its core running: the level manager with one axe in stock, the player with
// a spawn point, and one enemy of `health` hit points 10 units in front of the spawn point.
std::string levelWithOneAxe(int health)
{
    return R"({"objects": [
      { "name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -12], "components": [ { "type": "Camera" } ] },
      { "name": "GameManager", "components": [
          { "type": "GameManager", "twoStars": 1, "threeStars": 2, "spawnDecider": 2,
            "levelCompletedUI": "Completed", "levelFailedUI": "Failed", "secondChanceUI": "SecondChance" },
          { "type": "PlayerWeapons", "axe": 1, "_axe": "Axe" },
          { "type": "PlayerUpgrades" } ] },
      { "name": "Player", "components": [ { "type": "PlayerController", "weaponSpawnPosition": "Player/Spawn" } ],
        "children": [ { "name": "Spawn", "position": [0, 1, 0] } ] },
      { "name": "SoundManager", "components": [ { "type": "SoundManager" } ] },
      { "name": "AimPosition", "position": [0, 1, 12] },
      { "name": "Completed", "active": false }, { "name": "Failed", "active": false }, { "name": "SecondChance", "active": false },
      )" + enemy("Goblin", {0, 0, 10}, "\"health\": " + std::to_string(health)) + "]}";
}

class OneThrow : public WorldTest {
protected:
    // What the player controller does at the finger lift (the 2 s hold-off) and at the
    // release event of the throw animation (the axe at the spawn point, booked).
    void throwTheAxe()
    {
        manager().weaponRecentlyUsed = true;
        manager().weaponRecentlyUsedTimer = 2.0f;
        player().ThrowWeapon();
    }
};

} // namespace

TEST_F(OneThrow, TheLastAxeKillsTheLastEnemyWithinTheHoldOffAndWinsTheLevel)
{
    game.addScene("Level007", levelWithOneAxe(1));
    ASSERT_EQ(game.load("Level007"), "");
    game.step();
    ASSERT_EQ(manager().numberOfEnemies, 1);
    throwTheAxe();
    EXPECT_EQ(manager().numberOfWeapons, 0);
    const int coins = game.component<CoinDrop>("Goblin").coinAmount;
    game.stepSeconds(2.2f);
    EXPECT_TRUE(game.component<EnemyController>("Goblin").isDead);
    EXPECT_EQ(manager().numberOfEnemies, 0);
    EXPECT_EQ(manager().coinCollectedOnThisLevel, coins);
    EXPECT_TRUE(game.shown("Completed"));
    EXPECT_FALSE(game.shown("SecondChance"));
    EXPECT_EQ(game.read("Level7"), 1);
}

TEST_F(OneThrow, AnEnemyThatSurvivesTheLastAxeBringsTheSecondChanceAfterTheHoldOff)
{
    game.addScene("Level007", levelWithOneAxe(2));
    ASSERT_EQ(game.load("Level007"), "");
    game.step();
    throwTheAxe();
    game.stepSeconds(1.9f);
    EXPECT_EQ(game.component<EnemyController>("Goblin").health, 1);
    EXPECT_FALSE(game.shown("SecondChance"));
    game.stepSeconds(0.3f);
    EXPECT_TRUE(game.shown("SecondChance"));
}

} // namespace cd::test
