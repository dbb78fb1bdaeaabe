#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "shell/AccessibilitySwitches.h"

#include <vector>

namespace cd {

class RectTransform;

// Mirrors the named controls left to right while the left-handed switch is on: each one
// and everything inside it swaps its horizontal anchors, pivot and offset about the
// middle of its parent. The layout itself is left alone; with the switch off the
// controls go back to where the scene put them.
class LeftHandedLayout : public Component, public AccessibilityListener {
public:
    std::vector<Ref<GameObject>> mirrored;

    void applyAccessibility() override;

    static void describe(ClassBuilder<LeftHandedLayout>& c);

protected:
    void start() override;

private:
    struct Authored {
        RectTransform* rect;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    void remember(GameObject& object);

    std::vector<Authored> authored_;
};

} // namespace cd
