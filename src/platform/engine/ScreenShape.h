#pragma once

#include "platform/engine/Math.h"

#include <optional>
#include <string>

namespace cd {

// How far the parts of a screen that hide or round off what is drawn there (a notch,
// rounded corners, a home indicator) reach in from each edge, in pixels.
struct SafeInsets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
    bool operator==(const SafeInsets&) const = default;
};

// A fraction of the screen: x right and y down from the top left, 0 to 1.
struct ScreenArea {
    Vec2 min{0.0f};
    Vec2 max{1.0f};
};

// The picture the game fills, in pixels, and its safe area. The app provides one to the
// world (world.service<ScreenShape>()): the window's, or the --window-size of a headless
// run. The camera frames the arena for its aspect and the interface lays out on it.
struct ScreenShape {
    int width = 540;
    int height = 960;
    SafeInsets insets;

    float aspect() const { return float(width) / float(height > 0 ? height : 1); }
    // Where controls and labels may go; backgrounds still run to the edges.
    ScreenArea safeArea() const;
};

// "450x1000": a width and a height from 64 to 8192 pixels; nothing for anything else.
std::optional<ScreenShape> parseScreenSize(const std::string& text);

// "T,R,B,L": four whole or decimal numbers of pixels, none negative; nothing for anything else.
std::optional<SafeInsets> parseSafeInsets(const std::string& text);

// Why these insets leave no room on this screen (their sum across either side reaches
// half of it); empty when they fit.
std::string insetsProblem(const SafeInsets& insets, int width, int height);

} // namespace cd
