/*
 * Lets a touch control own one finger at a time: both classes keep its id in finger_ and refuse a
 * second finger while it is set. The id is taken in touchBegan(), checked in touchMoved() and
 * touchEnded(), and dropped on lift or disable. The pad records positions, while the zone runs its
 * bindings on press and release.
 */
#include "platform/input/Touchpad.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/RectTransform.h"

namespace cd {

bool Touchpad::touchBegan(const PointerInfo& finger, bool)
{
    if (finger_) return false;
    finger_ = finger.pointerId;
    start_ = current_ = finger.canvas;
    currentViewport_ = finger.viewport;
    TargettingIsActive = true;
    return true;
}

bool Touchpad::touchMoved(const PointerInfo& finger)
{
    if (finger_ != finger.pointerId) return false;
    current_ = finger.canvas;
    currentViewport_ = finger.viewport;
    return true;
}

void Touchpad::touchEnded(const PointerInfo& finger, bool)
{
    if (finger_ != finger.pointerId) return;
    current_ = finger.canvas;
    currentViewport_ = finger.viewport;
    finger_.reset();
    TargettingIsActive = false;
}

void Touchpad::onDisable()
{
    finger_.reset();
    TargettingIsActive = false;
}

bool TouchZone::touchBegan(const PointerInfo& finger, bool)
{
    if (finger_) return false;
    finger_ = finger.pointerId;
    invokeAll(onPress, world().log(), "touch zone \"" + gameObject().name() + "\"");
    return true;
}

bool TouchZone::touchMoved(const PointerInfo& finger)
{
    if (finger_ != finger.pointerId) return false;
    const RectTransform* rt = getComponent<RectTransform>();
    // Without a RectTransform there is no edge to slide off, so the zone holds the finger until
    // its lift.
    if (!rt || rt->canvasRect().contains(finger.canvas)) return true;
    release();
    return false;
}

void TouchZone::touchEnded(const PointerInfo& finger, bool)
{
    if (finger_ == finger.pointerId) release();
}

void TouchZone::release()
{
    // Cleared before the bindings run, so they already see isPressed() as false.
    finger_.reset();
    invokeAll(onRelease, world().log(), "touch zone \"" + gameObject().name() + "\"");
}

void TouchZone::onDisable() { finger_.reset(); }

} // namespace cd
