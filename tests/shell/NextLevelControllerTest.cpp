/*
 * Opens the level-completed screen under different scene names and presses its two buttons, since
 * the next level is worked out from the name of the active scene. finishLevel sets up each case;
 * where two presses follow each other they compete for one pending scene change, and the frames
 * stepped afterwards show which one won. The controller's butonPressed flag tells an accepted
 * press from a refused one.
 */
#include "NavigationFixture.h"

#include "shell/NextLevelController.h"

namespace cd::test {
namespace {

const std::string completedScreen =
    R"({"name": "LevelCompleted", "components": [{"type": "NextLevelController", "anim": "Transition", "notEnoughEnergy": "NotEnoughEnergy"}]})";

class NextLevelTest : public NavigationTest {
protected:
    void finishLevel(const std::string& level)
    {
        // The finished level is added after the landing scenes, so for "Level100" the completed
        // screen replaces the bare landing scene of that name.
        addLandingScenes({"Level002", "Level010", "Level100", "Levels-Chapter-Main"});
        loadScene(level, navigationScene(completedScreen));
    }
    NextLevelController& controller() { return game.component<NextLevelController>("LevelCompleted"); }
};

TEST_F(NextLevelTest, TheNextLevelIsTheNumberAfterTheFirstFiveCharactersPlusOnePaddedAgain)
{
    const struct {
        const char* finished;
        const char* next;
    } cases[] = {{"Level001", "Level002"}, {"Level009", "Level010"}, {"Level099", "Level100"}};
    for (const auto& c : cases) {
        finishLevel(c.finished);
        // The stored energy carries over between the cases, so the price is measured against the
        // amount just before the press. For "Level099" the digits "099" give 99, plus one is 100,
        // and the scene is "Level100".
        const int before = energy();
        press("LevelCompleted", "NextLevel");
        EXPECT_EQ(energy(), before - 1) << c.finished << ": paid at the press";
        EXPECT_TRUE(transitionFired()) << c.finished;
        game.step(23);
        EXPECT_EQ(scene(), c.finished) << "still in the transition";
        game.step(2);
        EXPECT_EQ(scene(), c.next);
    }
}

TEST_F(NextLevelTest, WithNoEnergyTheNextLevelShowsThePanelButTheChapterOverviewStillOpensForFree)
{
    finishLevel("Level009");
    setEnergy(0);
    press("LevelCompleted", "NextLevel");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(transitionFired());
    // The refused press must leave the flag clear, as the ChapterScreen press below still has to
    // be accepted.
    EXPECT_FALSE(controller().butonPressed);

    press("LevelCompleted", "ChapterScreen");
    EXPECT_TRUE(controller().butonPressed);
    EXPECT_EQ(clicks(), 1);
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Levels-Chapter-Main");
    EXPECT_EQ(energy(), 0);
}

TEST_F(NextLevelTest, ASecondNextLevelPressDuringTheTransitionShowsThePanelAndPaysNothing)
{
    finishLevel("Level009");
    press("LevelCompleted", "NextLevel");
    game.step();
    press("LevelCompleted", "NextLevel");
    EXPECT_EQ(energy(), 4);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(panelShown());
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Level010");
}

TEST_F(NextLevelTest, APaidNextLevelIsNotTradedForTheChapterOverview)
{
    finishLevel("Level009");
    press("LevelCompleted", "NextLevel");
    game.step();
    press("LevelCompleted", "ChapterScreen");
    EXPECT_EQ(clicks(), 1);
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Level010");
    EXPECT_EQ(energy(), 4);
}

TEST_F(NextLevelTest, AfterTheChapterOverviewWasChosenTheNextLevelShowsThePanelAndPaysNothing)
{
    finishLevel("Level009");
    press("LevelCompleted", "ChapterScreen");
    // Pressed with no frame stepped in between, so the chapter choice must take hold at the press
    // itself.
    press("LevelCompleted", "NextLevel");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(energy(), 5);
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Levels-Chapter-Main");
}

TEST_F(NextLevelTest, AfterTheLastLevelNextOpensTheChapterOverviewForFreeWithOrWithoutEnergy)
{
    // 5 has to come before 0, since setEnergy can only lower the pool; the first round is free and
    // so still leaves 5 units.
    for (const int units : {5, 0}) {
        finishLevel("Level100"); // no Level101 in the content
        setEnergy(units);
        press("LevelCompleted", "NextLevel");
        EXPECT_FALSE(panelShown()) << units;
        EXPECT_TRUE(transitionFired()) << units;
        game.stepSeconds(0.5f);
        EXPECT_EQ(scene(), "Levels-Chapter-Main") << units;
        EXPECT_EQ(energy(), units);
    }
}

TEST_F(NextLevelTest, OutsideALevelSceneThereIsNoNextLevelAndNothingIsPaid)
{
    finishLevel("Bonus");
    press("LevelCompleted", "NextLevel");
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Bonus");
    EXPECT_EQ(energy(), 5);
    EXPECT_FALSE(controller().butonPressed);
    EXPECT_TRUE(game.log.contains("scene \"Bonus\" is not a level scene"));
}

} // namespace
} // namespace cd::test
