/*
 * Each class goes into the one shared ComponentRegistry under a string equal to its class name, in
 * a single call.
 */
#include "platform/input/InputComponents.h"

#include "platform/input/BackButtonBinding.h"
#include "platform/input/TapGesture.h"
#include "platform/input/Touchpad.h"

namespace cd {

void registerInputComponents()
{
    auto& registry = ComponentRegistry::instance();
    registry.add<Touchpad>("Touchpad");
    registry.add<TouchZone>("TouchZone");
    registry.add<TapGesture>("TapGesture");
    registry.add<BackButtonBinding>("BackButtonBinding");
}

} // namespace cd
