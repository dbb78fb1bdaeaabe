/*
 * Opens the main menu's leaderboard panel by its button and reads the rows and lines a player
 * would see. The harness's own board stands for offline play, while the other tests put a network
 * board in its place, once with a running server and once with an address where none answers. The
 * board has to be swapped before `openPanel()`, because the panel asks for its scores when it
 * opens. Answers are fetched first and shown on a later frame, so each opening is followed by a
 * wait and a step.
 */
#include "services/LeaderboardScreen.h"
#include "shell/Popup.h"

#include "platform/packages/leaderboard/LeaderboardService.h"
#include "platform/packages/leaderboard/NetworkLeaderboard.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"
#include "support/LeaderboardServerFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The main menu's leaderboard panel, opened with its button as a player would.
class LeaderboardScreenTest : public ::testing::Test {
protected:
    // Waiting comes before the second step: the worker has to finish first, and the step then
    // delivers its answers to the panel. A failed assertion in here leaves this helper but not the
    // test that called it.
    void openPanel()
    {
        ASSERT_EQ(game.load("MainMenu"), "");
        game.step();
        game.tap(game.canvasPoint(game.ui().rectOf(game.object("Canvas/MetaButtons/LeaderboardButton")).center()));
        game.leaderboard->waitUntilIdle();
        game.step();
        ASSERT_TRUE(game.shown("Canvas/Leaderboard"));
    }
    std::string label(const std::string& path) const { return game.component<Text>("Canvas/Leaderboard/Panel/" + path).text; }
    bool shown(const std::string& path) const { return game.shown("Canvas/Leaderboard/Panel/" + path); }
    // "rank name stars" of each row shown in `list`.
    std::vector<std::string> rows(const std::string& list) const
    {
        // Rows are numbered from 1 and reading stops at the first hidden one, so the length of the
        // result is the number of rows in use. The child count is tested first, which keeps
        // `shown` from being asked about a row past the end.
        std::vector<std::string> shownRows;
        const GameObject& rowList = game.object("Canvas/Leaderboard/Panel/" + list);
        for (std::size_t i = 1; i <= rowList.childCount() && shown(list + "/Row" + std::to_string(i)); ++i) {
            const std::string row = list + "/Row" + std::to_string(i) + "/";
            shownRows.push_back(label(row + "Rank") + " " + label(row + "Name") + " " + label(row + "Stars") +
                                (shown(row + "Highlight") ? " (you)" : ""));
        }
        return shownRows;
    }

    GameHarness game;
};

TEST_F(LeaderboardScreenTest, OfflineThePanelShowsThePlayersOwnBestAndSaysItIsOffline)
{
    openPanel();
    EXPECT_EQ(rows("Top"), std::vector<std::string>{});
    EXPECT_EQ(label("RankLine"), "No stars yet: win a level to join the board");
    EXPECT_TRUE(shown("Status"));
    EXPECT_EQ(label("Status"), "Offline: only your own best, kept on this device");

    game.leaderboard->reportScore(17, "copperdrake_leaderboard", nullptr);
    // The panel is closed and opened again so that it asks anew; the score was reported while it
    // was already open.
    game.component<Popup>("Canvas").ClosePopup(&game.object("Canvas/Leaderboard"));
    game.step();
    game.component<Popup>("Canvas").OpenPopup(&game.object("Canvas/Leaderboard"));
    game.step();
    const auto top = rows("Top");
    ASSERT_EQ(top.size(), 1u);
    // The middle of the name is made up for the player, so just its start and the end of the row
    // are compared.
    EXPECT_TRUE(top[0].starts_with("1 Player-") && top[0].ends_with(" 17 (you)")) << top[0];
    EXPECT_EQ(label("RankLine"), "Your rank: #1");
    EXPECT_FALSE(shown("Around"));
}

TEST_F(LeaderboardScreenTest, OnlineItShowsTheTopTenAndThePlayersJustAboveAndBelow)
{
    // The server is given the port of this Redis, so Redis is started first and, as locals go in
    // reverse order, stopped last.
    RedisServer redis;
    RunningLeaderboard server(redis.port());
    httplib::Client client(server.url());
    // Signs a player up and posts the score with the token that the sign-up returned, which makes
    // each entry belong to its own account.
    auto add = [&](const std::string& name, int score) {
        auto made = nlohmann::json::parse(client.Post("/api/players", nlohmann::json{{"name", name}}.dump(), "application/json")->body);
        client.Post("/api/boards/copperdrake_leaderboard/scores", {{"Authorization", "Bearer " + made["token"].get<std::string>()}},
                    nlohmann::json{{"player", made["id"]}, {"score", score}}.dump(), "application/json");
    };
    for (int i = 0; i < 14; ++i) add("P" + std::to_string(i), 200 - 10 * i); // P0 200 ... P13 70
    game.leaderboard = std::make_unique<LeaderboardService>(*game.world, std::make_unique<NetworkLeaderboard>(server.url(), game.folder.path()),
                                                            LeaderboardService::Threading::worker);
    game.leaderboard->reportScore(85, "copperdrake_leaderboard", nullptr); // between P11 (90) and P12 (80): rank 13

    openPanel();
    const auto top = rows("Top");
    // Fifteen players are on the board, fourteen added here and the game's own. The tenth is P9
    // with 200 - 90 = 110.
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top.front(), "1 P0 200");
    EXPECT_EQ(top.back(), "10 P9 110");
    EXPECT_FALSE(shown("Status"));
    EXPECT_EQ(label("RankLine"), "Your rank: #13");
    ASSERT_TRUE(shown("Around"));
    const auto around = rows("Around/Rows");
    // Two neighbours on each side of the player: 100 and 90 above, 85 in the middle at index 2,
    // then 80 and 70 below, which are ranks 11 to 15.
    ASSERT_EQ(around.size(), 5u);
    EXPECT_EQ(around[0], "11 P10 100");
    EXPECT_EQ(around[2].substr(0, 3), "13 ");
    EXPECT_TRUE(around[2].ends_with(" 85 (you)")) << around[2];
    EXPECT_EQ(around[4], "15 P13 70");
}

TEST_F(LeaderboardScreenTest, AnUnreachableServerGetsAClearLineAndNoRows)
{
    // The port was free when asked for and no server is started on it, so the connection fails on
    // this machine without leaving it.
    game.leaderboard = std::make_unique<LeaderboardService>(
        *game.world, std::make_unique<NetworkLeaderboard>("http://127.0.0.1:" + std::to_string(freeLoopbackPort()), game.folder.path()),
        LeaderboardService::Threading::worker);
    openPanel();
    EXPECT_EQ(label("Status"), "The leaderboard cannot be reached right now");
    EXPECT_EQ(rows("Top"), std::vector<std::string>{});
    EXPECT_FALSE(shown("Around"));
}

} // namespace
} // namespace cd::test
