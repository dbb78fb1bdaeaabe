#pragma once

#include "platform/ui/UiPart.h"
#include "platform/engine/Math.h"

#include <cstdint>

namespace cd {

// A pointer as the controls see it. Canvas units (x right, y down).
struct PointerInfo {
    std::int64_t pointerId = 0;
    Vec2 canvas{0.0f};      // where it is now
    Vec2 pressCanvas{0.0f}; // where it went down
    Vec2 viewport{0.0f};    // where it is now, in normalised viewport units
    bool over = false;      // the hit test at `canvas` lands on this control
};

// An interface control that handles presses: a button, a scroll view. A press that
// lands on one (or on a graphic inside one) is the interface's, never the game's. The
// input system sends every later move and the lift of that pointer to the same control.
class UiControl : public UiPart {
public:
    Role uiRole() const override { return Role::Control; }
    virtual void pointerDown(const PointerInfo&) {}
    // The control that takes the pointer over from here on (a scroll view taking a
    // drag that began on one of its buttons), or null to keep it.
    virtual UiControl* pointerMove(const PointerInfo&) { return nullptr; }
    // `cancelled`: the pointer was taken away or the press was cancelled; nothing fires.
    virtual void pointerUp(const PointerInfo&, bool cancelled) { (void)cancelled; }
    // Catches presses over its own rectangle even with no graphic there.
    virtual bool catchesOwnRect() const { return false; }
};

// A control of the touch kit (the touchpad, touch zones): it sits in the interface's
// hierarchy and draw order, but a finger on it is a touch on the game (taps still count)
// and a finger may slide from one touch control onto another.
class TouchControl : public UiPart {
public:
    Role uiRole() const final { return Role::Touch; }
    // A finger landed here (or slid on from another touch control: `handedOver`).
    // True: this control follows that finger from now on.
    virtual bool touchBegan(const PointerInfo& finger, bool handedOver) = 0;
    // False: this control lets the finger go, and it may pass to the touch control it
    // slides onto.
    virtual bool touchMoved(const PointerInfo& finger) = 0;
    virtual void touchEnded(const PointerInfo& finger, bool cancelled) = 0;
};

} // namespace cd
