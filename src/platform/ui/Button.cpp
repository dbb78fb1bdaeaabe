/*
 * Follows one pointer from press to release and turns it into a click, a hand-over to a scroll
 * view, or nothing. pointerDown stores the pointer's id, and moves and releases from other
 * pointers are ignored until it lifts or the button is disabled.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/ScrollRect.h"

namespace cd {

void Button::setInteractable(bool on)
{
    interactable = on;
    if (!on) pressing_ = false;
}

Color Button::currentTint() const
{
    if (!interactable) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Button::click()
{
    if (!interactable || !isActiveAndEnabled()) return;
    invokeAll(onClick, world().log(), "button \"" + gameObject().name() + "\"");
}

void Button::pointerDown(const PointerInfo& p)
{
    if (!interactable || pressing_) return;
    pressing_ = true;
    over_ = true;
    pointer_ = p.pointerId;
}

UiControl* Button::pointerMove(const PointerInfo& p)
{
    if (!pressing_ || p.pointerId != pointer_) return nullptr;
    over_ = p.over;
    // Travel is measured from the press point: with the default threshold, a move of (12, 16) is
    // exactly 20 long and still a press.
    if (glm::length(p.canvas - p.pressCanvas) <= dragThreshold) return nullptr;
    GameObject* parent = gameObject().parent();
    ScrollRect* scroll = parent ? parent->getComponentInParent<ScrollRect>() : nullptr;
    if (!scroll || !scroll->isActiveAndEnabled()) return nullptr;
    return scroll;
}

void Button::pointerUp(const PointerInfo& p, bool cancelled)
{
    if (!pressing_ || p.pointerId != pointer_) return;
    pressing_ = false;
    over_ = false;
    if (!cancelled && p.over && interactable) click();
}

void Button::onDisable()
{
    pressing_ = false;
    over_ = false;
}

} // namespace cd
