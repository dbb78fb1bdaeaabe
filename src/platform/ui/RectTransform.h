#pragma once

#include "platform/scene/ClassInfo.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/UiPart.h"

namespace cd {

// A rectangle on the canvas in canvas units: x right, y DOWN, origin at the top left,
// like the draw list and the viewport's normalised coordinates.
struct CanvasRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
    ClipRect clip() const { return {x, y, width, height}; }
    // The overlap of two rectangles (empty, not negative, when they do not meet).
    static CanvasRect intersect(const CanvasRect& a, const CanvasRect& b);
};

// Where an interface object sits inside its parent's rectangle. The fields follow the
// usual convention of interface editors, with y UP: anchors and pivot are fractions
// of the parent's rectangle from its bottom left corner, and anchoredPosition moves the
// pivot up and right from the anchor point, in canvas units.
//
//   anchorMin/anchorMax: where the corners of this rectangle hang on the parent.
//       Equal anchors: a fixed size (sizeDelta) at a point; (0,0)-(1,1): stretch, and
//       sizeDelta is then how much larger than the parent it is (negative: margins).
//   pivot: the point of this rectangle that anchoredPosition places.
//
// An object without a RectTransform under a canvas fills its parent's rectangle. Of the
// 3D transform of interface objects only the scale's x and the turn about z count: they
// scale and turn what the object and its children draw about the rectangle's centre
// (animated pop-ins, spinning rays), while layout and presses keep the plain rectangle.
class RectTransform : public UiPart {
public:
    Role uiRole() const override { return Role::Layout; }
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};
    // Off: hangs on the parent's whole rectangle even where that is wider than its safe
    // area (see UiSystem), as labels over the 3D picture must.
    bool useSafeArea = true;

    // This rectangle laid out inside `parent` (scroll offsets not included).
    CanvasRect placeIn(const CanvasRect& parent) const;
    // Where it is on its canvas now, through its parents and any scroll view. Without a
    // UiSystem in the world the canvas is the 1080 x 1920 reference.
    CanvasRect canvasRect() const;

    static void describe(ClassBuilder<RectTransform>& c)
    {
        c.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("useSafeArea", &RectTransform::useSafeArea);
    }
};

} // namespace cd
