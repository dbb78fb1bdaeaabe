#pragma once

#include <chrono>
#include <cstdint>

namespace cd {

// Calendar time for things that go on while the game is closed (the energy pool), and a
// clock that only goes forward for time spent running, which a player cannot set.
// The game runs on the system clocks; tests provide their own through World::provide.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t unixSeconds() const = 0;
    // Seconds since an arbitrary start; never goes back within one run.
    virtual double monotonicSeconds() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    std::int64_t unixSeconds() const override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    double monotonicSeconds() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace cd
