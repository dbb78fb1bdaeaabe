/*
 * Drives the pause screen's component in small JSON scenes and judges it by the game clock, the
 * visible panels, the energy pool and the active scene. The fixture loads a level with a manager,
 * an energy pool and both panels, and the tests call the component directly or take the input
 * focus away. Time scale is read right after a call, while scene changes and focus loss are given
 * a frame to take effect. Tests that loop over cases load the level again for each one, so flags
 * and coins set on the manager don't carry over.
 */
#include "core/PauseGame.h"

#include "core/GameManager.h"
#include "platform/packages/EnergyPool.h"

#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

class PauseGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both panels start inactive, so finding one shown proves that the code under test opened
        // it. The components reach the panels and the manager through the paths given here, so
        // renaming an object means changing its path too.
        game.addScene("Level004", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager", "NotEnoughEnergy": "Canvas/NotEnoughEnergy"},
                                                   {"type": "PlayerWeapons", "axe": 1}]},
            {"name": "Enemy", "tag": "Enemy"},
            {"name": "LifeSystem-Classic", "components": [{"type": "EnergyPool", "maximumEnergy": 5}]},
            {"name": "Pause", "components": [{"type": "PauseGame", "PauseUI": "Canvas/PausePanel", "gameManager": "GameManager"}]},
            {"name": "Canvas", "children": [{"name": "PausePanel", "active": false}, {"name": "NotEnoughEnergy", "active": false}]}]})");
        game.addScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
        ASSERT_EQ(game.load("Level004"), "");
        game.step();
    }
    // Looked up on each call, since a scene load replaces the component and a kept reference would
    // dangle.
    PauseGame& pause() { return game.component<PauseGame>("Pause"); }
    float timeScale() const { return game.world->time().timeScale(); }

    GameHarness game;
};

TEST_F(PauseGameTest, PauseStopsTheGameClockUntilUnpause)
{
    pause().Pause();
    EXPECT_TRUE(game.shown("Canvas/PausePanel"));
    const double before = game.world->time().time();
    // At time scale 0 the frames add nothing to the clock, so the two times can be compared
    // exactly.
    game.step(30);
    EXPECT_EQ(game.world->time().time(), before);

    pause().Unpause();
    EXPECT_FALSE(game.shown("Canvas/PausePanel"));
    game.step();
    EXPECT_GT(game.world->time().time(), before);
}

TEST_F(PauseGameTest, ReturningToTheMenuFromThePauseRunsTheMenuAtNormalSpeed)
{
    pause().Pause();
    pause().ReturnToMainMenu();
    game.step();
    EXPECT_EQ(game.world->activeSceneName(), "MainMenu");
    EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(PauseGameTest, RestartingFromThePauseRunsTimeAgainWithOrWithoutEnergy)
{
    // The loop below can only drain the pool, never fill it, so the case with more energy comes
    // first.
    const struct {
        int energy;
        bool reloads;
    } cases[] = {{5, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.energy);
        ASSERT_EQ(game.load("Level004"), "");
        game.step();
        auto& pool = game.component<EnergyPool>("LifeSystem-Classic");
        while (pool.currentEnergy() > c.energy) pool.consumeOne();
        game.component<GameManager>("GameManager").coinCollectedOnThisLevel = 3; // gone with a reload

        pause().Pause();
        pause().RestartGame();
        EXPECT_EQ(timeScale(), 1.0f);
        game.step();
        // Fetched again because a reload builds a new manager. The 3 coins act as a marker: 0
        // means the level was reloaded, 3 that the old one is still running.
        EXPECT_EQ(game.component<GameManager>("GameManager").coinCollectedOnThisLevel, c.reloads ? 0 : 3);
        // A restart costs one point, so 5 becomes 4; a refused one leaves the pool at 0.
        EXPECT_EQ(game.component<EnergyPool>("LifeSystem-Classic").currentEnergy(), c.reloads ? c.energy - 1 : 0);
        EXPECT_EQ(game.shown("Canvas/NotEnoughEnergy"), !c.reloads);
        EXPECT_EQ(game.shown("Canvas/PausePanel"), !c.reloads); // without energy the pause panel stays up
        EXPECT_EQ(timeScale(), 1.0f);
    }
}

// Leaving the game (another app, the window's focus) pauses a level in play, and only that.
TEST_F(PauseGameTest, LeavingTheGameInPlayPausesIt)
{
    // Each row that must not pause sets a single flag, which shows that the flag is enough on its
    // own.
    const struct {
        const char* state;
        bool onHold, failed, ended;
        bool pauses;
    } cases[] = {
        {"in play", false, false, false, true},
        {"on hold", true, false, false, false},
        {"lost", false, true, false, false},
        {"ended", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_EQ(game.load("Level004"), "");
        game.step();
        auto& manager = game.component<GameManager>("GameManager");
        manager.gameOnHold = c.onHold;
        manager.levelFailed = c.failed;
        manager.isEndingUIShowed = c.ended;
        game.input().loseFocus();
        game.step();
        EXPECT_EQ(game.shown("Canvas/PausePanel"), c.pauses);
        EXPECT_EQ(timeScale(), c.pauses ? 0.0f : 1.0f);
        // Starts the clock again, so that the paused case doesn't hand a stopped one to the next.
        pause().Unpause();
    }
}

TEST(PauseGame, APauseScreenWithoutItsPanelIsLoggedAndStillPauses)
{
    // Builds its own harness because the fixture's level sets both references that have to be
    // absent here.
    GameHarness game;
    game.addScene("Level004", R"({"objects": [{"name": "Pause", "components": [{"type": "PauseGame"}]}]})");
    ASSERT_EQ(game.load("Level004"), "");
    game.step();
    auto& pause = game.component<PauseGame>("Pause");
    pause.Pause();
    EXPECT_EQ(game.world->time().timeScale(), 0.0f);
    // With no manager to ask for a restart, the call still has to set the clock running again.
    pause.RestartGame();
    EXPECT_TRUE(game.log.contains("PauseGame on \"Pause\": \"PauseUI\" is not set"));
    EXPECT_TRUE(game.log.contains("PauseGame on \"Pause\": \"gameManager\" is not set"));
    EXPECT_EQ(game.world->time().timeScale(), 1.0f);
}

} // namespace
} // namespace cd::test
