/*
 * Drives a real leaderboard server over HTTP against a real Redis and checks what players, boards
 * and the page give back. One Redis process serves a whole test suite, while each test wipes it
 * and then starts its own server and client, so no score or player carries over. Most tests sign
 * players up, report with the token they were given, and read the board back through the top or
 * around paths. Tests that need other conditions start a second server, a Redis of their own or
 * stricter settings, and the last one calls the rate limiter directly with made-up times.
 */
#include "support/LeaderboardServerFixture.h"

#include <hiredis/hiredis.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace cd::test {
namespace {

using nlohmann::json;

// The path that takes reports; the reading paths are spelled out in the tests.
const std::string scores = "/api/boards/copperdrake_leaderboard/scores";

// What a sign-up hands out. A report needs both: the id goes in the body and the token in the
// Authorization header, and they must belong together.
struct Player {
    std::string id, token;
};

// The static Redis pointer is shared with the derived fixture. Suites run one after another, so
// each sets it up and tears it down before the next uses it.
class LeaderboardServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { redis = new RedisServer(); }
    static void TearDownTestSuite()
    {
        delete redis;
        redis = nullptr;
    }
    void SetUp() override
    {
        // Wiped before the server starts, so the server begins on an empty store whatever the
        // previous test left behind.
        flushRedis();
        server = std::make_unique<RunningLeaderboard>(redis->port(), settings());
        client = std::make_unique<httplib::Client>(server->url());
    }
    // SetUp calls this after construction is complete, so a derived fixture's override decides how
    // the server runs.
    virtual cdlb::ServerSettings settings() const
    {
        cdlb::ServerSettings s;
        // High enough that quick runs of requests get no 429; the ranking test alone sends 60
        // posts in a row.
        s.requestsPerSecond = 100000;
        return s;
    }
    static void flushRedis()
    {
        redisContext* c = redisConnect("127.0.0.1", redis->port());
        freeReplyObject(redisCommand(c, "FLUSHALL"));
        redisFree(c);
    }

    // Returns an empty Player when the sign-up fails. The failure is recorded with EXPECT, because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    Player signUp(const std::string& name = "Tester")
    {
        auto res = client->Post("/api/players", json{{"name", name}}.dump(), "application/json");
        EXPECT_TRUE(res && res->status == 201);
        if (!res || res->status != 201) return {};
        json body = json::parse(res->body);
        return {body["id"], body["token"]};
    }
    // Hands back the raw result, so a test can tell no answer at all (a false result) from an
    // answer with an error status.
    httplib::Result report(const Player& p, std::int64_t score)
    {
        return client->Post(scores, {{"Authorization", "Bearer " + p.token}}, json{{"player", p.id}, {"score", score}}.dump(), "application/json");
    }
    // On failure this returns a null JSON value. Indexing that with "entries" gives another null
    // of size 0, so the caller's size check fails instead of an exception ending the test.
    json get(const std::string& path)
    {
        auto res = client->Get(path);
        EXPECT_TRUE(res && res->status == 200) << path << ": " << (res ? res->body : "no answer");
        return res && res->status == 200 ? json::parse(res->body) : json{};
    }

    static RedisServer* redis;
    std::unique_ptr<RunningLeaderboard> server;
    std::unique_ptr<httplib::Client> client;
};

RedisServer* LeaderboardServerTest::redis = nullptr;

// The id and token are checked by length, then Redis is read directly: the hash field for the id
// must hold the SHA-256 of the token, not the token itself.
TEST_F(LeaderboardServerTest, ANewPlayerGetsAnIdAndATokenThatRedisOnlyHoldsAsAHash)
{
    auto res = client->Post("/api/players", R"({"name": "Ada"})", "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 201);
    json body = json::parse(res->body);
    const std::string id = body["id"], token = body["token"];
    EXPECT_EQ(body["name"], "Ada");
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(token.size(), 64u);
    EXPECT_NE(signUp().id, id);

    redisContext* c = redisConnect("127.0.0.1", redis->port());
    auto* stored = static_cast<redisReply*>(redisCommand(c, "HGET cdlb:tokens %s", id.c_str()));
    ASSERT_EQ(stored->type, REDIS_REPLY_STRING);
    EXPECT_EQ(std::string(stored->str, stored->len), cdlb::sha256Hex(token));
    freeReplyObject(stored);
    // Looks beyond the one hash: the serialized value of each key is searched for the plain token.
    // The string is built with its length because a DUMP reply is binary and may contain zero
    // bytes.
    auto* keys = static_cast<redisReply*>(redisCommand(c, "KEYS *"));
    for (std::size_t i = 0; i < keys->elements; ++i) {
        auto* dump = static_cast<redisReply*>(redisCommand(c, "DUMP %s", keys->element[i]->str));
        EXPECT_EQ(std::string(dump->str, dump->len).find(token), std::string::npos) << keys->element[i]->str;
        freeReplyObject(dump);
    }
    freeReplyObject(keys);
    redisFree(c);
}

TEST_F(LeaderboardServerTest, TheBestScoreIsKeptAndALowerReportNeverLowersIt)
{
    const Player p = signUp();
    // Each row is a report and the best expected after it. Reporting 3 after 5 still succeeds with
    // 200 but answers 5, and 12 after 300 answers 300. The rank stays 1 because nobody else is on
    // the board.
    const struct {
        std::int64_t reported, best;
    } steps[] = {{0, 0}, {5, 5}, {3, 5}, {300, 300}, {12, 300}};
    for (const auto& step : steps) {
        auto res = report(p, step.reported);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(json::parse(res->body)["best"], step.best) << step.reported;
        EXPECT_EQ(json::parse(res->body)["rank"], 1);
    }
}

TEST_F(LeaderboardServerTest, TheTopAndTheRowsAroundAPlayerAreRankedBestFirst)
{
    std::vector<Player> players;
    // Player i scores 10 * i, so the rank of player i is 30 - i: P29 is first and P0 is thirtieth.
    for (int i = 0; i < 30; ++i) {
        players.push_back(signUp("P" + std::to_string(i)));
        ASSERT_EQ(report(players.back(), 10 * i)->status, 200); // P29 leads with 290
    }
    json top = get("/api/boards/copperdrake_leaderboard/top?count=10")["entries"];
    ASSERT_EQ(top.size(), 10u);
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(top[r]["rank"], r + 1);
        EXPECT_EQ(top[r]["score"], 290 - 10 * r);
        EXPECT_EQ(top[r]["name"], "P" + std::to_string(29 - r));
    }
    // Without a count the top holds ten rows.
    EXPECT_EQ(get("/api/boards/copperdrake_leaderboard/top")["entries"].size(), 10u);

    // The span is the number of rows wanted on either side, cut off at the ends of the board.
    // Player 15 has rank 15, so a span of 2 gives 13 to 17; player 29 leads, so the same span
    // gives just 1 to 3. A span of 0 leaves the player's own row.
    const struct {
        int player, span;
        std::vector<int> ranks;
    } cases[] = {{15, 2, {13, 14, 15, 16, 17}}, {29, 2, {1, 2, 3}}, {0, 1, {29, 30}}, {7, 0, {23}}};
    for (const auto& c : cases) {
        json around = get("/api/boards/copperdrake_leaderboard/around/" + players[c.player].id + "?span=" + std::to_string(c.span))["entries"];
        std::vector<int> ranks;
        for (const json& row : around) ranks.push_back(row["rank"]);
        EXPECT_EQ(ranks, c.ranks) << "player " << c.player;
    }
}

TEST_F(LeaderboardServerTest, EveryBadRequestGetsAClear4xxAndChangesNothing)
{
    const Player owner = signUp("Owner");
    const Player other = signUp("Other");
    ASSERT_EQ(report(owner, 7)->status, 200);
    // This body is valid and would raise the owner's 7 to 9, so a case that wrongly got through
    // would show up in the check at the end. The cases below spoil the token, the body or the
    // path.
    const std::string ownerBody = json{{"player", owner.id}, {"score", 9}}.dump();
    const httplib::Headers ownerToken{{"Authorization", "Bearer " + owner.token}};
    const struct {
        const char* what;
        std::string path;
        httplib::Headers headers;
        std::string body;
        int status;
    } cases[] = {
        {"malformed JSON", scores, ownerToken, R"({"player": ")", 400},
        {"a body that is no object", scores, ownerToken, "[1, 2]", 400},
        {"no token", scores, {}, ownerBody, 401},
        {"a token without Bearer", scores, {{"Authorization", owner.token}}, ownerBody, 401},
        {"a wrong token", scores, {{"Authorization", "Bearer " + std::string(64, 'a')}}, ownerBody, 403},
        {"another player's id", scores, {{"Authorization", "Bearer " + other.token}}, ownerBody, 403},
        {"an unknown player", scores, ownerToken, json{{"player", "0000000000000000"}, {"score", 9}}.dump(), 403},
        {"no player", scores, ownerToken, json{{"score", 9}}.dump(), 400},
        {"a score below 0", scores, ownerToken, json{{"player", owner.id}, {"score", -1}}.dump(), 400},
        {"a score above 300", scores, ownerToken, json{{"player", owner.id}, {"score", 301}}.dump(), 400},
        {"a fractional score", scores, ownerToken, json{{"player", owner.id}, {"score", 8.5}}.dump(), 400},
        {"a score as text", scores, ownerToken, json{{"player", owner.id}, {"score", "9"}}.dump(), 400},
        {"an oversized body", scores, ownerToken, json{{"player", owner.id}, {"score", 9}, {"pad", std::string(5000, 'x')}}.dump(), 413},
        {"an unknown board", "/api/boards/other_board/scores", ownerToken, ownerBody, 404},
        {"a name with markup", "/api/players", {}, R"({"name": "<script>"})", 400},
        {"a name too long", "/api/players", {}, json{{"name", std::string(25, 'n')}}.dump(), 400},
        {"a sign-up that is no JSON", "/api/players", {}, "name=Eve", 400},
    };
    for (const auto& c : cases) {
        auto res = client->Post(c.path, c.headers, c.body, "application/json");
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        // Parsing with exceptions off turns a body that is not JSON into a discarded value, which
        // contains nothing, so the expectation fails with the case's name. The 413 answer is
        // checked by its status alone.
        if (c.status != 413) {
            EXPECT_TRUE(json::parse(res->body, nullptr, false).contains("error")) << c.what;
        }
    }
    // The limits are tried one step outside: a count must be 1 to 100 and a span at most 25. The
    // owner has a score, so the span case can fail on nothing but its span; the other player's
    // reports were all refused, so there is no row to find.
    const struct {
        const char* what;
        std::string path;
        int status;
    } reads[] = {
        {"a count of 0", "/api/boards/copperdrake_leaderboard/top?count=0", 400},
        {"a count over 100", "/api/boards/copperdrake_leaderboard/top?count=101", 400},
        {"a count that is no number", "/api/boards/copperdrake_leaderboard/top?count=ten", 400},
        {"the top of an unknown board", "/api/boards/nope/top", 404},
        {"a span over 25", "/api/boards/copperdrake_leaderboard/around/" + owner.id + "?span=26", 400},
        {"a player with no score", "/api/boards/copperdrake_leaderboard/around/" + other.id, 404},
        {"the page of an unknown board", "/boards/nope", 404},
    };
    for (const auto& r : reads) {
        auto res = client->Get(r.path);
        ASSERT_TRUE(res) << r.what;
        EXPECT_EQ(res->status, r.status) << r.what << ": " << res->body;
    }
    // The other player must not appear, and the owner must still have 7.
    json top = get("/api/boards/copperdrake_leaderboard/top")["entries"];
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["id"], owner.id);
    EXPECT_EQ(top[0]["score"], 7);
}

// The token comes from the first server and is used on the second, then the score is read from the
// first. This passes only if tokens and scores live in Redis and not in one process's memory.
TEST_F(LeaderboardServerTest, TwoServerProcessesOnOneRedisServeTheSameBoard)
{
    RunningLeaderboard second(redis->port(), settings());
    httplib::Client other(second.url());
    const Player p = signUp("Shared");
    auto res = other.Post(scores, {{"Authorization", "Bearer " + p.token}}, json{{"player", p.id}, {"score", 42}}.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    json top = get("/api/boards/copperdrake_leaderboard/top")["entries"];
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0]["score"], 42);
}

TEST_F(LeaderboardServerTest, ThePageListsTheBoardsRowsAndTheirNames)
{
    // Row0 to Row2 report 1 to 3, so the row searched for below is Row2 with 3.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(report(signUp("Row" + std::to_string(i)), i + 1)->status, 200);
    auto res = client->Get("/boards/copperdrake_leaderboard");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(res->body.find("<td class=\"name\">Row2</td><td class=\"score\">3</td>"), std::string::npos) << res->body;
}

TEST_F(LeaderboardServerTest, WithRedisDownRequestsGet503AndNothingHangs)
{
    // A Redis of its own, so stopping it leaves the shared one running for other tests. The server
    // is started first and then loses its store.
    RedisServer lonely;
    RunningLeaderboard orphan(lonely.port(), settings());
    lonely.stop();
    httplib::Client c(orphan.url());
    auto res = c.Get("/api/boards/copperdrake_leaderboard/top");
    // A request that hung until the client gave up would come back as a false result and stop the
    // test here.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
    res = c.Post("/api/players", "{}", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 503);
}

// The same Redis handling and setup as the base, with a limit low enough to reach in a few
// requests.
class RateLimitedServerTest : public LeaderboardServerTest {
protected:
    cdlb::ServerSettings settings() const override
    {
        cdlb::ServerSettings s;
        s.requestsPerSecond = 0.5; // a burst of one, then one request every two seconds
        return s;
    }
};

TEST_F(RateLimitedServerTest, AClientPastItsBurstGets429WithAHintWhenToComeBack)
{
    // This request uses up the burst of one. The posts below go to another path but draw on the
    // same allowance.
    auto first = client->Get("/api/boards/copperdrake_leaderboard/top");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    int limited = 0;
    for (int i = 0; i < 5; ++i) {
        auto res = client->Post("/api/players", "{}", "application/json");
        ASSERT_TRUE(res);
        // An answer other than 429 means a request was refilled in the meantime; it is left out of
        // the count.
        if (res->status != 429) continue;
        ++limited;
        EXPECT_EQ(res->get_header_value("Retry-After"), "1");
    }
    EXPECT_GE(limited, 4); // one more may have refilled on a slow machine
}

TEST(RateLimiter, RefillsAtItsRateUpToItsBurst)
{
    cdlb::RateLimiter limiter(2); // bursts of 4
    // The time is passed in to the limiter, so the test moves it forward without sleeping. While
    // it stands still nothing refills, which is what ends the counting loops.
    const auto t0 = cdlb::RateLimiter::Clock::time_point{} + std::chrono::hours(1);
    int first = 0;
    while (limiter.allow("a", t0)) ++first;
    EXPECT_EQ(first, 4);
    EXPECT_TRUE(limiter.allow("b", t0)) << "each client has a bucket of its own";
    // Half a second at 2 per second refills exactly one request, so the first call passes and the
    // second at the same moment does not.
    EXPECT_TRUE(limiter.allow("a", t0 + std::chrono::milliseconds(500)));
    EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::milliseconds(500)));
    int later = 0;
    while (limiter.allow("a", t0 + std::chrono::seconds(30))) ++later;
    // Thirty seconds would refill about 60 requests, but the bucket holds no more than its burst
    // of 4.
    EXPECT_EQ(later, 4);
}

} // namespace
} // namespace cd::test
