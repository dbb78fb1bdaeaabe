#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "shell/AccessibilitySwitches.h"

#include <string>

namespace cd {

// A switch button of the accessibility panel: Toggle (bound to its button) flips the
// switch named by `key` ("LeftHandedLayout", "ReducedMotion", "ColourBlindMarkers",
// "LargerText"), and `onMark` shows while it is on.
class AccessibilityToggle : public Component, public AccessibilityListener {
public:
    std::string key;
    Ref<GameObject> onMark;

    void Toggle();
    void applyAccessibility() override;

    static void describe(ClassBuilder<AccessibilityToggle>& c);

protected:
    void awake() override;
    void start() override { applyAccessibility(); }

private:
    std::optional<AccessibilitySwitch> which_;
};

} // namespace cd
