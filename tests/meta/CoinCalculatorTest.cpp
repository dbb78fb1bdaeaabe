/*
 * Runs levels in a GameHarness and checks that the end-of-level tally adds the level's coins to
 * the stored balance and counts them up on screen. Banking and counting are separate: the sum is
 * stored in the first frame after the panel appears, while the label climbs over later frames. The
 * balance is written before the scene loads, and the collected amount is set on GameManager before
 * the panel is activated. Results are read from the stored "Coins" value and from the label's
 * text.
 */
#include "meta/CoinCalculator.h"

#include "core/GameManager.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace cd::test {
namespace {

// With animationSpeed 0.05 and 0.02 s fixed steps, a step takes 3 frames gathering time
// (0.02, 0.04, 0.06) and one frame counting: the count moves on every 4th frame.
constexpr int framesPerCount = 4;

// A level whose level-completed panel, with the tally, is hidden until the level is won.
class CoinCalculatorTest : public ::testing::Test {
protected:
    // Call this before showEndScreen(), because the collected amount must be in place when the
    // tally starts. The ten steps run with the panel still hidden. The return type must be void,
    // since gtest's ASSERT macros return from the function that holds them.
    void playLevel(int balance, int collected)
    {
        game.write("Coins", balance);
        game.addScene("Level001", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "LevelCompleted", "active": false, "children": [
                {"name": "CoinCount", "components": [{"type": "Text", "text": "-"},
                    {"type": "CoinCalculator", "animationSpeed": 0.05, "coins": "LevelCompleted/CoinCount"}]}]}]})");
        game.addScene("Levels-Chapter-Main", R"({"objects": []})");
        ASSERT_EQ(game.load("Level001"), "");
        game.step(10);
        game.component<GameManager>("GameManager").coinCollectedOnThisLevel = collected;
    }
    void showEndScreen(bool shown = true) { game.object("LevelCompleted").setActive(shown); }
    std::string shownCount() const { return game.component<Text>("LevelCompleted/CoinCount").text; }

    GameHarness game;
};

TEST_F(CoinCalculatorTest, BanksTheLevelsCoinsAtOnceThenCountsThemUpOneStepAtATime)
{
    for (float frame : {1.0f / 60.0f, 0.1f}) { // the count follows fixed steps, not frame time
        SCOPED_TRACE(frame);
        // playLevel() writes 120 again after the restart, so the second pass also expects 127 and
        // not 134.
        game.restartGame();
        playLevel(120, 7);
        showEndScreen();
        game.step(1, frame);
        EXPECT_EQ(game.read("Coins"), 127);
        EXPECT_EQ(shownCount(), "-");
        // One frame has already run here. For count 1, frames 2 and 3 still show "-", frame 4
        // shows "+1" and frame 5 is the extra one; for count 2, frames 6 and 7 keep "+1" and frame
        // 8 shows "+2". The seventh change therefore falls on frame 28.
        for (int count = 1; count <= 7; ++count) {
            game.step(framesPerCount - 2, frame);
            EXPECT_EQ(shownCount(), count == 1 ? "-" : "+" + std::to_string(count - 1));
            game.step(1, frame);
            EXPECT_EQ(shownCount(), "+" + std::to_string(count));
            game.step(1, frame); // the next frame of this count (and of the first: the start frame)
        }
        // Forty frames are time for ten more counts, so a tally that ran past the collected amount
        // would show here.
        game.step(40, frame);
        EXPECT_EQ(shownCount(), "+7");
        EXPECT_EQ(game.read("Coins"), 127);
    }
}

TEST_F(CoinCalculatorTest, NoCoinsCollectedShowsZeroAfterTheFirstStep)
{
    playLevel(120, 0);
    showEndScreen();
    // Three frames leave the authored "-" in place and the fourth writes the total. Zero is shown
    // without the plus sign that other counts carry.
    game.step(framesPerCount - 1);
    EXPECT_EQ(shownCount(), "-");
    game.step();
    EXPECT_EQ(shownCount(), "0");
    game.step(20);
    EXPECT_EQ(shownCount(), "0");
    EXPECT_EQ(game.read("Coins"), 120);
}

TEST_F(CoinCalculatorTest, LeavingDuringTheCountKeepsTheWholeSum)
{
    playLevel(120, 7);
    showEndScreen();
    // Eight frames give two counts, at frames 4 and 8, so five of the seven coins are still
    // uncounted when the scene changes. The full 127 is read after a restart, which shows that the
    // balance does not depend on the count finishing.
    game.step(2 * framesPerCount);
    EXPECT_EQ(shownCount(), "+2");
    ASSERT_EQ(game.load("Levels-Chapter-Main"), "");
    game.restartGame();
    EXPECT_EQ(game.read("Coins"), 127);
}

TEST_F(CoinCalculatorTest, ShowingTheEndScreenAgainDoesNotBankTwice)
{
    playLevel(120, 7);
    showEndScreen();
    game.step(3);
    // Hiding and showing the panel activates the tally a second time. Banking on each activation
    // would give 134.
    showEndScreen(false);
    game.step(3);
    showEndScreen();
    game.step(3);
    EXPECT_EQ(game.read("Coins"), 127);
}

TEST_F(CoinCalculatorTest, ABalanceNearTheTopStopsAtTheLargestValueInsteadOfTurningNegative)
{
    const int top = std::numeric_limits<int>::max();
    // Adding 7 to top - 2 passes the int range by 5, and signed overflow is undefined in C++. The
    // sum has to be limited before it is stored.
    playLevel(top - 2, 7);
    showEndScreen();
    game.step();
    EXPECT_EQ(game.read("Coins"), top);
}

TEST(CoinCalculator, TheTopBarShowsTheNewBalanceOnceTheTallyBanked)
{
    // The second row tells two orders apart: raising -50 to 0 before adding gives 7, while adding
    // first would give -43.
    const struct {
        int stored, collected;
        const char* before;
        const char* after;
    } cases[] = {{120, 7, "120", "127"}, {-50, 7, "0", "7"}}; // a balance below 0 reads as 0
    for (const auto& c : cases) {
        GameHarness game;
        game.write("Coins", c.stored);
        game.addScene("Level001", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "CoinController", "coinText": "TopBar"}]},
            {"name": "TopBar", "components": [{"type": "Text"}]},
            {"name": "LevelCompleted", "active": false, "children": [
                {"name": "CoinCount", "components": [{"type": "Text"}, {"type": "CoinCalculator", "coins": "LevelCompleted/CoinCount"}]}]}]})");
        ASSERT_EQ(game.load("Level001"), "");
        game.step(10);
        EXPECT_EQ(game.component<Text>("TopBar").text, c.before);
        game.component<GameManager>("GameManager").coinCollectedOnThisLevel = c.collected;
        game.object("LevelCompleted").setActive(true);
        // A single step has to cover both the banking and the refresh of the top bar, as the two
        // are compared right after it.
        game.step();
        EXPECT_EQ(game.read("Coins"), std::stoi(c.after));
        EXPECT_EQ(game.component<Text>("TopBar").text, c.after);
    }
}

TEST(CoinCalculator, ATallyWithoutALevelManagerIsLoggedAndBanksNothing)
{
    GameHarness game;
    game.write("Coins", 5);
    // The tally is active from the start here, so it runs as soon as the scene does, without a
    // panel being shown.
    game.addScene("Level001", R"({"objects": [{"name": "Tally", "components": [{"type": "Text"},
        {"type": "CoinCalculator", "animationSpeed": 0.05, "coins": "Tally"}]}]})");
    ASSERT_EQ(game.load("Level001"), "");
    game.step(10);
    EXPECT_TRUE(game.log.contains("CoinCalculator on \"Tally\": no active object \"GameManager\" in the scene"));
    EXPECT_EQ(game.read("Coins"), 5);
}

} // namespace
} // namespace cd::test
