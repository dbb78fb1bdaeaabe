#pragma once

#include "platform/packages/leaderboard/LeaderboardProvider.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace cd {

// Scores shared through a copperdrake-leaderboard server at `url` ("http://host:port").
// The first sign-in signs the player up: the server hands out an id and a secret token,
// kept in FOLDER/leaderboard-account (owner-only) and sent with every report, never
// logged. A report made before any sign-in succeeded signs up first. Each request gives
// up after a few seconds, so a server that is down costs one short wait on the worker.
class NetworkLeaderboard final : public LeaderboardProvider {
public:
    static constexpr const char* fileName = "leaderboard-account";

    NetworkLeaderboard(std::string url, std::filesystem::path folder);
    ~NetworkLeaderboard() override;

    std::optional<LeaderboardUser> signIn() override;
    std::optional<std::vector<LeaderboardEntry>> loadScores(const std::string& board) override;
    bool reportScore(const std::string& board, std::int64_t score) override;
    std::optional<LeaderboardStanding> loadStanding(const std::string& board, int topCount, int span) override;
    bool online() const override { return true; }

private:
    struct Account {
        std::string id, token, name;
    };
    struct Http;

    std::optional<Account> account();
    std::optional<Account> signUp();
    std::optional<std::vector<LeaderboardEntry>> rows(const std::string& path);

    std::filesystem::path path_;
    std::optional<Account> account_;
    std::unique_ptr<Http> http_;
};

} // namespace cd
