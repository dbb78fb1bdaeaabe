#include "meta/MetaComponents.h"

#include "meta/CoinCalculator.h"
#include "meta/CoinController.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

void registerMetaComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<CoinController>("CoinController");
    registry.add<CoinCalculator>("CoinCalculator");
}

} // namespace cd
