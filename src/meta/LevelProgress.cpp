#include "meta/LevelProgress.h"

#include "platform/store/SettingsStore.h"

namespace cd {

MarkerState markerStateOf(const SettingsStore& store, int level)
{
    // Wide enough that a damaged count near the integer limit still compares sanely.
    const long long next = static_cast<long long>(store.read("CompletedNumberOfLevels")) + 1;
    if (level == next) return MarkerState::Next;
    return level > next ? MarkerState::Locked : MarkerState::Won;
}

std::string levelStarsKey(int level) { return "Level" + std::to_string(level); }

int highlightedStars(int storedStars) { return storedStars >= 1 && storedStars <= 3 ? storedStars : 0; }

} // namespace cd
