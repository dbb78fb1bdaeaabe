#include "core/AimRig.h"
#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerWeapons.h"
#include "platform/anim/Animator.h"
#include "support/GameHarness.h"
#include "world/BombController.h"
#include "world/BreakableObject.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <string>

namespace cd::test {
namespace {

// The test level that mixes every kind of world object, under a level's name, played
// the way a player does: taps on the dialog and the weapon bar, drags on the touchpad.
// The script looks at the scene (where things stand, where the aim point is) to decide
// its drags, as a player looks at the screen, and never writes a game field.
class WorldTestLevel : public ::testing::Test {
protected:
    void load(std::uint64_t seed = 1)
    {
        game.restartGame(seed);
        game.addScene("Level090", R"({"include": "WorldTest"})");
        ASSERT_EQ(game.load("Level090"), "");
        game.step();
    }

    void press(std::string_view path) { game.tap(game.canvasPoint(game.ui->rectOf(game.object(path)).center())); }
    void pick(const std::string& kind) { press("Canvas/WeaponBar/" + kind + "Button"); }

    // Finger down on the pad, then drags until the aim point sits over `aim` (x and z);
    // the finger stays down.
    void aimAt(Vec3 aim)
    {
        const Vec2 gain = game.component<AimRig>("AimRig").dragScale;
        finger_ = {540.0f, 1300.0f};
        game.fingerDown(game.canvasPoint(finger_));
        game.step();
        for (int frame = 0; frame < 30; ++frame) {
            const Vec3 now = at("AimPosition");
            const Vec2 off{aim.x - now.x, aim.z - now.z};
            if (glm::length(off) < 0.03f) break;
            finger_ += Vec2(off.x / gain.x, -off.y / gain.y); // up the screen is into the arena
            game.fingerMove(game.canvasPoint(finger_));
            game.step();
        }
    }
    void lift()
    {
        game.fingerUp(game.canvasPoint(finger_));
        game.step();
    }
    void throwAt(Vec3 aim)
    {
        aimAt(aim);
        lift();
    }

    // The aim point that puts a weapon's straight flight from the spawn point through
    // `point`: the weapons fly at the aim point, which sits at a fixed height, and on past it.
    Vec3 aimThrough(Vec3 point) const
    {
        const Vec3 from = at("Player/WeaponSpawnPoint");
        const float aimHeight = at("AimPosition").y;
        return from + (point - from) * ((from.y - aimHeight) / (from.y - point.y));
    }
    // A thrown weapon tumbles, so it touches the ground with its centre this high.
    static constexpr float tumbleReach = 0.65f;
    Vec3 aimToLandOn(Vec3 ground) const { return aimThrough(ground + Vec3(0.0f, tumbleReach, 0.0f)); }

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
    Vec2 finger_{0.0f};
};

TEST_F(WorldTestLevel, HoldsEveryKindOfWorldObjectAndShowsTheChestInEveryRun)
{
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        load(seed);
        EXPECT_EQ(game.log.lines(), std::vector<std::string>{});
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

    // Once the dialog is gone the patrol walks, the chaser comes on and the guard stays put.
    press("Canvas/DialogBox/Panel/StartButton");
    const Vec3 patrolFrom = at("SkeletonPatrol");
    const Vec3 chaserFrom = at("OrcChaser");
    const Vec3 guardFrom = at("GoblinGuardLeft");
    game.stepSeconds(1.0f);
    EXPECT_GT(glm::distance(at("SkeletonPatrol"), patrolFrom), 1.0f);
    EXPECT_LT(glm::length(at("OrcChaser")), glm::length(chaserFrom) - 0.5f);
    EXPECT_EQ(at("GoblinGuardLeft"), guardFrom);
}

TEST_F(WorldTestLevel, AScriptedFingerWinsItByCrateChainHammerChestAndFrostAxeAndStoresTheStars)
{
    game.write("Coins", 40);
    load();
    press("Canvas/DialogBox/Panel/StartButton");
    game.stepSeconds(1.6f);
    ASSERT_FALSE(game.shown("Canvas/DialogBox"));

    // 1. The chaser comes on past the crates: aim an axe at the near crate and let go as
    // the chaser walks by the far one. The near crate goes off and sets off the far one,
    // whose blast burns the chaser and the goblin beside it (11 points each); the blasts
    // throw the props around them to pieces.
    pick("Axe");
    aimAt(aimThrough(at("CrateNear") + Vec3(0.0f, 0.85f, 0.0f)));
    for (int frame = 0; frame < 60 * 10 && glm::distance(at("OrcChaser"), at("CrateFar")) > 3.2f; ++frame) game.step();
    EXPECT_EQ(enemiesLeft(), 5);
    EXPECT_EQ(coins(), 0);
    lift();
    game.stepSeconds(1.0f);
    for (const char* crate : {"CrateNear", "CrateFar"}) {
        EXPECT_FALSE(game.shown(std::string(crate) + "/Crate")) << crate;
        EXPECT_TRUE(game.shown(std::string(crate) + "/Explosion")) << crate;
    }
    EXPECT_TRUE(enemy("OrcChaser").isDead);
    EXPECT_TRUE(enemy("GoblinByTheCrates").isDead);
    EXPECT_EQ(enemiesLeft(), 3);
    EXPECT_GE(coins(), 3 + 3); // each drop holds at least three
    for (const char* prop : {"Barrel", "Vase", "WoodenCrate"}) EXPECT_TRUE(game.component<BreakableObject>(prop).broken) << prop;
    EXPECT_TRUE(exists("BarrelFragments"));
    EXPECT_TRUE(exists("VaseFragments"));
    EXPECT_TRUE(exists("WoodenCrateFragments"));

    // 2. The hammer between the two guards: its blast takes both, and the barrel behind them.
    pick("Hammer");
    const int beforeHammer = coins();
    throwAt(aimToLandOn((at("GoblinGuardLeft") + at("GoblinGuardRight")) * 0.5f));
    game.stepSeconds(1.2f);
    EXPECT_TRUE(enemy("GoblinGuardLeft").isDead);
    EXPECT_TRUE(enemy("GoblinGuardRight").isDead);
    EXPECT_EQ(enemiesLeft(), 1);
    EXPECT_EQ(enemy("SkeletonPatrol").health, 2); // out of the blast's reach
    EXPECT_GE(coins(), beforeHammer + 3 + 3);
    EXPECT_TRUE(game.component<BreakableObject>("BarrelByTheGuards").broken);

    // 3. The chest: it opens, its coins are booked at once and then fly out.
    pick("Axe");
    const int beforeChest = coins();
    throwAt(aimThrough(at("TreasureChest") + Vec3(0.0f, 0.75f, 0.0f)));
    game.stepSeconds(1.0f);
    EXPECT_EQ(game.component<Animator>("TreasureChest").currentStateName(), "Opening");
    EXPECT_FALSE(game.shown("TreasureChest/Glow"));
    EXPECT_TRUE(game.shown("TreasureChest/Burst"));
    EXPECT_GE(coins() - beforeChest, 10);
    EXPECT_LE(coins() - beforeChest, 19);

    // 4. The patrol: aim at its east post and let go as it gets there, since it stands
    // there a moment; the frost axe freezes it and takes one of its two points.
    pick("FrostAxe");
    const Vec3 post = at("PatrolPoints/East");
    aimAt(post);
    for (int frame = 0; frame < 60 * 6 && glm::distance(at("SkeletonPatrol"), post) > 0.1f; ++frame) game.step();
    lift();
    game.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(enemy("SkeletonPatrol").speed, EnemyController::frozenSpeed);
    EXPECT_TRUE(game.shown("SkeletonPatrol/FreezeEffect"));
    EXPECT_EQ(enemy("SkeletonPatrol").health, 1);

    // 5. The frozen patrol with the last axe it takes; the level is won once the throw's
    // hold-off is over, with the bombs never touched.
    pick("Axe");
    throwAt(at("SkeletonPatrol"));
    game.stepSeconds(1.0f);
    EXPECT_EQ(enemiesLeft(), 0);
    EXPECT_FALSE(game.shown("Canvas/LevelCompleted"));
    game.stepSeconds(1.5f);
    ASSERT_TRUE(game.shown("Canvas/LevelCompleted"));
    EXPECT_FALSE(game.component<PlayerController>("Player").playerIsDead);
    EXPECT_FALSE(game.component<BombController>("TimedBomb").bombExploded);
    EXPECT_FALSE(game.component<BombController>("TrapBomb").bombExploded);
    for (const char* gone : {"Barrel", "Vase", "WoodenCrate", "BarrelByTheGuards", "BarrelFragments", "VaseFragments", "WoodenCrateFragments"})
        EXPECT_FALSE(exists(gone)) << gone; // the broken props went with their pieces

    const int weaponsLeft = manager().numberOfWeapons;
    EXPECT_EQ(weaponsLeft, 2);
    EXPECT_EQ(manager().levelCompletedWithXStars, 3);
    EXPECT_EQ(game.read("Level90"), 3);
    EXPECT_EQ(game.read("CompletedNumberOfLevels"), 90);
    EXPECT_EQ(game.read("Coins"), 40 + coins());
}

} // namespace
} // namespace cd::test
