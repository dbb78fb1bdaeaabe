#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/UiEnums.h"

#include <string>

namespace cd {

// An icon name from the table in Icons.h, checked when the scene loads.
struct IconName {
    std::string name;
    char32_t codePoint = 0;
    bool empty() const { return name.empty(); }
};

template <>
struct FieldCodec<IconName> : PlainCopy<IconName> {
    static std::string typeName() { return "icon"; }
    static FieldError decode(const Value& v, IconName& out, DecodeContext&);
};

// A filled shape in its rectangle: a plain or rounded rectangle, or an icon.
//
// fillMethod / fillAmount (0..1) show part of it: Horizontal from the left (or right)
// edge, Vertical from the bottom (or top), Radial360 as a clock hand sweeping from the
// middle of the top edge (or fillOrigin's edge), clockwise unless fillClockwise is off.
// A radial fill of a circle (cornerRadius at half the size) is a pie.
//
// With `icon` set the image draws that Font Awesome glyph, fitted to the rectangle and
// centred, in `color`, instead of the shape; fills do not apply to icons.
class Image : public Graphic {
public:
    Color color{1.0f};
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Unset;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    float cornerRadius = 0.0f;
    IconName icon;
    bool raycastTarget = true;

    void setFillAmount(float amount) { fillAmount = amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount; }
    void setColor(Color c) { color = c; }
    // Game code and scene data may switch icons by name; false if there is no such icon.
    bool setIcon(const std::string& name);

    void paint(UiPainter& painter, const CanvasRect& rect) const override;
    bool catchesPointer() const override { return raycastTarget; }

    static void describe(ClassBuilder<Image>& c)
    {
        c.field("color", &Image::color)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillClockwise", &Image::fillClockwise)
            .field("fillAmount", &Image::fillAmount)
            .field("cornerRadius", &Image::cornerRadius)
            .field("icon", &Image::icon)
            .field("raycastTarget", &Image::raycastTarget)
            .operation("SetFillAmount", &Image::SetFillAmount);
    }

    void SetFillAmount(float amount) { setFillAmount(amount); }
};

} // namespace cd
