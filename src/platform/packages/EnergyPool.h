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
// Stored times are seconds since the pool's own epoch (2024-01-01 UTC), so they fit the
// store's 32-bit values until 2092. A clock set back never creates energy: the wait for
// the next unit restarts at one interval instead.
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
    // "mm:ss" while below the maximum, fullText at it.
    std::string timeToNextText() const;

    static constexpr std::int64_t epochUnixSeconds = 1704067200; // 2024-01-01T00:00:00Z
    static constexpr const char* energyKey = "EnergyPool.Energy";
    static constexpr const char* maximumKey = "EnergyPool.Maximum";
    static constexpr const char* nextUnitKey = "EnergyPool.NextUnitAt";

    static void describe(ClassBuilder<EnergyPool>& c);

protected:
    void awake() override;
    void update() override;

private:
    std::int64_t now() const;
    void refill();
    void save() const;
    void publish();

    int energy_ = 0;
    int maximum_ = 0;
    std::int64_t nextUnitAt_ = 0; // pool-epoch seconds at which the next unit arrives
};

void registerEnergyPoolComponents();

} // namespace cd
