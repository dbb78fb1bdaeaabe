#pragma once

#include "platform/engine/Math.h"
#include "platform/input/PointerEvent.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cd {

// A rectangle of pixels with its origin at the top left of the window.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= float(x) && p.y >= float(y) && p.x < float(x + width) && p.y < float(y + height); }
};

// Turns mouse and finger input in window coordinates into pointer events in the game
// viewport: normalised to it, with presses outside it ignored. The mouse is pointer 0;
// each finger gets the smallest free number from 1 while it is down.
class PointerTranslator {
public:
    // `viewport` in drawable pixels; `pixelsPerPoint` is drawable size over window size
    // (2 on a high-density screen), since mouse positions come in window points.
    void setViewport(PixelRect viewport, Vec2 drawableSize, Vec2 pixelsPerPoint);

    std::optional<PointerEvent> mouseButton(bool down, Vec2 windowPoint);
    std::optional<PointerEvent> mouseMove(Vec2 windowPoint);
    // Fingers report positions as fractions of the window.
    std::optional<PointerEvent> finger(PointerEvent::Type type, std::int64_t fingerId, Vec2 windowFraction);
    // Lifts every pointer as cancelled (the window lost focus).
    std::vector<PointerEvent> cancelAll();

    Vec2 toViewport(Vec2 drawablePixel) const;

private:
    struct Finger {
        std::int64_t systemId;
        std::int64_t pointerId;
        Vec2 last;
    };
    PixelRect viewport_{0, 0, 1, 1};
    Vec2 drawableSize_{1.0f};
    Vec2 pixelsPerPoint_{1.0f};
    bool mouseDown_ = false;
    Vec2 mouseLast_{0.0f};
    std::vector<Finger> fingers_;
};

} // namespace cd
