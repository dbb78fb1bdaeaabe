#pragma once

#include "LeaderboardServer.h"
#include "support/RedisServer.h"

#include <memory>
#include <string>
#include <thread>

namespace cd::test {

// A leaderboard server running in this process on a free loopback port, over a Redis of
// its own (or a shared one), stopped with the object.
class RunningLeaderboard {
public:
    // `port` 0: any free one.
    explicit RunningLeaderboard(int redisPort, cdlb::ServerSettings settings = {}, int port = 0)
        : redis_(std::make_unique<cdlb::RedisPool>("127.0.0.1", redisPort)), server_(std::make_unique<cdlb::LeaderboardServer>(settings, *redis_))
    {
        port_ = server_->bind("127.0.0.1", port);
        if (port_ < 0) throw std::runtime_error("the leaderboard server could not bind a loopback port");
        thread_ = std::thread([this] { server_->serve(); });
        awaitListener(port_, "the leaderboard server");
    }
    ~RunningLeaderboard()
    {
        server_->stop();
        thread_.join();
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::unique_ptr<cdlb::RedisPool> redis_;
    std::unique_ptr<cdlb::LeaderboardServer> server_;
    int port_ = -1;
    std::thread thread_;
};

} // namespace cd::test
