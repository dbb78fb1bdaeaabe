#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace cdlb {

// A token bucket per client: `perSecond` requests a second on average, bursts of twice
// that. Buckets idle for a minute are forgotten, so the table stays small.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(double perSecond) : perSecond_(perSecond), burst_(2 * perSecond) {}

    // True when `client` may make one more request at `now`.
    bool allow(const std::string& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void forgetIdle(Clock::time_point now);

    const double perSecond_;
    const double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastSweep_{};
};

} // namespace cdlb
