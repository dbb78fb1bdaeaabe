#pragma once

#include "BoardStore.h"
#include "RateLimiter.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace httplib {
class Server;
}

namespace cdlb {

struct ServerSettings {
    std::set<std::string> boards{"copperdrake_leaderboard"}; // any other board is unknown (404)
    std::int64_t minScore = 0;
    std::int64_t maxScore = 300; // every level's three stars
    std::size_t maxBodyBytes = 4096;
    double requestsPerSecond = 20; // per client address, with bursts of twice that
    // Request threads. A kept-alive connection holds one while it stays open, so this caps
    // the clients served at once.
    int threads = 32;
};

// The leaderboard's HTTP/JSON API and its page:
//   POST /api/players                        {"name"} -> 201 {"id", "token", "name"}
//   POST /api/boards/B/scores                Authorization: Bearer TOKEN, {"player", "score"} -> {"best", "rank"}
//   GET  /api/boards/B/top?count=N           {"entries": [{"rank", "id", "name", "score"}]}
//   GET  /api/boards/B/around/ID?span=K      the same, K rows either side of player ID
//   GET  /boards/B                           an HTML page with the top of the board
// A bad request gets a 4xx with {"error"} and changes nothing; 503 when Redis is down.
class LeaderboardServer {
public:
    LeaderboardServer(ServerSettings settings, RedisPool& redis);
    ~LeaderboardServer();

    // Binds `host`:`port` (0: a free port) and returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); call after bind().
    void serve();
    void stop();

private:
    void routes();

    ServerSettings settings_;
    BoardStore store_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
};

} // namespace cdlb
