/*
 * Scrolls content inside a viewport by changing normalizedPosition. A press starts a drag, its
 * moves go through dragBy and are measured as a speed, and the release keeps or drops that speed
 * for update to glide on with. Only the pointer that began the drag is followed. All timing is
 * unscaled, so scrolling does not depend on the game's time scale.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cmath>

namespace cd {

void ScrollRect::setNormalizedPosition(Vec2 position)
{
    normalizedPosition = glm::clamp(position, Vec2(0.0f), Vec2(1.0f));
    // Setting the position ends a glide, which would otherwise carry on from the new place.
    velocity_ = Vec2(0.0f);
}

CanvasRect ScrollRect::viewportRect() const
{
    if (RectTransform* v = viewport.get()) return v->canvasRect();
    if (auto* own = getComponent<RectTransform>()) return own->canvasRect();
    return {};
}

CanvasRect ScrollRect::scrolled(const CanvasRect& laidOut, const CanvasRect& view) const
{
    CanvasRect r = laidOut;
    // Content 500 wide in a view 300 wide at x 0, at position 0.5, goes to x = -100. The y line
    // uses 1 - position because 1 means the top.
    if (horizontal && laidOut.width > view.width) r.x = view.x - normalizedPosition.x * (laidOut.width - view.width);
    if (vertical && laidOut.height > view.height) r.y = view.y - (1.0f - normalizedPosition.y) * (laidOut.height - view.height);
    return r;
}

Vec2 ScrollRect::scrollableSize() const
{
    RectTransform* c = content.get();
    if (!c) return Vec2(0.0f);
    // The size does not depend on the scroll offset.
    return glm::max(c->canvasRect().size() - viewportRect().size(), Vec2(0.0f));
}

void ScrollRect::dragBy(Vec2 delta)
{
    const Vec2 range = scrollableSize();
    Vec2 n = normalizedPosition;
    // Content follows the finger: dragging up (negative y) reveals what is below.
    if (horizontal && range.x > 0.0f) n.x -= delta.x / range.x;
    // The signs differ because y runs down on the canvas but normalizedPosition.y runs up: with a
    // range of 200, dragging by -50 lowers it by 0.25.
    if (vertical && range.y > 0.0f) n.y += delta.y / range.y;
    normalizedPosition = glm::clamp(n, Vec2(0.0f), Vec2(1.0f));
}

void ScrollRect::pointerDown(const PointerInfo& p)
{
    // A second finger cannot take over a drag in progress.
    if (dragging_) return;
    dragging_ = true;
    pointer_ = p.pointerId;
    velocity_ = Vec2(0.0f);
    // Taken over from a button mid-drag: count the whole drag from where it went down.
    lastPoint_ = p.pressCanvas;
    lastTime_ = world().time().unscaledTime();
    // Applies at once the distance already covered since the press.
    pointerMove(p);
}

UiControl* ScrollRect::pointerMove(const PointerInfo& p)
{
    if (!dragging_ || p.pointerId != pointer_) return nullptr;
    const Vec2 delta = p.canvas - lastPoint_;
    lastPoint_ = p.canvas;
    const Vec2 before = normalizedPosition;
    dragBy(delta);
    const double now = world().time().unscaledTime();
    const float dt = float(now - lastTime_);
    lastTime_ = now;
    if (dt > 0.0f) {
        const Vec2 range = scrollableSize();
        // Measured from the clamped position, not the finger, so pushing against an end adds no
        // speed.
        const Vec2 moved{(before.x - normalizedPosition.x) * range.x, (normalizedPosition.y - before.y) * range.y};
        // Smoothed, so one uneven frame does not fling the list.
        velocity_ = glm::mix(velocity_, moved / dt, 0.5f);
    }
    return nullptr;
}

void ScrollRect::pointerUp(const PointerInfo& p, bool cancelled)
{
    if (!dragging_ || p.pointerId != pointer_) return;
    dragging_ = false;
    // A finger that rested over 0.1 s before lifting leaves no glide.
    if (cancelled || !inertia || world().time().unscaledTime() - lastTime_ > 0.1) velocity_ = Vec2(0.0f);
}

void ScrollRect::update()
{
    if (dragging_ || (velocity_.x == 0.0f && velocity_.y == 0.0f)) return;
    const float dt = world().time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const Vec2 before = normalizedPosition;
    dragBy(velocity_ * dt);
    // Raising to dt makes the slowdown independent of frame rate: at 0.135, half a second leaves
    // about 37% of the speed and a full second 13.5%.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // Stops at an end and when it has all but stopped.
    if (normalizedPosition == before || glm::length(velocity_) < 1.0f) velocity_ = Vec2(0.0f);
}

void ScrollRect::onDisable()
{
    // Forgets the drag, so a later move or release of that pointer is ignored.
    dragging_ = false;
    velocity_ = Vec2(0.0f);
}

} // namespace cd
