#pragma once

#include <string>

namespace cd {

class SettingsStore;

// How a marker of level n looks, from "CompletedNumberOfLevels" (levels unlock in order,
// so the next level to play is the one after the highest won).
enum class MarkerState { Next, Locked, Won };

MarkerState markerStateOf(const SettingsStore& store, int level);

// The settings key of a level's best star result: "Level" and the bare number ("Level7").
std::string levelStarsKey(int level);

// How many stars a won marker highlights for a stored result: 1 to 3 as stored, 0 for
// any other value.
int highlightedStars(int storedStars);

} // namespace cd
