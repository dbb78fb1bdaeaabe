/*
 * Measures text by running a full layout, and finds a fitting font size by repeating that at
 * smaller sizes.
 */
#include "platform/ui/TextFit.h"

#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace cd {

TextExtent measureText(const FontLibrary& fonts, const Text& label, std::string_view text, const CanvasRect& rect,
                       float fontSize)
{
    const TextLayout layout =
        layoutText(fonts, parseRichText(text, label.color, label.bold, label.richText), fontSize, label.alignment, label.wrap, rect);
    TextExtent extent;
    for (float width : layout.lineWidths) extent.width = std::max(extent.width, width);
    // A layout without lines gives a zero extent.
    extent.height = layout.lineHeight * float(layout.lineWidths.size());
    return extent;
}

float fittedFontSize(const FontLibrary& fonts, const Text& label, std::string_view text, const CanvasRect& rect)
{
    // A minimum of zero or below, or not under fontSize, turns shrinking off.
    if (label.minFontSize <= 0.0f || label.minFontSize >= label.fontSize) return label.fontSize;
    // With fontSize 20 and minFontSize 15 this tries 20, 18 and 16, then returns 15 unmeasured.
    for (float size = label.fontSize; size > label.minFontSize; size -= 2.0f)
        if (measureText(fonts, label, text, rect, size).fitsIn(rect, size)) return size;
    return label.minFontSize;
}

} // namespace cd
