/*
 * Lends out Redis connections and runs pipelines on them. connection() reuses an idle one or opens
 * a new one, and the Connection's destructor returns it to the idle list, or frees it if run()
 * marked it broken.
 */
#include "RedisPool.h"

#include <hiredis/hiredis.h>

namespace cdlb {

RedisPool::RedisPool(std::string host, int port, int timeoutMs) : host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {}

RedisPool::~RedisPool()
{
    for (redisContext* c : idle_) redisFree(c);
}

std::optional<RedisPool::Connection> RedisPool::connection()
{
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            redisContext* c = idle_.back();
            idle_.pop_back();
            // Built in place because a Connection can be neither copied nor moved; a second owner
            // would return the context twice.
            return std::optional<Connection>(std::in_place, *this, c);
        }
    }
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. The lock is
    // already released, so a slow connect does not hold up other threads.
    const timeval timeout{timeoutMs_ / 1000, (timeoutMs_ % 1000) * 1000};
    redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (!c || c->err) {
        if (c) redisFree(c);
        return std::nullopt;
    }
    redisSetTimeout(c, timeout);
    return std::optional<Connection>(std::in_place, *this, c);
}

void RedisPool::giveBack(redisContext* context)
{
    std::lock_guard lock(mutex_);
    idle_.push_back(context);
}

RedisPool::Connection::~Connection()
{
    if (broken_)
        redisFree(context_);
    else
        pool_.giveBack(context_);
}

std::optional<std::vector<Reply>> RedisPool::Connection::run(const std::vector<std::vector<std::string>>& commands)
{
    for (const auto& command : commands) {
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const std::string& arg : command) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        if (redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
            broken_ = true;
            return std::nullopt;
        }
    }
    std::vector<Reply> replies;
    // One reply per command must be read, in order; any left over would answer the next borrower's
    // commands.
    for (size_t i = 0; i < commands.size(); ++i) {
        void* reply = nullptr;
        if (redisGetReply(context_, &reply) != REDIS_OK || !reply) {
            broken_ = true;
            return std::nullopt;
        }
        replies.emplace_back(static_cast<redisReply*>(reply), freeReplyObject);
    }
    return replies;
}

} // namespace cdlb
