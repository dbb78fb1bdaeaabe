#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cd {

class World;

// The player's accessibility switches. Each is a settings key of its own, 1 = on; a
// store without the key has it off.
enum class AccessibilitySwitch { LeftHanded, ReducedMotion, ColourBlindMarkers, LargerText };

inline constexpr std::array<std::pair<AccessibilitySwitch, std::string_view>, 4> accessibilityKeys{{
    {AccessibilitySwitch::LeftHanded, "LeftHandedLayout"},
    {AccessibilitySwitch::ReducedMotion, "ReducedMotion"},
    {AccessibilitySwitch::ColourBlindMarkers, "ColourBlindMarkers"},
    {AccessibilitySwitch::LargerText, "LargerText"},
}};

std::string_view accessibilityKey(AccessibilitySwitch which);
// The switch whose key is `key`; none for any other text.
std::optional<AccessibilitySwitch> accessibilitySwitchWithKey(std::string_view key);

bool accessibilityOn(const World& world, AccessibilitySwitch which);
// Stores the switch and has every listener of the scene apply it at once.
void setAccessibility(World& world, AccessibilitySwitch which, bool on);

// A component that shows a switch's effect: it applies the switches at its start and
// again whenever one changes.
class AccessibilityListener {
public:
    virtual ~AccessibilityListener() = default;
    virtual void applyAccessibility() = 0;
};

} // namespace cd
