#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cd {

// The signed-in player as the service knows them.
struct LeaderboardUser {
    std::string userName;
    std::string userId;
    bool underage = false;
};

// One row of a board. `rank` counts from 1 at the top.
struct LeaderboardEntry {
    std::string userId;
    std::string userName;
    std::int64_t value = 0;
    std::int64_t rank = 0;

    // "#3 Player-1a2b (1a2b0c3d4e5f6a7b): 42", the form the log shows.
    std::string formatted() const;
};

// What the leaderboard screen shows: the top of the board and the rows around the player
// (the player's own row among them; empty when the player has no score yet).
struct LeaderboardStanding {
    std::vector<LeaderboardEntry> top;
    std::vector<LeaderboardEntry> around;
    std::string playerId; // the local player's, to pick out their row
};

// Where the scores live: this device only, or a leaderboard server. Every call blocks
// (the network provider waits on its server, within its timeouts), so the service runs
// them off the main thread; one call runs at a time.
class LeaderboardProvider {
public:
    virtual ~LeaderboardProvider() = default;

    // The local player, created on first use; nullopt when that fails.
    virtual std::optional<LeaderboardUser> signIn() = 0;
    // Board `board`'s top rows, best first; nullopt when they cannot be had.
    virtual std::optional<std::vector<LeaderboardEntry>> loadScores(const std::string& board) = 0;
    // Keeps the player's best on `board`: a lower score leaves it. False when not stored.
    virtual bool reportScore(const std::string& board, std::int64_t score) = 0;
    // The top `topCount` rows and `span` rows either side of the player.
    virtual std::optional<LeaderboardStanding> loadStanding(const std::string& board, int topCount, int span) = 0;
    // True when scores are shared with other players.
    virtual bool online() const = 0;
};

} // namespace cd
