/*
 * Fills the shared component registry with the classes of meta/, pairing each class with a string
 * name.
 */
#include "meta/MetaComponents.h"

#include "meta/ChapterController.h"
#include "meta/CoinCalculator.h"
#include "meta/CoinController.h"
#include "meta/LevelButton.h"
#include "meta/LevelButtonController.h"
#include "meta/LevelController.h"
#include "meta/LevelSelector.h"
#include "meta/MaximumEnergyDisplay.h"
#include "meta/EnergyWithCoin.h"
#include "meta/PlayerRewardsButton.h"
#include "meta/PlayerUpgradesController.h"
#include "meta/StoreController.h"
#include "meta/TimeToNextEnergy.h"
#include "meta/TapPick.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// A new component in meta/ needs its include above and a line here. Call this before loading a
// scene that uses these components, since the registry is how the scene loader comes to know them.
void registerMetaComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    // Each string is the class's own name. Renaming a class in C++ does not require changing its
    // string, which is a separate key.
    registry.add<CoinController>("CoinController");
    registry.add<CoinCalculator>("CoinCalculator");
    registry.add<LevelButton>("LevelButton");
    registry.add<LevelButtonController>("LevelButtonController");
    registry.add<LevelSelector>("LevelSelector");
    registry.add<TapPick>("TapPick");
    registry.add<LevelController>("LevelController");
    registry.add<ChapterController>("ChapterController");
    registry.add<MaximumEnergyDisplay>("MaximumEnergyDisplay");
    registry.add<TimeToNextEnergy>("TimeToNextEnergy");
    registry.add<StoreController>("StoreController");
    registry.add<EnergyWithCoin>("EnergyWithCoin");
    registry.add<PlayerUpgradesController>("PlayerUpgradesController");
    registry.add<PlayerRewardsButton>("PlayerRewardsButton");
}

} // namespace cd
