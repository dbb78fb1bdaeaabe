/*
 * Checks the state a level has once it is loaded: the number taken from the scene name, the enemy
 * and weapon counts, the first selection and the chest, and what is logged when the scene is
 * misnamed or lacks an object. Stored ranks are written first, then loadLevel builds the scene
 * from a setup, and only then are the manager, weapons and labels read, because the ranks take
 * effect during the start.
 */
#include "LevelFixture.h"

#include "core/LevelName.h"

namespace cd::test {
namespace {

TEST(LevelName, TheLevelNumberIsTheDigitsAfterLevel)
{
    // The name must be "Level", in that case, followed by digits up to its end. Leading zeros are
    // dropped, so "Level010" is 10, and a number too large for an int gives no value instead of a
    // wrapped one.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"Level003", 3},          {"Level100", 100},        {"Level010", 10},         {"Level7", 7},
        {"Level", std::nullopt},  {"Level0x3", std::nullopt}, {"Level-3", std::nullopt}, {"Level 3", std::nullopt},
        {"level003", std::nullopt}, {"MainMenu", std::nullopt}, {"Level99999999999", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(levelNumberOfScene(name), number) << name;
}

TEST_F(LevelTest, StartTakesTheSceneNameLevelNumberAndActiveEnemies)
{
    loadLevel({.axe = 1, .enemies = 3}, "Level042");
    EXPECT_EQ(manager().nameOfLevel, "Level042");
    EXPECT_EQ(manager().numberOfLevel, 42);
    EXPECT_EQ(manager().numberOfEnemies, 3); // the inactive one is not counted
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(game.log.lines().empty()) << game.log.lines().front();
}

TEST_F(LevelTest, StartOrderCountsTheExtraAxesOnceInTheTotalAndOnceInTheAxes)
{
    game.write("ExtraAxesRank", 3);
    loadLevel({.axe = 2, .hammer = 1});
    EXPECT_EQ(upgrades().ExtraAxesRank, 3);
    // The scene brings 2 axes and 1 hammer and the rank adds 3: 2 + 1 + 3 = 6 in the total and 2 +
    // 3 = 5 axes.
    EXPECT_EQ(manager().numberOfWeapons, 6);
    EXPECT_EQ(weapons().axe, 5);
    EXPECT_EQ(label("Canvas/Bar/Axe/Count"), "5");
    EXPECT_EQ(label("Canvas/Bar/Hammer/Count"), "1");
    EXPECT_EQ(weapons().WeaponOnUse, "Axe");
    EXPECT_EQ(shownMarkers("Selected"), "Axe");
    EXPECT_EQ(shownHandModels(), "AxeModel");
}

TEST_F(LevelTest, ExtraAxesAloneGiveALevelWithoutAxesItsAxes)
{
    game.write("ExtraAxesRank", 2);
    loadLevel({.sword = 1});
    EXPECT_EQ(manager().numberOfWeapons, 3);
    EXPECT_EQ(weapons().axe, 2);
    // The extra axes are in stock before the first selection is made, so the axe is chosen ahead
    // of the sword.
    EXPECT_EQ(weapons().WeaponOnUse, "Axe");
    EXPECT_TRUE(game.shown("Canvas/Bar/Axe"));
}

TEST_F(LevelTest, ChestIsShownWithOneChanceInSpawnDeciderMinusOne)
{
    struct Case {
        int spawnDecider;
        int minShown, maxShown; // of 200 runs
    };
    // With 5 the chance is 1 in 4, about 50 of 200 runs, and 35 to 65 leaves room for the spread.
    // With 2 it is 1 in 1, and with 1, where the divisor would be 0, the chest must still be shown
    // in each run.
    for (const Case c : {Case{1, 200, 200}, Case{2, 200, 200}, Case{5, 35, 65}}) {
        int shown = 0;
        for (std::uint64_t run = 0; run < 200; ++run) {
            // The seed is set before the load, since the chest is decided there; it makes the
            // counts repeatable.
            game.world->random().seed(run);
            loadLevel({.axe = 1, .spawnDecider = c.spawnDecider});
            shown += game.shown("Chest") ? 1 : 0;
        }
        EXPECT_GE(shown, c.minShown) << "spawnDecider " << c.spawnDecider;
        EXPECT_LE(shown, c.maxShown) << "spawnDecider " << c.spawnDecider;
    }
}

TEST_F(LevelTest, ASceneNotNamedAsALevelIsReportedAndItsWinStoresNothing)
{
    // Without enemies the level is won as soon as it starts, so the checks below see what a win
    // does while the level number is 0.
    loadLevel({.axe = 1, .enemies = 0}, "Bonus");
    EXPECT_EQ(manager().numberOfLevel, 0);
    EXPECT_EQ(errorLinesMentioning("scene \"Bonus\" is not named \"Level\""), 1);
    EXPECT_TRUE(manager().levelCompletedConfig);
    EXPECT_EQ(game.read("Level0"), 0);
    EXPECT_EQ(game.read("CompletedNumberOfLevels"), 0);
}

// Each object the core components bind to by name, left out of the scene: one clear
// line names it, and the level still runs (aim, throw, kill, restart, start) without a crash.
TEST_F(LevelTest, AMissingBoundObjectIsOneLoggedConfigurationErrorAndNoCrash)
{
    for (const char* missing : {"Player", "Touchpad", "SoundManager", "LifeSystem-Classic", "DialogBox"}) {
        game.log.clear();
        loadLevel({.axe = 2, .enemies = 2, .omit = {missing}});
        EXPECT_EQ(errorLinesMentioning("no active object \"" + std::string(missing) + "\""), missing == std::string("Player") ? 2 : 1)
            << missing;
        aimAndLift();
        game.stepSeconds(1.0f);
        manager().StartGame();
        manager().RestartLevel();
        // With the player left out there is no controller to kill.
        if (missing != std::string("Player")) player().KillPlayer();
        game.stepSeconds(3.0f);
    }
}

} // namespace
} // namespace cd::test
