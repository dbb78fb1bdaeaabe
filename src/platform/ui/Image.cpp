/*
 * Resolves icon names to code points and draws an Image as either an icon or a filled shape. Scene
 * data comes in through decode and later changes through setIcon; both store the name and its code
 * point together, so paint needs no lookup by name. paint tries the icon first, and otherwise cuts
 * a rounded rectangle down by the fill settings.
 */
#include "platform/ui/Image.h"

#include "platform/ui/Font.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>

namespace cd {

FieldError FieldCodec<IconName>::decode(const Value& v, IconName& out, DecodeContext&)
{
    // Null or "" clears the icon, so the image draws its shape again.
    if (v.isNull() || (v.isString() && v.asString().empty())) {
        out = {};
        return std::nullopt;
    }
    if (!v.isString()) return detail::expected("an icon name", v);
    const auto cp = iconCodePoint(v.asString());
    if (!cp) {
        std::string known;
        for (const auto& [name, code] : iconTable()) known += (known.empty() ? "" : ", ") + std::string(name);
        return "unknown icon \"" + v.asString() + "\" (known: " + known + ")";
    }
    out = {v.asString(), *cp};
    return std::nullopt;
}

bool Image::setIcon(const std::string& name)
{
    if (name.empty()) {
        icon = {};
        return true;
    }
    const auto cp = iconCodePoint(name);
    // An unknown name leaves the current icon in place.
    if (!cp) return false;
    icon = {name, *cp};
    return true;
}

void Image::paint(UiPainter& painter, const CanvasRect& rect) const
{
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    if (!icon.empty()) {
        const Font& font = painter.fonts().icons();
        const Glyph* g = font.find(icon.codePoint);
        // A glyph without area would divide by zero below.
        if (!g || g->size.x <= 0.0f || g->size.y <= 0.0f) return;
        // The smaller ratio keeps the proportions: a 20 x 40 glyph in a 100 x 100 rectangle scales
        // by min(5, 2.5), giving 50 x 100.
        const float s = std::min(rect.width / g->size.x, rect.height / g->size.y);
        const Vec2 size = g->size * s;
        const Vec2 min = rect.center() - size * 0.5f;
        painter.quad(&font.atlas(), min, min + size, g->uvMin, g->uvMax, color);
        return;
    }

    // The field can be set without setFillAmount, so the range is enforced here too.
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod != FillMethod::None && amount <= 0.0f) return;
    std::vector<Vec2> shape = shapes::roundedRect(rect, cornerRadius);
    switch (fillMethod) {
    case FillMethod::None: break;
    case FillMethod::Horizontal:
        // With x 10, width 200 and amount 0.25, Right keeps x from 160 to 210; any other origin
        // keeps 10 to 60.
        if (fillOrigin == FillOrigin::Right)
            shape = shapes::clipHalfPlane(shape, {1.0f, 0.0f}, rect.right() - amount * rect.width);
        else
            shape = shapes::clipHalfPlane(shape, {-1.0f, 0.0f}, -(rect.x + amount * rect.width));
        break;
    case FillMethod::Vertical:
        if (fillOrigin == FillOrigin::Top)
            shape = shapes::clipHalfPlane(shape, {0.0f, -1.0f}, -(rect.y + amount * rect.height));
        else
            shape = shapes::clipHalfPlane(shape, {0.0f, 1.0f}, rect.bottom() - amount * rect.height);
        break;
    case FillMethod::Radial360: {
        float start = 0.0f;
        switch (fillOrigin) {
        case FillOrigin::Right: start = 90.0f; break;
        case FillOrigin::Bottom: start = 180.0f; break;
        case FillOrigin::Left: start = 270.0f; break;
        default: break;
        }
        const float sweep = 360.0f * amount * (fillClockwise ? 1.0f : -1.0f);
        for (const auto& piece : shapes::sector(shape, rect.center(), start, sweep)) painter.convex(piece, color);
        return;
    }
    }
    painter.convex(shape, color);
}

} // namespace cd
