/*
 * Sets the pattern's visibility from the stored switch, both when the marker is enabled and when
 * setAccessibility announces a change.
 */
#include "shell/ColourBlindMarker.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace cd {

void ColourBlindMarker::describe(ClassBuilder<ColourBlindMarker>& c) { c.field("pattern", &ColourBlindMarker::pattern); }

void ColourBlindMarker::applyAccessibility()
{
    if (GameObject* shown = pattern.get()) shown->setActive(accessibilityOn(world(), AccessibilitySwitch::ColourBlindMarkers));
}

} // namespace cd
