#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <cstdint>
#include <string>

namespace cd {

class Text;
class WallClock;

// The energy pool: a whole number of units from 0 to a maximum that pays for level
// starts and refills by one unit per interval of wall-clock time, also while the game
// is closed. It keeps its state in the settings store under keys of its own
// ("EnergyPool.*"), which no game component touches.
//
// The pool keeps its own time, which only goes forward: while the game runs it follows the
// monotonic clock, and it moves up to the wall clock whenever that is ahead (time spent
// closed). A clock set back therefore gains nothing, and setting it right again only
// catches up with time already counted; a jump forward is counted once. Stored times are
// seconds since the pool's own epoch (2024-01-01 UTC), so they fit the store's 32-bit
// values until 2092.
class EnergyPool : public Component {
public:
    // Scene data.
    int maximumEnergy = 5;          // the maximum of a fresh installation
    int secondsPerUnit = 20 * 60;
    Ref<Text> timeLabel;            // receives "mm:ss" below the maximum, fullText at it
    Ref<Text> energyLabel;          // optional: shows the current count
    std::string fullText = "FULL";

    int currentEnergy() const { return energy_; }
    int maximum() const { return maximum_; }
    // Takes one unit; with none left it changes nothing.
    void consumeOne();
    // Adds units up to the maximum; a full pool takes none.
    void give(int units);
    void fill();
    // Raises the maximum by `slots` without filling.
    void addSlots(int slots);
    // Seconds until the next unit, 0 at the maximum.
    int secondsToNextUnit() const;
    // "mm:ss" while below the maximum, fullText (translated) at it.
    std::string timeToNextText() const;

    static constexpr std::int64_t epochUnixSeconds = 1704067200; // 2024-01-01T00:00:00Z
    static constexpr const char* energyKey = "EnergyPool.Energy";
    static constexpr const char* maximumKey = "EnergyPool.Maximum";
    static constexpr const char* nextUnitKey = "EnergyPool.NextUnitAt";
    static constexpr const char* poolTimeKey = "EnergyPool.PoolTime";

    static void describe(ClassBuilder<EnergyPool>& c);

protected:
    void awake() override;
    void update() override;

private:
    const WallClock& clock() const;
    // Moves the pool's time forward by the monotonic time since the last call, and up to
    // the wall clock if that is further; returns it.
    std::int64_t now();
    std::int64_t poolTime() const { return poolTime_; }
    void refill();
    void save() const;
    void publish();

    int energy_ = 0;
    int maximum_ = 0;
    std::int64_t nextUnitAt_ = 0; // pool time at which the next unit arrives
    std::int64_t poolTime_ = 0;   // pool-epoch seconds counted so far, never back
    double monotonicMark_ = 0;    // monotonic seconds already added to poolTime_
};

void registerEnergyPoolComponents();

} // namespace cd
