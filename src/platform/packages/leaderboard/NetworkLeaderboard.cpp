/*
 * Speaks JSON over HTTP to a score server and turns replies into users and rows. Calls that act
 * for the player go through account(), which looks in memory, then in the private file, and signs
 * up only when neither has a usable account. Reading top rows needs no account. parseBody() turns
 * a missing reply, another status or a body that is no JSON object into nullopt, which callers
 * pass on as failure, except that loadStanding() keeps the top rows it already has.
 */
#include "platform/packages/leaderboard/NetworkLeaderboard.h"

#include "platform/packages/leaderboard/PrivateFile.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <regex>

namespace cd {

namespace {

using nlohmann::json;

constexpr time_t connectSeconds = 2;
constexpr time_t transferSeconds = 3;

// Board ids and player ids are plain words; anything else never reaches a URL.
bool plainWord(const std::string& text)
{
    static const std::regex word("[A-Za-z0-9_-]{1,64}");
    return std::regex_match(text, word);
}

std::optional<json> parseBody(const httplib::Result& result, int expectedStatus)
{
    // The result is empty when no response arrived, for example after a timeout, so that is tested
    // before its status is read.
    if (!result || result->status != expectedStatus) return std::nullopt;
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    json body = json::parse(result->body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

std::optional<std::vector<LeaderboardEntry>> parseEntries(const json& body)
{
    const auto entries = body.find("entries");
    if (entries == body.end() || !entries->is_array()) return std::nullopt;
    std::vector<LeaderboardEntry> rows;
    for (const json& e : *entries) {
        if (!e.is_object() || !e.contains("id") || !e.contains("score") || !e.contains("rank")) return std::nullopt;
        // One unusable row, such as one with the score 12.5, rejects the whole list rather than
        // leaving a gap in the ranking.
        if (!e["id"].is_string() || !e["score"].is_number_integer() || !e["rank"].is_number_integer()) return std::nullopt;
        rows.push_back({e["id"].get<std::string>(), e.value("name", std::string()), e["score"].get<std::int64_t>(), e["rank"].get<std::int64_t>()});
    }
    return rows;
}

} // namespace

// Defined here so that the header needs no httplib include.
struct NetworkLeaderboard::Http {
    explicit Http(const std::string& url) : client(url)
    {
        client.set_connection_timeout(connectSeconds, 0);
        client.set_read_timeout(transferSeconds, 0);
        client.set_write_timeout(transferSeconds, 0);
        client.set_tcp_nodelay(true);
        client.set_keep_alive(false); // a few requests a session; a kept connection would hold the server at its shutdown
    }
    httplib::Client client;
};

NetworkLeaderboard::NetworkLeaderboard(std::string url, std::filesystem::path folder)
    : path_(std::move(folder) / fileName), http_(std::make_unique<Http>(url))
{
}

NetworkLeaderboard::~NetworkLeaderboard() = default;

std::optional<NetworkLeaderboard::Account> NetworkLeaderboard::account()
{
    if (account_) return account_;
    if (auto stored = readPrivateFile(path_)) {
        Account kept{(*stored)["id"], (*stored)["token"], (*stored)["name"]};
        // A field the file lacks reads as an empty string and fails this test, so a damaged file
        // leads to a new sign-up.
        if (plainWord(kept.id) && !kept.token.empty()) return account_ = kept;
    }
    // A failed sign-up leaves account_ empty, so the next call tries again.
    return account_ = signUp();
}

std::optional<NetworkLeaderboard::Account> NetworkLeaderboard::signUp()
{
    const json request{{"name", "Player-" + randomHex(2)}};
    auto body = parseBody(http_->client.Post("/api/players", request.dump(), "application/json"), 201);
    // Indexing a missing key yields a null value here, which is not a string, so an incomplete
    // reply ends as nullopt.
    if (!body || !(*body)["id"].is_string() || !(*body)["token"].is_string() || !(*body)["name"].is_string()) return std::nullopt;
    Account fresh{(*body)["id"].get<std::string>(), (*body)["token"].get<std::string>(), (*body)["name"].get<std::string>()};
    if (!plainWord(fresh.id)) return std::nullopt;
    // Saved before it is used: account_ then holds no account that the file lacks.
    if (!writePrivateFile(path_, {{"id", fresh.id}, {"token", fresh.token}, {"name", fresh.name}})) return std::nullopt;
    return fresh;
}

std::optional<LeaderboardUser> NetworkLeaderboard::signIn()
{
    auto signedUp = account();
    if (!signedUp) return std::nullopt;
    return LeaderboardUser{signedUp->name, signedUp->id, false};
}

bool NetworkLeaderboard::reportScore(const std::string& board, std::int64_t score)
{
    // Tested before account(), so a bad board id does not cause a sign-up.
    if (!plainWord(board)) return false;
    auto signedUp = account();
    if (!signedUp) return false;
    const json request{{"player", signedUp->id}, {"score", score}};
    const httplib::Headers headers{{"Authorization", "Bearer " + signedUp->token}};
    return parseBody(http_->client.Post("/api/boards/" + board + "/scores", headers, request.dump(), "application/json"), 200).has_value();
}

std::optional<std::vector<LeaderboardEntry>> NetworkLeaderboard::rows(const std::string& path)
{
    auto body = parseBody(http_->client.Get(path), 200);
    if (!body) return std::nullopt;
    return parseEntries(*body);
}

std::optional<std::vector<LeaderboardEntry>> NetworkLeaderboard::loadScores(const std::string& board)
{
    if (!plainWord(board)) return std::nullopt;
    return rows("/api/boards/" + board + "/top?count=10");
}

std::optional<LeaderboardStanding> NetworkLeaderboard::loadStanding(const std::string& board, int topCount, int span)
{
    if (!plainWord(board)) return std::nullopt;
    auto top = rows("/api/boards/" + board + "/top?count=" + std::to_string(topCount));
    if (!top) return std::nullopt;
    LeaderboardStanding standing{std::move(*top), {}, {}};
    auto signedUp = account();
    // From here on a failure costs only the player's part: the top rows still go back, with an
    // empty player id or no rows around it.
    if (!signedUp) return standing;
    standing.playerId = signedUp->id;
    auto result = http_->client.Get("/api/boards/" + board + "/around/" + signedUp->id + "?span=" + std::to_string(span));
    if (auto around = parseBody(result, 200)) standing.around = parseEntries(*around).value_or(std::vector<LeaderboardEntry>{});
    return standing;
}

} // namespace cd
