/*
 * Runs the game's score reporter against a real leaderboard server and checks the game's log, the
 * account file and the server's own table. A test points the game at a server, loads a menu scene
 * whose controller signs in, and then reports. Requests run on a worker while their completions
 * wait for a frame, which is why the helpers wait for the worker before they step. The account
 * file lies in the harness's folder and outlives a restart, so a new service over the same folder
 * is the same player.
 */
#include "services/GameCenterController.h"

#include "platform/packages/leaderboard/LeaderboardProviders.h"
#include "platform/packages/leaderboard/LeaderboardService.h"
#include "platform/packages/leaderboard/NetworkLeaderboard.h"
#include "support/GameHarness.h"
#include "support/LeaderboardServerFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace cd::test {
namespace {

// Matches a whole line, not a part of one, so "Received 1 scores" is not found in a longer text.
bool logged(const GameHarness& game, const std::string& line)
{
    const auto lines = game.log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game on the network board: the real reporter, a real server over loopback, a real Redis.
class NetworkReportTest : public ::testing::Test {
protected:
    // Call it before `start()`, and again after a restart: it replaces the service the harness
    // holds. The account folder stays the same whatever the address.
    void useServerAt(const std::string& url)
    {
        game.leaderboard = std::make_unique<LeaderboardService>(*game.world, std::make_unique<NetworkLeaderboard>(url, game.folder.path()),
                                                                LeaderboardService::Threading::worker);
    }
    void start()
    {
        game.addScene("Menu", R"({"objects": [{"template": "GameCenter"}]})");
        ASSERT_EQ(game.load("Menu"), "");
        game.step();
        settle();
    }
    // Lets the worker finish, then delivers its completions on this (the main) thread.
    void settle()
    {
        game.leaderboard->waitUntilIdle();
        game.step();
    }
    // Needs the scene from `start()`, where the controller lives. On return the outcome is already
    // in the log.
    void report()
    {
        game.component<GameCenterController>("GameCenter").ReportScore();
        settle();
    }
    // Asks the server directly with a client of its own, so the answer does not depend on what the
    // game believes it sent. With no reply the expectation fails and an empty array comes back, so
    // the caller's size check fails too instead of parsing nothing.
    nlohmann::json top(const RunningLeaderboard& server)
    {
        httplib::Client client(server.url());
        auto res = client.Get("/api/boards/copperdrake_leaderboard/top");
        EXPECT_TRUE(res && res->status == 200);
        return res ? nlohmann::json::parse(res->body)["entries"] : nlohmann::json::array();
    }

    // Declared before the game, so it is still running when the game is torn down.
    RedisServer redis;
    GameHarness game;
};

TEST_F(NetworkReportTest, TheGameSignsUpOnceKeepsItsTokenPrivateAndReportsItsTotal)
{
    RunningLeaderboard server(redis.port());
    useServerAt(server.url());
    game.write("Level1", 3);
    game.write("Level2", 2);
    game.write("Level3", 1);
    start();
    EXPECT_TRUE(logged(game, "Authentication successful"));
    EXPECT_TRUE(logged(game, "Received 0 scores"));
    report();
    EXPECT_TRUE(logged(game, "Reported score successfully"));

    const nlohmann::json rows = top(server);
    ASSERT_EQ(rows.size(), 1u);
    // 3 + 2 + 1 from the three levels written above.
    EXPECT_EQ(rows[0]["score"], 6);
    EXPECT_EQ(rows[0]["id"], game.leaderboard->localUser().userId);

    const auto account = game.folder.path() / NetworkLeaderboard::fileName;
    struct stat info {};
    ASSERT_EQ(::stat(account.c_str(), &info), 0);
    // Read and write for the owner and nothing for group or others, as the file holds the token.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string text = fileText(account);
    // "token=" is six characters long, and the 64 after it are the token that no log line may
    // contain.
    const std::string token = text.substr(text.find("token=") + 6, 64);
    for (const std::string& line : game.log.lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;

    // A restarted game signs in with the kept account instead of signing up again.
    const std::string id = game.leaderboard->localUser().userId;
    game.restartGame();
    useServerAt(server.url());
    start();
    EXPECT_EQ(game.leaderboard->localUser().userId, id);
    // The one score is the entry reported before the restart. The first run logged 0, so this line
    // can come from the second run alone.
    EXPECT_TRUE(logged(game, "Received 1 scores"));
}

TEST_F(NetworkReportTest, AReportWhileTheServerIsDownFailsAndTheNextCarriesTheFreshTotal)
{
    // The port is chosen before anything listens on it. The server is started on the same number
    // later, so the game's service reaches it without being built again.
    const int port = freeLoopbackPort();
    useServerAt("http://127.0.0.1:" + std::to_string(port));
    game.write("Level1", 2);
    start();
    EXPECT_TRUE(logged(game, "Authentication failed"));
    report();
    EXPECT_EQ(game.log.lines().back(), "Failed to report score");

    RunningLeaderboard server(redis.port(), {}, port);
    game.write("Level2", 3);
    game.log.clear();
    report();
    // The total is worked out afresh as 2 + 3 = 5, and the failed report of 2 is not sent after
    // it. The log holds no new sign-in line, though signing in had failed at the start.
    EXPECT_EQ(game.log.lines(), (std::vector<std::string>{"Reporting score 5 on leaderboard copperdrake_leaderboard", "Reported score successfully"}));
    const nlohmann::json rows = top(server);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["score"], 5);
}

TEST_F(NetworkReportTest, CompletionsArriveOnlyWhenTheGameStepsItsFrame)
{
    RunningLeaderboard server(redis.port());
    useServerAt(server.url());
    // These are the steps of `start()` without its last frame, so the test can look between the
    // worker's finish and the delivery.
    game.addScene("Menu", R"({"objects": [{"template": "GameCenter"}]})");
    ASSERT_EQ(game.load("Menu"), "");
    game.step();
    game.leaderboard->waitUntilIdle();
    EXPECT_FALSE(logged(game, "Authentication successful")) << "no report before the next frame";
    game.step();
    EXPECT_TRUE(logged(game, "Authentication successful"));
}

TEST(LeaderboardUrl, OnlyAPlainHttpHostAndPortIsAccepted)
{
    // A closing slash and a missing port are both accepted. A path, a space, a six-digit port,
    // another scheme or no scheme is refused.
    for (const char* good : {"http://127.0.0.1:8080", "http://localhost", "http://scores.example:80/"}) EXPECT_TRUE(validLeaderboardUrl(good)) << good;
    for (const char* bad : {"", "127.0.0.1:8080", "https://x", "http://host:8080/path", "http://ho st", "http://host:123456", "ftp://host"})
        EXPECT_FALSE(validLeaderboardUrl(bad)) << bad;
}

} // namespace
} // namespace cd::test
