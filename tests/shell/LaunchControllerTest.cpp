/*
 * Runs small launch scenes through the game harness, checking that advertising is set up from the
 * controller's fields and that the main menu follows after the timer, with or without an
 * advertising object. Each test passes its objects to launch(), which loads them and runs one
 * frame before anything is checked.
 */
#include "support/GameHarness.h"

#include "platform/packages/Advertising.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

class LaunchTest : public ::testing::Test {
protected:
    void launch(const std::string& objects)
    {
        game.addScene("MainMenu", R"({"objects": [{"name": "Menu"}]})");
        game.addScene("Launch", R"({"objects": [)" + objects + "]}");
        ASSERT_EQ(game.load("Launch"), "");
        game.step();
    }
    GameHarness game;
};

const char* launchController = R"({"name": "Launch", "components": [{"type": "LaunchController", "gameId": "5123456", "LoadTimer": 2}]})";

TEST_F(LaunchTest, TheLaunchSceneInitialisesAdvertisingWithItsGameIdThenOpensTheMainMenuAfterLoadTimer)
{
    launch(std::string(R"({"name": "Ads", "components": [{"type": "Advertising"}]}, )") + launchController);
    const auto& ads = game.component<Advertising>("Ads");
    EXPECT_TRUE(ads.isInitialized());
    EXPECT_EQ(ads.gameId(), "5123456");
    EXPECT_FALSE(ads.testMode());
    EXPECT_TRUE(game.log.contains("Advertising: initialised for game \"5123456\", test mode off"));

    // The two waits straddle the LoadTimer of 2 seconds: 1.9 falls short of it, and 1.9 + 0.15 =
    // 2.05 is past it.
    game.stepSeconds(1.9f);
    EXPECT_EQ(game.world->activeSceneName(), "Launch");
    game.stepSeconds(0.15f);
    EXPECT_EQ(game.world->activeSceneName(), "MainMenu");
}

TEST_F(LaunchTest, WithoutAnAdvertisingHolderTheLaunchSaysSoAndStillOpensTheMainMenu)
{
    launch(launchController);
    EXPECT_TRUE(game.log.contains("the scene has no active Advertising"));
    game.stepSeconds(2.1f);
    EXPECT_EQ(game.world->activeSceneName(), "MainMenu");
}

TEST_F(LaunchTest, TheFrameCapAsksForSixtyFramesASecond)
{
    // Starts from 0, so the 60 read back can only have come from the component.
    game.world->time().setTargetFrameRate(0);
    launch(R"({"name": "Cap", "components": [{"type": "FrameCap"}]})");
    EXPECT_EQ(game.world->time().targetFrameRate(), 60);
}

} // namespace
} // namespace cd::test
