#pragma once

#include "platform/ui/UiFixture.h"

namespace cd::uitest {

// The touch kit over the lower half of the screen: the touchpad across all of it, a
// touch zone at its left and a button at its right drawn above it. The upper half is
// open game area except for an image that catches presses.
inline const char* touchScene = R"({"objects": [
    {"name": "Manager", "components": [{"type": "UiTestReceiver"}, {"type": "TapGesture"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pad", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}, {"type": "Touchpad"}]},
        {"name": "Zone", "components": [{"type": "RectTransform", "anchorMin": [0.15, 0.15], "anchorMax": [0.15, 0.15], "sizeDelta": [200, 200]},
            {"type": "TouchZone", "onPress": [{"target": "Manager", "operation": "Say", "argument": "zone down"}],
                                  "onRelease": [{"target": "Manager", "operation": "Say", "argument": "zone up"}]}]},
        {"name": "PadButton", "components": [{"type": "RectTransform", "anchorMin": [0.85, 0.15], "anchorMax": [0.85, 0.15], "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Manager", "operation": "Ping"}]}]},
        {"name": "Banner", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.85], "anchorMax": [0.5, 0.85], "sizeDelta": [300, 150]},
            {"type": "Image"}]},
        {"name": "Caption", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.7], "anchorMax": [0.5, 0.7], "sizeDelta": [300, 150]},
            {"type": "Text", "text": "Tap to start"}]}]}]})";

// Where a finger goes, in viewport units.
namespace spot {
inline constexpr Vec2 pad{0.5f, 0.75f};       // the touchpad, nothing above it
inline constexpr Vec2 padEdge{0.5f, 0.95f};   // the touchpad, elsewhere
inline constexpr Vec2 zone{0.15f, 0.85f};     // the touch zone (over the pad)
inline constexpr Vec2 button{0.85f, 0.85f};   // the button (over the pad)
inline constexpr Vec2 open{0.5f, 0.4f};       // open game area
inline constexpr Vec2 banner{0.5f, 0.15f};    // an image that catches presses
inline constexpr Vec2 caption{0.5f, 0.3f};    // a text that does not
} // namespace spot

} // namespace cd::uitest
