#pragma once

#include "platform/packages/leaderboard/LeaderboardProvider.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cd {

class World;
class LeaderboardService;

// A board the game prepared: set its id, then load its scores.
class Leaderboard {
public:
    explicit Leaderboard(LeaderboardService& service) : service_(service) {}

    void setId(std::string id) { id_ = std::move(id); }
    const std::string& id() const { return id_; }
    // Loads the board's top rows; `done(succeeded)` runs on the main thread once they are in.
    void loadScores(std::function<void(bool)> done);
    // The rows of the last successful load, best first.
    const std::vector<LeaderboardEntry>& scores() const { return scores_; }

private:
    LeaderboardService& service_;
    std::string id_;
    std::vector<LeaderboardEntry> scores_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true); // a load that ends after the board is gone drops its rows
};

// The social leaderboard as the game sees it: sign-in, boards, score reports. Requests go
// to the provider on a worker thread (or at once, for a provider that never waits), and
// every completion report runs on the main thread, in the Input phase of the next frame,
// so that a slow or absent server never holds a frame up.
//
// Create it after the world and let it go before the world. Completions that have not
// been delivered when it goes are dropped.
class LeaderboardService {
public:
    enum class Threading { worker, inline_ };

    LeaderboardService(World& world, std::unique_ptr<LeaderboardProvider> provider, Threading threading);
    ~LeaderboardService();
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;

    void signIn(std::function<void(bool)> done);
    bool signedIn() const { return user_.has_value(); }
    // Meaningful once signed in.
    const LeaderboardUser& localUser() const;

    std::unique_ptr<Leaderboard> createLeaderboard() { return std::make_unique<Leaderboard>(*this); }
    void reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done);
    // For the leaderboard screen; `done` gets nullopt when the board cannot be had.
    void loadStanding(const std::string& leaderboardId, int topCount, int span,
                      std::function<void(std::optional<LeaderboardStanding>)> done);
    bool online() const { return online_; }

    // Blocks until every request made so far has run on the provider; their completions
    // then arrive with the next frame. For tests and for shutting down.
    void waitUntilIdle();

    // The running game's service, or null when the run has none.
    static LeaderboardService* of(const World& world);

private:
    friend class Leaderboard;
    using Job = std::function<std::function<void()>()>; // runs on the worker, returns the completion

    void submit(Job job);
    void runWorker();
    void deliverCompletions();

    World& world_;
    std::unique_ptr<LeaderboardProvider> provider_;
    const bool online_;
    std::optional<LeaderboardUser> user_;
    int hook_ = 0;
    // Completions check this before touching the service or a board that may be gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<std::function<void()>> completions_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace cd
