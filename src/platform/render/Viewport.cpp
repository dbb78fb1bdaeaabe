/*
 * Tracks which mouse press and fingers are held and turns their positions into fractions of the
 * game viewport. A press that begins inside the viewport starts a pointer; later moves and lifts
 * are reported only for pointers started that way. setViewport() supplies the scales the
 * conversions rely on.
 */
#include "platform/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace cd {

void PointerTranslator::setViewport(PixelRect viewport, Vec2 drawableSize, Vec2 pixelsPerPoint)
{
    viewport_ = viewport;
    drawableSize_ = drawableSize;
    pixelsPerPoint_ = pixelsPerPoint;
}

Vec2 PointerTranslator::toViewport(Vec2 pixel) const
{
    // Not clamped: a drag that leaves the viewport gives values below 0 or above 1. With a width
    // of 540 at x = 0, pixel 270 gives 0.5 and pixel 675 gives 1.25. The max avoids dividing by
    // zero.
    return {(pixel.x - float(viewport_.x)) / float(std::max(viewport_.width, 1)),
            (pixel.y - float(viewport_.y)) / float(std::max(viewport_.height, 1))};
}

std::optional<PointerEvent> PointerTranslator::mouseButton(bool down, Vec2 windowPoint)
{
    const Vec2 pixel = windowPoint * pixelsPerPoint_;
    if (down) {
        if (mouseDown_ || !viewport_.contains(pixel)) return std::nullopt;
        mouseDown_ = true;
        mouseLast_ = toViewport(pixel);
        return PointerEvent{PointerEvent::Type::Down, 0, mouseLast_};
    }
    // A release counts wherever it happens, so a press dragged outside still ends; one whose press
    // was ignored is dropped.
    if (!mouseDown_) return std::nullopt;
    mouseDown_ = false;
    return PointerEvent{PointerEvent::Type::Up, 0, toViewport(pixel)};
}

std::optional<PointerEvent> PointerTranslator::mouseMove(Vec2 windowPoint)
{
    // A touch game: the mouse only counts while pressed, like a finger.
    if (!mouseDown_) return std::nullopt;
    mouseLast_ = toViewport(windowPoint * pixelsPerPoint_);
    return PointerEvent{PointerEvent::Type::Move, 0, mouseLast_};
}

std::optional<PointerEvent> PointerTranslator::finger(PointerEvent::Type type, std::int64_t fingerId, Vec2 windowFraction)
{
    // Fractions scale straight to drawable pixels, so pixelsPerPoint_ plays no part here.
    const Vec2 pixel = windowFraction * drawableSize_;
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.systemId == fingerId; });
    if (type == PointerEvent::Type::Down) {
        if (it != fingers_.end() || !viewport_.contains(pixel)) return std::nullopt;
        // With fingers 1 and 2 down, lifting 1 makes the next finger 1 again.
        std::int64_t id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointerId == id; })) ++id;
        fingers_.push_back({fingerId, id, toViewport(pixel)});
        return PointerEvent{type, id, fingers_.back().last};
    }
    if (it == fingers_.end()) return std::nullopt;
    it->last = toViewport(pixel);
    // Copied out before the erase below invalidates the iterator.
    const PointerEvent event{type, it->pointerId, it->last};
    if (type == PointerEvent::Type::Up || type == PointerEvent::Type::Cancel) fingers_.erase(it);
    return event;
}

std::vector<PointerEvent> PointerTranslator::cancelAll()
{
    std::vector<PointerEvent> events;
    if (mouseDown_) events.push_back({PointerEvent::Type::Cancel, 0, mouseLast_});
    for (const Finger& f : fingers_) events.push_back({PointerEvent::Type::Cancel, f.pointerId, f.last});
    // Forgetting the presses means their late moves and releases are ignored, so no pointer ends
    // twice.
    mouseDown_ = false;
    fingers_.clear();
    return events;
}

} // namespace cd
