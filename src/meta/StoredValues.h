#pragma once

#include <string_view>

namespace cd {

class World;

// Saved values read as the game itself can have written them. A value outside that range
// (an edited or damaged store) is read as the nearest value inside it, and the log says
// so once per run and key; the store keeps what it holds.
int storedCoins(const World& world);            // 0 and up
int storedCompletedLevels(const World& world);  // 0 to the last level

int storedValueWithin(const World& world, std::string_view key, int lowest, int highest);

} // namespace cd
