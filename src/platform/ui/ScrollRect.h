#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiControl.h"

#include <cstdint>

namespace cd {

// A scroll view: `content` moves inside `viewport` (this object's rectangle when
// unset). normalizedPosition says where: x 0 shows the content's left edge, 1 its right;
// y 1 shows the content's top, 0 its bottom. Along a scrolling axis with content larger
// than the viewport, the content's position comes from normalizedPosition alone (its
// anchoredPosition is not used); a content no larger than the viewport stays where its
// anchors put it. Dragging the viewport (or anything inside it that is not a button being
// pressed) scrolls, clamped to the ends, and with `inertia` it glides on after release,
// slowing by decelerationRate (fraction of speed kept per second).
//
// Put a Mask on the viewport object to clip the content to it.
class ScrollRect : public UiControl {
public:
    Role uiRole() const override { return Role::ScrollView; }
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Vec2 normalizedPosition{0.0f, 1.0f};
    bool inertia = true;
    float decelerationRate = 0.135f;

    void setNormalizedPosition(Vec2 position);
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition.x, y}); }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition.y}); }
    bool isDragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }

    // The rectangle the content is seen through.
    CanvasRect viewportRect() const;
    // Where `laidOut` (the content's rectangle from its anchors) goes for the current
    // position, given the viewport's rectangle.
    CanvasRect scrolled(const CanvasRect& laidOut, const CanvasRect& viewportRect) const;

    void pointerDown(const PointerInfo& p) override;
    UiControl* pointerMove(const PointerInfo& p) override;
    void pointerUp(const PointerInfo& p, bool cancelled) override;

    static void describe(ClassBuilder<ScrollRect>& c)
    {
        c.field("content", &ScrollRect::content)
            .field("viewport", &ScrollRect::viewport)
            .field("horizontal", &ScrollRect::horizontal)
            .field("vertical", &ScrollRect::vertical)
            .field("normalizedPosition", &ScrollRect::normalizedPosition)
            .field("inertia", &ScrollRect::inertia)
            .field("decelerationRate", &ScrollRect::decelerationRate)
            .operation("SetVerticalNormalizedPosition", &ScrollRect::setVerticalNormalizedPosition)
            .operation("SetHorizontalNormalizedPosition", &ScrollRect::setHorizontalNormalizedPosition);
    }

protected:
    void update() override;
    void onDisable() override;

private:
    // Scrolls as a finger drag of `delta` canvas units (y down) would, clamped to the ends.
    void dragBy(Vec2 delta);
    Vec2 scrollableSize() const;

    bool dragging_ = false;
    std::int64_t pointer_ = 0;
    Vec2 lastPoint_{0.0f};
    double lastTime_ = 0.0;
    Vec2 velocity_{0.0f}; // canvas units per second, as a finger drag would move
};

// Clips the drawing of this object's children (and presses on them) to its rectangle.
// With showMaskGraphic off its own image is not drawn (it still catches presses).
class Mask : public UiPart {
public:
    Role uiRole() const override { return Role::Mask; }
    bool showMaskGraphic = true;
    static void describe(ClassBuilder<Mask>& c) { c.field("showMaskGraphic", &Mask::showMaskGraphic); }
};

} // namespace cd
