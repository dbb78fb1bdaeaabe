/*
 * Sets the main camera shaker's strength outright on each call, so switching back restores full
 * strength; without a shaker nothing happens.
 */
#include "shell/ReducedMotion.h"

#include "platform/engine/World.h"
#include "platform/packages/CameraShaker.h"

namespace cd {

void ReducedMotion::applyAccessibility()
{
    if (CameraShaker* shaker = CameraShaker::onMainCamera(world()))
        shaker->strength = accessibilityOn(world(), AccessibilitySwitch::ReducedMotion) ? shakeStrength : 1.0f;
}

} // namespace cd
