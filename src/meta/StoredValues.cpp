/*
 * Reads saved numbers through a clamp, so callers get a value in range whatever the store holds.
 * The named readers only supply a key and its limits to storedValueWithin.
 */
#include "meta/StoredValues.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <limits>
#include <string>

namespace cd {

namespace {

constexpr int lastLevel = 100;

} // namespace

int storedValueWithin(const World& world, std::string_view key, int lowest, int highest)
{
    const int stored = world.store().read(key);
    // Needs lowest <= highest. A stored level count of 250 is returned as 100, and -4 as 0.
    const int sound = std::clamp(stored, lowest, highest);
    if (sound != stored) {
        const std::string line = "stored \"" + std::string(key) + "\" " + std::to_string(stored) +
                                 " is outside what the game writes; read as " + std::to_string(sound);
        // The log is the run's memory of what it already said.
        if (!world.log().contains(line)) world.log().warning(line);
    }
    return sound;
}

int storedCoins(const World& world) { return storedValueWithin(world, "Coins", 0, std::numeric_limits<int>::max()); }

int storedCompletedLevels(const World& world) { return storedValueWithin(world, "CompletedNumberOfLevels", 0, lastLevel); }

} // namespace cd
