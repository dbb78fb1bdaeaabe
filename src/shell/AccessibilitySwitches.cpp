/*
 * Maps each switch to its settings key through one table and keeps the switches' only state in the
 * store. A change is written first and announced afterwards, because listeners read the value back
 * from the store.
 */
#include "shell/AccessibilitySwitches.h"

#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"

namespace cd {

std::string_view accessibilityKey(AccessibilitySwitch which)
{
    for (const auto& [candidate, key] : accessibilityKeys)
        if (candidate == which) return key;
    // Reached only by a value that has no row in the table.
    return {};
}

std::optional<AccessibilitySwitch> accessibilitySwitchWithKey(std::string_view key)
{
    for (const auto& [which, name] : accessibilityKeys)
        if (name == key) return which;
    return std::nullopt;
}

bool accessibilityOn(const World& world, AccessibilitySwitch which) { return world.store().read(accessibilityKey(which)) == 1; }

void setAccessibility(World& world, AccessibilitySwitch which, bool on)
{
    world.store().write(accessibilityKey(which), on ? 1 : 0);
    // Listeners are collected first and called after the walk, so applyAccessibility may change
    // objects without disturbing the iteration. The dynamic_cast is needed because
    // AccessibilityListener is not a Component.
    std::vector<AccessibilityListener*> listeners;
    world.forEachObject([&](GameObject& object) {
        for (const auto& component : object.components())
            if (auto* listener = dynamic_cast<AccessibilityListener*>(component.get())) listeners.push_back(listener);
    });
    for (AccessibilityListener* listener : listeners) listener->applyAccessibility();
}

} // namespace cd
