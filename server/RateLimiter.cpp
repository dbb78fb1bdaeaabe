/*
 * Gives each client a count of tokens, refilled by the time since its last request up to the
 * burst, and spends one per allowed request.
 */
#include "RateLimiter.h"

#include <algorithm>

namespace cdlb {

bool RateLimiter::allow(const std::string& client, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    forgetIdle(now);
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
        bucket.last = now;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::forgetIdle(Clock::time_point now)
{
    constexpr auto idle = std::chrono::minutes(1);
    if (now - lastSweep_ < idle) return;
    lastSweep_ = now;
    // A minute refills 60 times the rate, beyond the burst of twice the rate, so a forgotten
    // client would have had a full bucket anyway.
    std::erase_if(buckets_, [&](const auto& entry) { return now - entry.second.last > idle; });
}

} // namespace cdlb
