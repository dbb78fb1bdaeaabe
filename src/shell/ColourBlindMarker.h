#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "shell/AccessibilitySwitches.h"

namespace cd {

// Shows `pattern` (a shape or stripes drawn with a colour-coded marker) only while the
// colour-blind switch is on, so that the marker means the same without its colour.
class ColourBlindMarker : public Component, public AccessibilityListener {
public:
    Ref<GameObject> pattern;

    void applyAccessibility() override;

    static void describe(ClassBuilder<ColourBlindMarker>& c);

protected:
    void onEnable() override { applyAccessibility(); }
};

} // namespace cd
