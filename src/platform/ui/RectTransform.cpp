#include "platform/ui/RectTransform.h"

#include "platform/engine/World.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace cd {

CanvasRect CanvasRect::intersect(const CanvasRect& a, const CanvasRect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

CanvasRect RectTransform::placeIn(const CanvasRect& parent) const
{
    // Worked out with y up from the parent's bottom edge, then turned to y down.
    const Vec2 parentSize = parent.size();
    const Vec2 lo = anchorMin * parentSize;
    const Vec2 hi = anchorMax * parentSize;
    const Vec2 size = hi - lo + sizeDelta;
    const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    const Vec2 min = pivotAt - size * pivot; // y up, from the parent's bottom left
    return {parent.x + min.x, parent.bottom() - (min.y + size.y), size.x, size.y};
}

CanvasRect RectTransform::canvasRect() const
{
    GameObject& self = gameObject();
    if (World* w = self.world())
        if (UiSystem* ui = w->service<UiSystem>()) return ui->rectOf(self);
    return UiSystem::rectOnCanvas(self, UiSystem::layoutFor(ScreenShape{}));
}

} // namespace cd
