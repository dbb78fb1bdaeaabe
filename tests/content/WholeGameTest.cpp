#include "MenuScenes.h"

#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "shell/LaunchController.h"

namespace cd::test {
namespace {

// The game from its first screen to the second level, every step a tap where the thing is
// drawn, the first level played by the bot through the same fingers.
class WholeGameTest : public MenuScenesTest {
protected:
    // Waits out a scene-change transition that the last tap started.
    void arriveAt(std::string_view next)
    {
        for (int frame = 0; frame < 60 && scene() != next; ++frame) game.step();
        ASSERT_EQ(scene(), next);
        game.step(2);
    }
    LevelOutcome playWithTheBot()
    {
        AutoPlayer bot(*game.world, game.input(), game.ui());
        for (int frame = 0; frame < 60 * 120 && !bot.outcome().finished; ++frame) {
            bot.beforeFrame();
            game.step();
        }
        return bot.outcome();
    }
};

TEST_F(WholeGameTest, FromLaunchThroughTheMapTheFirstLevelIsWonAndNextOpensTheSecondWhichTheMapThenOffers)
{
    ASSERT_EQ(game.scenes->buildList().front(), "Launch");
    open("Launch");
    game.stepSeconds(game.component<LaunchController>("Launch").LoadTimer);
    arriveAt("MainMenu");
    const int fullPool = energy();
    ASSERT_GE(fullPool, 2);

    press("Canvas/Play");
    arriveAt("Levels-Chapter-Main");
    press("Canvas/Chapters/Chapter01");
    arriveAt("Levels-Chapter-01");
    ASSERT_TRUE(game.shown("Levels/Level001/Player"));
    game.tap(onScreen("Levels/Level001"));
    arriveAt("Level001");
    EXPECT_EQ(energy(), fullPool - 1) << "the level start is paid";

    const LevelOutcome outcome = playWithTheBot();
    ASSERT_TRUE(outcome.won);
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted"));
    EXPECT_EQ(game.read("Level1"), outcome.stars);
    EXPECT_EQ(game.read("CompletedNumberOfLevels"), 1);

    game.stepSeconds(1.0f); // the panel pops in before its buttons sit where they are drawn
    press("Canvas/LevelCompleted/Panel/NextLevelButton");
    EXPECT_EQ(energy(), fullPool - 2) << "the next level is paid at the press";
    arriveAt("Level002");
    EXPECT_EQ(game.component<GameManager>("GameManager").numberOfLevel, 2);

    // Back out through the pause screen and the menus: the map now offers level 2.
    press("Canvas/TopBar/PauseButton");
    game.step();
    press("Canvas/PausePanel/Panel/MenuButton");
    arriveAt("MainMenu");
    press("Canvas/Play");
    arriveAt("Levels-Chapter-Main");
    press("Canvas/Chapters/Chapter01");
    arriveAt("Levels-Chapter-01");
    EXPECT_FALSE(game.shown("Levels/Level001/Player"));
    EXPECT_TRUE(game.shown("Levels/Level001/Stars/Star1"));
    EXPECT_TRUE(game.shown("Levels/Level002/Player"));
    EXPECT_FALSE(game.shown("Levels/Level002/Lock"));
    EXPECT_TRUE(game.shown("Levels/Level003/Lock"));
    EXPECT_EQ(energy(), fullPool - 2) << "leaving a level and moving between menus is free";
    EXPECT_EQ(game.read("CompletedNumberOfLevels"), 1);
}

} // namespace
} // namespace cd::test
