/*
 * Keeps one local player and that player's best score for each board in a single key=value file.
 * Requests read the file again through player(), which creates the player when there is none, so a
 * score can be reported before any sign-in. No copy stays in memory, so a load sees a report as
 * soon as it is written.
 */
#include "platform/packages/leaderboard/OfflineLeaderboard.h"

#include <charconv>

namespace cd {

namespace {

const std::string bestPrefix = "best.";

std::optional<std::int64_t> parseScore(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" stops at the x and is refused, as are an empty text
    // and a value too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<PrivateFields> OfflineLeaderboard::player()
{
    if (auto stored = readPrivateFile(path_); stored && stored->contains("id")) return stored;
    const std::string id = randomHex(8);
    PrivateFields fresh{{"id", id}, {"name", "Player-" + id.substr(0, 4)}, {"underage", "0"}};
    if (!writePrivateFile(path_, fresh)) return std::nullopt;
    return fresh;
}

std::optional<LeaderboardUser> OfflineLeaderboard::signIn()
{
    auto fields = player();
    if (!fields) return std::nullopt;
    return LeaderboardUser{(*fields)["name"], (*fields)["id"], (*fields)["underage"] == "1"};
}

std::optional<LeaderboardEntry> OfflineLeaderboard::ownRow(const std::string& board)
{
    auto fields = player();
    if (!fields) return std::nullopt;
    auto best = fields->find(bestPrefix + board);
    if (best == fields->end()) return std::nullopt;
    auto value = parseScore(best->second);
    if (!value) return std::nullopt;
    return LeaderboardEntry{(*fields)["id"], (*fields)["name"], *value, 1};
}

std::optional<std::vector<LeaderboardEntry>> OfflineLeaderboard::loadScores(const std::string& board)
{
    // Keeps two cases apart: no player is a failure, while a player without a score on this board
    // gives an empty list.
    if (!player()) return std::nullopt;
    std::vector<LeaderboardEntry> rows;
    if (auto own = ownRow(board)) rows.push_back(*own);
    return rows;
}

bool OfflineLeaderboard::reportScore(const std::string& board, std::int64_t score)
{
    if (board.find_first_of("=\n") != std::string::npos) return false; // would break the file's lines
    auto fields = player();
    if (!fields) return false;
    // A board without a score gets an empty string here, which parseScore() refuses, so the first
    // report is stored even when it is negative.
    auto& best = (*fields)[bestPrefix + board];
    const auto kept = parseScore(best);
    // With 120 kept, a report of 90 or 120 succeeds without a write.
    if (kept && *kept >= score) return true;
    best = std::to_string(score);
    return writePrivateFile(path_, *fields);
}

std::optional<LeaderboardStanding> OfflineLeaderboard::loadStanding(const std::string& board, int topCount, int)
{
    auto rows = loadScores(board);
    if (!rows) return std::nullopt;
    LeaderboardStanding standing;
    if (topCount > 0) standing.top = *rows;
    standing.around = *rows;
    if (auto user = signIn()) standing.playerId = user->userId;
    return standing;
}

} // namespace cd
