#pragma once

#include "platform/ui/OperationBinding.h"
#include "platform/ui/UiControl.h"

#include <cstdint>
#include <vector>

namespace cd {

// A pressable control. A click fires when a pointer that went down on the button
// lifts while still over it; it then calls each of onClick's bindings in order. A
// button that is not interactable ignores presses, but still keeps them from the game
// and from anything under it. A drag that begins on a button inside a scroll view
// becomes that scroll view's drag (and the button does not fire).
//
// Its look tints its whole subtree (its image, label and icons): normalColor,
// pressedColor while pressed and over it, disabledColor when not interactable; while
// pressed it also scales by pressedScale about its centre.
class Button : public UiControl {
public:
    Role uiRole() const override { return Role::Button; }
    bool interactable = true;
    std::vector<OperationBinding> onClick;
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.75f};
    float pressedScale = 0.95f;
    // A press that travels further than this (canvas units) inside a scroll view is a drag.
    float dragThreshold = 20.0f;

    void setInteractable(bool on);
    bool isPressed() const { return pressing_ && over_; }
    // The tint and scale its subtree draws with now.
    Color currentTint() const;
    float currentScale() const { return isPressed() ? pressedScale : 1.0f; }
    // Fires onClick as a release would (tests, keyboard shortcuts); nothing if not interactable.
    void click();

    void pointerDown(const PointerInfo& p) override;
    UiControl* pointerMove(const PointerInfo& p) override;
    void pointerUp(const PointerInfo& p, bool cancelled) override;
    bool catchesOwnRect() const override { return true; }

    static void describe(ClassBuilder<Button>& c)
    {
        c.field("interactable", &Button::interactable)
            .field("onClick", &Button::onClick)
            .field("normalColor", &Button::normalColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("pressedScale", &Button::pressedScale)
            .field("dragThreshold", &Button::dragThreshold)
            .operation("Click", &Button::click);
    }

protected:
    void onDisable() override;

private:
    bool pressing_ = false;
    bool over_ = false;
    std::int64_t pointer_ = 0;
};

} // namespace cd
