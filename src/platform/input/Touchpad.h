#pragma once

#include "platform/ui/OperationBinding.h"
#include "platform/ui/UiControl.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cd {

// The aiming pad of the touch kit: an area of the interface (its RectTransform) that
// follows one finger.
//
// TargettingIsActive is set when a finger goes down on the pad and no finger is already
// down on it, or when a finger that began on another touch control slides onto it
// (again only if the pad has no finger). It is cleared when that finger lifts or is
// cancelled, wherever it is by then: the pad keeps its finger when it slides off.
// Other fingers on the pad meanwhile change nothing.
//
// The pad sits in the interface's draw order: a button drawn above it takes the press.
// A finger on the pad is still a touch on the game, so it may also be a tap.
class Touchpad : public TouchControl {
public:
    bool TargettingIsActive = false;

    // The finger the pad follows, if any.
    std::optional<std::int64_t> fingerId() const { return finger_; }
    // How far that finger has moved since the pad took it (where it went down, or where
    // it slid on), in canvas units with x right and y DOWN (up the screen is negative).
    Vec2 dragSinceDown() const { return finger_ ? current_ - start_ : Vec2(0.0f); }
    // Where the finger is now, in normalised viewport units (for a camera ray) and in
    // canvas units.
    Vec2 fingerPosition() const { return currentViewport_; }
    Vec2 fingerCanvasPosition() const { return current_; }
    // Where the pad took it, in canvas units.
    Vec2 downPosition() const { return start_; }

    bool touchBegan(const PointerInfo& finger, bool handedOver) override;
    bool touchMoved(const PointerInfo& finger) override;
    void touchEnded(const PointerInfo& finger, bool cancelled) override;

    static void describe(ClassBuilder<Touchpad>& c) { c.field("TargettingIsActive", &Touchpad::TargettingIsActive); }

protected:
    void onDisable() override;

private:
    std::optional<std::int64_t> finger_;
    Vec2 start_{0.0f};
    Vec2 current_{0.0f};
    Vec2 currentViewport_{0.0f};
};

// A button-like zone of the touch kit. It is pressed while a finger is on it; a finger
// that slides off lets it go (and may pass to the touch control it slides onto, such as
// the touchpad), and one that slides on from another touch control presses it.
class TouchZone : public TouchControl {
public:
    std::vector<OperationBinding> onPress;
    std::vector<OperationBinding> onRelease;

    bool isPressed() const { return finger_.has_value(); }

    bool touchBegan(const PointerInfo& finger, bool handedOver) override;
    bool touchMoved(const PointerInfo& finger) override;
    void touchEnded(const PointerInfo& finger, bool cancelled) override;

    static void describe(ClassBuilder<TouchZone>& c) { c.field("onPress", &TouchZone::onPress).field("onRelease", &TouchZone::onRelease); }

protected:
    void onDisable() override;

private:
    void release();
    std::optional<std::int64_t> finger_;
};

} // namespace cd
