/*
 * Checks the switch each time the component is enabled, so a change affects the next flash.
 */
#include "shell/ScreenFlash.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "shell/AccessibilitySwitches.h"

namespace cd {

void ScreenFlash::onEnable()
{
    if (accessibilityOn(world(), AccessibilitySwitch::ReducedMotion)) gameObject().setActive(false);
}

} // namespace cd
