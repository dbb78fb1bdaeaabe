#pragma once

#include "platform/packages/leaderboard/LeaderboardProvider.h"
#include "platform/packages/leaderboard/PrivateFile.h"

#include <filesystem>

namespace cd {

// The default leaderboard: this device's player alone. The player is created at the
// first sign-in and kept in FOLDER/leaderboard-player; the player's own best, kept
// beside it, is the only score on every board.
class OfflineLeaderboard final : public LeaderboardProvider {
public:
    static constexpr const char* fileName = "leaderboard-player";

    explicit OfflineLeaderboard(std::filesystem::path folder) : path_(std::move(folder) / fileName) {}

    std::optional<LeaderboardUser> signIn() override;
    std::optional<std::vector<LeaderboardEntry>> loadScores(const std::string& board) override;
    bool reportScore(const std::string& board, std::int64_t score) override;
    std::optional<LeaderboardStanding> loadStanding(const std::string& board, int topCount, int span) override;
    bool online() const override { return false; }

private:
    // The stored player, created when there is none; nullopt when it cannot be written.
    std::optional<PrivateFields> player();
    // The player's row on `board`, when the player has reported a score to it.
    std::optional<LeaderboardEntry> ownRow(const std::string& board);

    std::filesystem::path path_;
};

} // namespace cd
