#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerWeapons.h"
#include "platform/anim/Animator.h"
#include "support/GameHarness.h"
#include "support/ScriptedFinger.h"
#include "world/BombController.h"
#include "world/BreakableObject.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <string>

namespace cd::test {
namespace {

// The test level that mixes every kind of world object, under a level's name, played
// by a scripted finger: taps on the dialog and the weapon bar, drags on the touchpad.
class WorldTestLevel : public ::testing::Test {
protected:
    void load(std::uint64_t seed = 1)
    {
        game.restartGame(seed);
        game.addScene("Level090", R"({"include": "WorldTest"})");
        ASSERT_EQ(game.load("Level090"), "");
        game.step();
    }

    Vec3 at(std::string_view path) const { return game.object(path).transform().position(); }
    GameManager& manager() const { return game.component<GameManager>("GameManager"); }
    EnemyController& enemy(std::string_view name) const { return game.component<EnemyController>(name); }
    int enemiesLeft() const { return manager().numberOfEnemies; }
    int coins() const { return manager().coinCollectedOnThisLevel; }
    bool exists(std::string_view name) const
    {
        bool found = false;
        game.world->forEachObject([&](GameObject& o) { found = found || (o.name() == name && !o.isBeingRemoved()); });
        return found;
    }

    GameHarness game;
    ScriptedFinger finger{game};
};

TEST_F(WorldTestLevel, HoldsEveryKindOfWorldObjectAndShowsTheChestInEveryRun)
{
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        load(seed);
        EXPECT_EQ(game.complaints(), std::vector<std::string>{});
        EXPECT_TRUE(game.shown("TreasureChest"));
        EXPECT_EQ(enemiesLeft(), 5);
    }
    EXPECT_FALSE(enemy("GoblinGuardLeft").patrolling);
    EXPECT_TRUE(enemy("SkeletonPatrol").patrolling);
    EXPECT_FALSE(enemy("SkeletonPatrol").runsToPlayer);
    EXPECT_EQ(enemy("SkeletonPatrol").waypoints.size(), 2u);
    EXPECT_TRUE(enemy("OrcChaser").runsToPlayer);
    EXPECT_FALSE(game.component<BombController>("TimedBomb").trapBomb);
    EXPECT_TRUE(game.component<BombController>("TrapBomb").trapBomb);
    EXPECT_GT(game.component<PlayerWeapons>("GameManager").hammer, 0);

    // Once the dialog is gone the patrol walks (after a moment at its post), the chaser
    // comes on and the guard stays put.
    finger.press("Canvas/DialogBox/Panel/StartButton");
    const Vec3 patrolFrom = at("SkeletonPatrol");
    const Vec3 chaserFrom = at("OrcChaser");
    const Vec3 guardFrom = at("GoblinGuardLeft");
    game.stepSeconds(4.0f);
    EXPECT_GT(glm::distance(at("SkeletonPatrol"), patrolFrom), 1.0f);
    EXPECT_LT(glm::length(at("OrcChaser")), glm::length(chaserFrom) - 1.0f);
    EXPECT_EQ(at("GoblinGuardLeft"), guardFrom);
}

TEST_F(WorldTestLevel, AScriptedFingerWinsItWithFrostHammerCrateChainAndChestAndStoresTheStars)
{
    game.write("Coins", 40);
    load();
    finger.press("Canvas/DialogBox/Panel/StartButton");
    game.stepSeconds(1.6f);
    ASSERT_FALSE(game.shown("Canvas/DialogBox"));

    // 1. The patrol stands a moment at its west post before it walks: the frost axe there
    // freezes it for good and takes one of its two points.
    finger.pick("FrostAxe");
    finger.throwAt(at("SkeletonPatrol"));
    game.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(enemy("SkeletonPatrol").speed, EnemyController::frozenSpeed);
    EXPECT_TRUE(game.shown("SkeletonPatrol/FreezeEffect"));
    EXPECT_EQ(enemy("SkeletonPatrol").health, 1);
    EXPECT_FALSE(enemy("SkeletonPatrol").isDead);

    // 2. The hammer against the standing stone between the two guards: its blast takes
    // both, and breaks the barrel and the vase beside them.
    finger.pick("Hammer");
    const int beforeHammer = coins();
    finger.throwAt(at("StandingStone"));
    game.stepSeconds(1.2f);
    EXPECT_TRUE(enemy("GoblinGuardLeft").isDead);
    EXPECT_TRUE(enemy("GoblinGuardRight").isDead);
    EXPECT_EQ(enemiesLeft(), 3);
    EXPECT_GE(coins(), beforeHammer + 3 + 3);
    EXPECT_TRUE(game.component<BreakableObject>("BarrelByTheGuards").broken);
    EXPECT_TRUE(game.component<BreakableObject>("VaseByTheGuards").broken);

    // 3. The chaser comes on past the crates: aim an axe at the near crate and let go as
    // it walks by the far one. The near crate goes off and sets off the far one, whose
    // blast burns the chaser and the goblin beside it (11 points each).
    finger.pick("Axe");
    finger.aimAt(finger.aimThrough(at("CrateNear") + Vec3(0.0f, 0.85f, 0.0f)));
    for (int frame = 0; frame < 60 * 10 && glm::distance(at("OrcChaser"), at("CrateFar")) > 2.9f; ++frame) game.step();
    const int beforeCrates = coins();
    finger.lift();
    game.stepSeconds(1.0f);
    for (const char* crate : {"CrateNear", "CrateFar"}) {
        EXPECT_FALSE(game.shown(std::string(crate) + "/Crate")) << crate;
        EXPECT_TRUE(game.shown(std::string(crate) + "/Explosion")) << crate;
    }
    EXPECT_TRUE(enemy("OrcChaser").isDead);
    EXPECT_TRUE(enemy("GoblinByTheCrates").isDead);
    EXPECT_EQ(enemiesLeft(), 1);
    EXPECT_GE(coins(), beforeCrates + 3 + 3); // each drop holds at least three

    // 4. An axe into the wooden crate breaks it at the throwing speed; its pieces fly and
    // go with it.
    finger.throwAt(finger.aimThrough(at("WoodenCrate") + Vec3(0.0f, 0.85f, 0.0f)));
    game.stepSeconds(0.6f);
    EXPECT_TRUE(game.component<BreakableObject>("WoodenCrate").broken);
    EXPECT_TRUE(exists("WoodenCrateFragments"));
    game.stepSeconds(1.0f); // the pieces, flying across the next throws, stop counting

    // 5. The chest opens: its coins are booked at once and then fly out.
    const int beforeChest = coins();
    finger.throwAt(finger.aimThrough(at("TreasureChest") + Vec3(0.0f, 0.75f, 0.0f)));
    game.stepSeconds(1.0f);
    EXPECT_EQ(game.component<Animator>("TreasureChest").currentStateName(), "Opening");
    EXPECT_FALSE(game.shown("TreasureChest/Glow"));
    EXPECT_TRUE(game.shown("TreasureChest/Burst"));
    EXPECT_GE(coins() - beforeChest, 10);
    EXPECT_LE(coins() - beforeChest, 19);
    game.stepSeconds(1.0f); // the coins it throws out land before the next throw

    // 6. An axe at the frozen patrol finishes it, the last enemy; its coins are booked at once.
    const int beforePatrol = coins();
    finger.throwAt(at("SkeletonPatrol"));
    game.stepSeconds(1.0f);
    EXPECT_TRUE(enemy("SkeletonPatrol").isDead);
    EXPECT_EQ(enemiesLeft(), 0);
    EXPECT_GE(coins(), beforePatrol + 3);

    // The level is won once the last throw's hold-off is over, with the bombs untouched.
    EXPECT_FALSE(game.shown("Canvas/LevelCompleted"));
    game.stepSeconds(1.5f);
    ASSERT_TRUE(game.shown("Canvas/LevelCompleted"));
    EXPECT_FALSE(game.component<PlayerController>("Player").playerIsDead);
    EXPECT_FALSE(game.component<BombController>("TimedBomb").bombExploded);
    EXPECT_FALSE(game.component<BombController>("TrapBomb").bombExploded);
    game.stepSeconds(1.0f);
    for (const char* gone : {"WoodenCrate", "WoodenCrateFragments", "BarrelByTheGuards", "VaseByTheGuards"})
        EXPECT_FALSE(exists(gone)) << gone; // a broken prop goes with its pieces

    EXPECT_EQ(manager().numberOfWeapons, 1);
    EXPECT_EQ(manager().levelCompletedWithXStars, 2);
    EXPECT_EQ(game.read("Level90"), 2);
    EXPECT_EQ(game.read("CompletedNumberOfLevels"), 90);
    EXPECT_EQ(game.read("Coins"), 40 + coins());
}

} // namespace
} // namespace cd::test
