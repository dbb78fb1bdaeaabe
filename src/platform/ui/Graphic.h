#pragma once

#include "platform/ui/UiPart.h"
#include "platform/ui/RectTransform.h"

namespace cd {

class UiPainter;

// Something an interface object draws in its rectangle: an image or a text.
class Graphic : public UiPart {
public:
    Role uiRole() const final { return Role::Graphic; }
    virtual void paint(UiPainter& painter, const CanvasRect& rect) const = 0;
    // Whether a press on it is caught here (and kept from the game behind).
    virtual bool catchesPointer() const = 0;
};

} // namespace cd
