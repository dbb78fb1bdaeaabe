#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"
#include "shell/AccessibilitySwitches.h"

namespace cd {

// While the reduced-motion switch is on, the main camera's shakes run at a quarter of
// their strength.
class ReducedMotion : public Component, public AccessibilityListener {
public:
    static constexpr float shakeStrength = 0.25f;

    void applyAccessibility() override;

    static void describe(ClassBuilder<ReducedMotion>&) {}

protected:
    void start() override { applyAccessibility(); }
};

} // namespace cd
