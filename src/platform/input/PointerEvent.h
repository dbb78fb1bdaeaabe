#pragma once

#include "platform/engine/Math.h"

#include <cstdint>

namespace cd {

// One finger (or the mouse, which acts as finger 0) going down, moving or lifting.
// Positions are normalised to the game's viewport: (0, 0) top left, (1, 1) bottom
// right, letterbox bars excluded; the window layer converts from pixels.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    std::int64_t pointerId = 0;
    Vec2 position{0.0f};
};

// Keys the game binds to behaviour: Esc on desktop and the back button on Android; and
// the player leaving the game: the window lost focus, or the app went to the background.
enum class KeyCommand { Back, FocusLost };

} // namespace cd
