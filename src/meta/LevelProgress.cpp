#include "meta/LevelProgress.h"

#include "platform/store/SettingsStore.h"

#include <algorithm>

namespace cd {

MarkerState markerStateOf(const SettingsStore& store, int level)
{
    // Wide enough that a damaged count near the integer limit still compares sanely; a
    // count below 0 must not lock level 1.
    const long long next = std::max<long long>(store.read("CompletedNumberOfLevels"), 0) + 1;
    if (level == next) return MarkerState::Next;
    return level > next ? MarkerState::Locked : MarkerState::Won;
}

std::string levelStarsKey(int level) { return "Level" + std::to_string(level); }

int highlightedStars(int storedStars) { return storedStars >= 1 && storedStars <= 3 ? storedStars : 0; }

} // namespace cd
