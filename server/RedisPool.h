#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace cdlb {

// One reply, freed with it.
using Reply = std::unique_ptr<redisReply, void (*)(void*)>;

// Connections to one Redis, handed to one request thread at a time. A connection that
// failed is dropped and a fresh one made at the next use, so a Redis restart costs the
// requests in flight only.
class RedisPool {
public:
    RedisPool(std::string host, int port, int timeoutMs = 1000);
    ~RedisPool();
    RedisPool(const RedisPool&) = delete;
    RedisPool& operator=(const RedisPool&) = delete;

    class Connection {
    public:
        Connection(RedisPool& pool, redisContext* context) : pool_(pool), context_(context) {}
        ~Connection();
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;

        // Runs the commands as one pipeline (one round trip). Each is a list of arguments,
        // sent as binary-safe strings, so no value can change what a command does.
        // nullopt when the connection failed (it is then not reused).
        std::optional<std::vector<Reply>> run(const std::vector<std::vector<std::string>>& commands);

    private:
        RedisPool& pool_;
        redisContext* context_;
        bool broken_ = false;
    };

    // nullopt when Redis cannot be reached.
    std::optional<Connection> connection();

private:
    void giveBack(redisContext* context);

    const std::string host_;
    const int port_;
    const int timeoutMs_;
    std::mutex mutex_;
    std::vector<redisContext*> idle_;
};

} // namespace cdlb
