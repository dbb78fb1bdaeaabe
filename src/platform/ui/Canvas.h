#pragma once

#include "platform/scene/ClassInfo.h"
#include "platform/ui/UiPart.h"

namespace cd {

// The root of an interface: its rectangle is the whole canvas (see UiSystem for the
// size). Canvases draw in increasing sortingOrder, equal orders in hierarchy order; a
// canvas inside another canvas is just part of the outer one.
class Canvas : public UiPart {
public:
    Role uiRole() const override { return Role::Canvas; }
    int sortingOrder = 0;

    static void describe(ClassBuilder<Canvas>& c) { c.field("sortingOrder", &Canvas::sortingOrder); }

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace cd
