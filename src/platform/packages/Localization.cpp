/*
 * Registers the Localization component by name and finds the world's instance through its
 * component search.
 */
#include "platform/packages/Localization.h"

#include "platform/engine/World.h"

namespace cd {

void registerLocalizationComponents() { ComponentRegistry::instance().add<Localization>("Localization"); }

Localization* Localization::of(const World& world) { return world.findComponent<Localization>(); }

} // namespace cd
