#pragma once

#include "platform/scene/ClassInfo.h"
#include "platform/ui/UiEnums.h"
#include "platform/ui/UiPart.h"

namespace cd {

// The root of an interface. A screen-space canvas covers the whole screen (see
// UiSystem for its size) and draws over the 3D scene; canvases draw in increasing
// sortingOrder, equal orders in hierarchy order. A canvas inside another canvas is just
// part of the outer one. A screen canvas that `coversBelow` stands for the whole screen
// (a full-screen film): canvases under it neither draw nor catch presses.
//
// A "World" canvas stands in the 3D scene instead (a health bar over an enemy): its
// RectTransform's sizeDelta is its size in canvas units and its pivot the point that
// sits at the object's origin; the object's transform places it, so that one canvas unit
// is the transform's scale in world units. It faces the object's -z side (a Billboard
// turns it to the camera), is hidden by opaque things in front of it, draws among the
// see-through surfaces, and never catches presses.
class Canvas : public UiPart {
public:
    Role uiRole() const override { return Role::Canvas; }
    int sortingOrder = 0;
    bool coversBelow = false;
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;

    bool inWorld() const { return renderMode == CanvasRenderMode::World; }

    static void describe(ClassBuilder<Canvas>& c)
    {
        c.field("sortingOrder", &Canvas::sortingOrder).field("renderMode", &Canvas::renderMode).field("coversBelow", &Canvas::coversBelow);
    }

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace cd
