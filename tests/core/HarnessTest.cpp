/*
 * Registers a scene from JSON text, loads it by name, and checks that a stored number is still
 * read back after the game is restarted.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

TEST(GameHarness, LoadsATextSceneUnderItsNameAndKeepsTheStoreAcrossARestart)
{
    GameHarness game;
    game.addScene("Level042", R"({"objects": [{"name": "Thing"}]})");
    ASSERT_EQ(game.load("Level042"), "");
    EXPECT_EQ(game.world->activeSceneName(), "Level042");
    EXPECT_TRUE(game.shown("Thing"));
    game.write("Coins", 7);
    game.restartGame();
    EXPECT_EQ(game.read("Coins"), 7);
}

} // namespace
} // namespace cd::test
