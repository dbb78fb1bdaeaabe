#include "world/WorldComponents.h"

#include "platform/scene/ClassInfo.h"

namespace cd {

void registerWorldComponents() {}

} // namespace cd
