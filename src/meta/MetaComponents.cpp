#include "meta/MetaComponents.h"

#include "meta/CoinController.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

void registerMetaComponents() { ComponentRegistry::instance().add<CoinController>("CoinController"); }

} // namespace cd
