#pragma once

#include "audio/SoundManagerScene.h"
#include "platform/packages/EnergyPool.h"
#include "support/GameHarness.h"

#include <string>

namespace cd::test {

// What every meta screen finds by name: the sound manager, the localization package (in
// `language`), the coin display and a menu popup controller on "GameManager", the energy
// pool and the maximum-energy label on "LivesFull". `objects` adds the screen's own.
inline std::string metaScene(const std::string& objects, const std::string& language = "English")
{
    return R"({"objects": [)" + soundManagerObject() + R"(,
        {"name": "Localization", "components": [{"type": "Localization", "language": ")" + language + R"("}]},
        {"name": "GameManager", "components": [{"type": "CoinController", "coinText": "Coins"}, {"type": "Popup", "mainMenu": true}]},
        {"name": "Coins", "components": [{"type": "Text"}]},
        {"name": "LifeSystem-Classic", "components": [{"type": "EnergyPool", "timeLabel": "PoolTime"}]},
        {"name": "PoolTime", "components": [{"type": "Text"}]},
        {"name": "LivesFull", "components": [{"type": "MaximumEnergyDisplay", "MaxlivesText": "LivesFull"}, {"type": "Text"}]})" +
           (objects.empty() ? "" : ",") + objects + "]}";
}

// Stores a pool of `energy` of `maximum` units, with the next unit far off, for the
// next scene load to read.
inline void storePool(GameHarness& game, int energy, int maximum)
{
    game.write(EnergyPool::maximumKey, maximum);
    game.write(EnergyPool::energyKey, energy);
    game.write(EnergyPool::nextUnitKey, int(game.clock.now - EnergyPool::epochUnixSeconds + 3600));
}

inline EnergyPool& pool(GameHarness& game) { return game.component<EnergyPool>("LifeSystem-Classic"); }

} // namespace cd::test
