/*
 * Walks the listed controls and their children once at start to record their authored rectangles,
 * then rewrites the rectangles from those records whenever the switch is applied.
 */
#include "shell/LeftHandedLayout.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"

namespace cd {

void LeftHandedLayout::describe(ClassBuilder<LeftHandedLayout>& c) { c.field("mirrored", &LeftHandedLayout::mirrored); }

void LeftHandedLayout::start()
{
    // Everything is recorded before anything is moved, so a control reached twice has two equal
    // records and still ends up mirrored once.
    for (const Ref<GameObject>& control : mirrored)
        if (GameObject* object = control.get()) remember(*object);
    applyAccessibility();
}

void LeftHandedLayout::remember(GameObject& object)
{
    if (auto* rect = object.getComponent<RectTransform>())
        authored_.push_back({rect, rect->anchorMin, rect->anchorMax, rect->pivot, rect->anchoredPosition});
    for (std::size_t i = 0; i < object.childCount(); ++i) remember(object.child(i));
}

void LeftHandedLayout::applyAccessibility()
{
    const bool mirror = accessibilityOn(world(), AccessibilitySwitch::LeftHanded);
    for (const Authored& a : authored_) {
        RectTransform& r = *a.rect;
        // Restoring first makes the result independent of the current state: applying twice does
        // not flip back.
        r.anchorMin = a.anchorMin;
        r.anchorMax = a.anchorMax;
        r.pivot = a.pivot;
        r.anchoredPosition = a.anchoredPosition;
        if (!mirror) continue;
        // The edges trade places because 1 - x reverses their order: anchors 0.0 to 0.25 become
        // 0.75 to 1.0. Reading from `a` matters, since r.anchorMin.x is already overwritten when
        // the maximum is computed.
        r.anchorMin.x = 1.0f - a.anchorMax.x;
        r.anchorMax.x = 1.0f - a.anchorMin.x;
        r.pivot.x = 1.0f - a.pivot.x;
        r.anchoredPosition.x = -a.anchoredPosition.x;
    }
}

} // namespace cd
