/*
 * Runs the score reporter inside a game harness and checks the totals it sends, its sign-in and
 * how it survives scene changes and restarts. Tests write stored stars, load a scene holding the
 * reporter, and step the game so that the leaderboard service can deliver its results. What
 * happened is read mostly from the log, which is why many tests clear it just before the action
 * they examine.
 */
#include "services/GameCenterController.h"

#include "platform/packages/leaderboard/LeaderboardService.h"
#include "platform/packages/leaderboard/OfflineLeaderboard.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

namespace cd::test {
namespace {

// The smallest scene that brings the reporter in: its template and one plain object beside it.
const std::string reporterScene = R"({"objects": [{"template": "GameCenter"}, {"name": "Own"}]})";

// Matches a whole log line, not a part of one.
bool logged(const GameHarness& game, const std::string& line)
{
    const auto lines = game.log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class GameCenterTest : public ::testing::Test {
protected:
    // Stored values and a replaced leaderboard service must be in place before this call, because
    // the reporter signs in and loads its board during these steps.
    void start()
    {
        game.addScene("Menu", reporterScene);
        ASSERT_EQ(game.load("Menu"), "");
        game.step(2); // start, then the service's completions
    }
    // Looked up by name on each call, so it also finds the reporter created after a restart.
    GameCenterController& reporter() const { return game.component<GameCenterController>("GameCenter"); }
    void report()
    {
        reporter().ReportScore();
        // The outcome of the report is logged once the game has stepped.
        game.step();
    }

    GameHarness game;
};

TEST_F(GameCenterTest, TheTotalIsTheSumOfTheStoredBestStarsOfLevelKeysZeroToHundred)
{
    struct Case {
        const char* name;
        std::map<std::string, int> stored;
        int total;
    };
    // A full game: 100 levels with 3 stars make 300, which is also the highest score the server
    // tests accept.
    std::map<std::string, int> allThree;
    for (int n = 1; n <= 100; ++n) allThree["Level" + std::to_string(n)] = 3;
    // In the third case Level0 and Level100 give 1 + 3 = 4 and Level101 is ignored. In the last,
    // two values of INT32_MAX add up to more than an int can hold, and the total stops at
    // INT32_MAX.
    const Case cases[] = {
        {"fresh install", {}, 0},
        {"three levels won with 3, 2 and 1 stars", {{"Level1", 3}, {"Level2", 2}, {"Level3", 1}}, 6},
        {"the first and last keys count, the one past them does not", {{"Level0", 1}, {"Level100", 3}, {"Level101", 3}}, 4},
        {"every level with three stars", allThree, 300},
        {"a damaged store whose values would overflow", {{"Level1", INT32_MAX}, {"Level2", INT32_MAX}}, INT32_MAX},
    };
    for (const Case& c : cases) {
        // A new harness for each case, so stars stored for one do not count in the next.
        GameHarness fresh;
        for (const auto& [key, value] : c.stored) fresh.write(key, value);
        fresh.addScene("Menu", reporterScene);
        ASSERT_EQ(fresh.load("Menu"), "");
        fresh.step(2);
        // Drops the sign-in lines, so the comparison below can demand exactly the two lines of the
        // report.
        fresh.log.clear();
        fresh.component<GameCenterController>("GameCenter").ReportScore();
        fresh.step();
        EXPECT_EQ(fresh.component<GameCenterController>("GameCenter").totalStarsPlayerCollected, c.total) << c.name;
        EXPECT_EQ(fresh.log.lines(), (std::vector<std::string>{"Reporting score " + std::to_string(c.total) + " on leaderboard copperdrake_leaderboard",
                                                                "Reported score successfully"}))
            << c.name;
    }
}

TEST_F(GameCenterTest, AtItsFirstRunItSignsInAndLoadsTheBoardLoggingWhatItLearns)
{
    start();
    const auto lines = game.log.lines();
    // The later checks index into these lines, so a different number of them ends the test here.
    // Their order matters too: sign-in, then the user, then the scores.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Authentication successful");
    const LeaderboardUser& user = game.leaderboard->localUser();
    EXPECT_FALSE(user.userId.empty());
    EXPECT_EQ(lines[1], "Username: " + user.userName + "\nUser ID: " + user.userId + "\nIsUnderage: False");
    EXPECT_EQ(lines[2], "Received 0 scores");
    ASSERT_TRUE(reporter().leaderboard);
    EXPECT_EQ(reporter().leaderboard->id(), "copperdrake_leaderboard");
}

TEST_F(GameCenterTest, TheOfflinePlayerAndItsBestOutliveARestartAndALowerReportNeverLowersIt)
{
    game.write("Level1", 3);
    game.write("Level2", 2);
    start();
    // Copied as a string, so it can still be compared after the restart.
    const std::string firstId = game.leaderboard->localUser().userId;
    report();
    // The second report is 3 + 0 = 3, against a best of 3 + 2 = 5.
    game.write("Level2", 0); // a store that lost a level: the board keeps the best it had
    report();

    game.restartGame();
    game.log.clear();
    start();
    EXPECT_EQ(game.leaderboard->localUser().userId, firstId);
    // Two reports by the same player leave a single entry, read back after the restart with the
    // value 5.
    ASSERT_EQ(reporter().leaderboard->scores().size(), 1u);
    const LeaderboardEntry& own = reporter().leaderboard->scores().front();
    EXPECT_EQ(own.value, 5);
    EXPECT_TRUE(logged(game, "Received 1 scores"));
    EXPECT_TRUE(logged(game, own.formatted()));
}

TEST_F(GameCenterTest, AWonLevelsPanelAndTheChapterOverviewEachReportAFreshTotal)
{
    game.write("Level1", 3);
    start();
    // Level 1 replayed and won with two stars: the level keeps its three.
    game.addScene("Level001", R"({"include": "LevelDemo", "objects": [
        {"name": "EnemyLeft", "active": false}, {"name": "EnemyMiddle", "active": false}, {"name": "EnemyRight", "active": false},
        {"name": "GameManager", "components": [{"type": "GameManager", "twoStars": 5, "threeStars": 8}]}]})");
    game.log.clear();
    ASSERT_EQ(game.load("Level001"), "");
    game.step(3);
    ASSERT_TRUE(game.shown("Canvas/LevelCompleted"));
    // The replay earns two stars, but the stored three stay, so the total reported is 3 and not 2.
    EXPECT_EQ(game.read("Level1"), 3);
    EXPECT_EQ(game.complaints(), (std::vector<std::string>{"Reporting score 3 on leaderboard copperdrake_leaderboard", "Reported score successfully"}));

    // Changed between scenes: the chapter overview must add the stars up again, giving 3 + 2 = 5,
    // and not repeat the earlier 3.
    game.write("Level2", 2);
    game.log.clear();
    ASSERT_EQ(game.load("Levels-Chapter-Main"), "");
    game.step(2);
    EXPECT_TRUE(logged(game, "Reporting score 5 on leaderboard copperdrake_leaderboard"));
}

TEST_F(GameCenterTest, ACopyInALaterSceneRemovesItselfAndTheKeptControllerKeepsItsBoard)
{
    start();
    // Both addresses are taken before the second scene loads, so the checks below can tell the
    // same controller and board from equal-looking new ones.
    GameCenterController* kept = &reporter();
    const Leaderboard* board = kept->leaderboard.get();
    game.log.clear();
    game.addScene("Other", reporterScene);
    ASSERT_EQ(game.load("Other"), "");
    game.step(2);
    // Counts the roots by name, since a lookup by name alone would not reveal a second copy.
    int reporters = 0;
    for (std::size_t i = 0; i < game.world->rootCount(); ++i)
        if (game.world->root(i).name() == "GameCenter") ++reporters;
    EXPECT_EQ(reporters, 1);
    EXPECT_EQ(&reporter(), kept);
    EXPECT_EQ(GameCenterController::instance(*game.world), kept);
    EXPECT_EQ(kept->leaderboard.get(), board);
    // The message is built only when the expectation fails, and then there is a first line to
    // show.
    EXPECT_TRUE(game.log.lines().empty()) << game.log.lines().front(); // no second sign-in
}

TEST_F(GameCenterTest, ABoardThatCannotKeepItsPlayerFailsTheSignInAndEveryReport)
{
    // The offline board's folder does not exist, so its player cannot be written.
    game.leaderboard = std::make_unique<LeaderboardService>(*game.world, std::make_unique<OfflineLeaderboard>(game.folder.path() / "missing"),
                                                            LeaderboardService::Threading::inline_);
    start();
    // After the failed sign-in the board is still loaded, and it comes back with no scores.
    EXPECT_TRUE(logged(game, "Authentication failed"));
    EXPECT_TRUE(logged(game, "Received 0 scores"));
    game.log.clear();
    report();
    // No stars are stored, so the total is 0. The attempt is still logged before its failure.
    EXPECT_EQ(game.complaints(), (std::vector<std::string>{"Reporting score 0 on leaderboard copperdrake_leaderboard", "Failed to report score"}));
}

TEST_F(GameCenterTest, WithoutALeaderboardServiceTheRunSaysSoAndReportsFail)
{
    // Removed before the scene loads, so the reporter finds no service from its first run on.
    game.leaderboard.reset();
    start();
    EXPECT_TRUE(game.log.contains("leaderboard service"));
    game.log.clear();
    report();
    EXPECT_EQ(game.log.lines().back(), "Failed to report score");
}

} // namespace
} // namespace cd::test
