#pragma once

#include "platform/ui/RectTransform.h"

#include <string_view>

namespace cd {

class FontLibrary;
class Text;

// Where a text would sit if a label showed it: its widest line and the height of its
// lines, in canvas units, laid out with the label's font size, weight, wrapping and tags
// inside `rect`, as the label draws it.
struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
    // The last line's gap below it may reach past the box: a tenth of the font size.
    bool fitsIn(const CanvasRect& rect, float fontSize) const
    {
        return width <= rect.width + 0.5f && height <= rect.height + 0.1f * fontSize;
    }
};
TextExtent measureText(const FontLibrary& fonts, const Text& label, std::string_view text, const CanvasRect& rect,
                       float fontSize);

// The size the label draws `text` at: its fontSize, or with minFontSize set, the largest
// size down to minFontSize (in steps of 2) at which the text fits; minFontSize when none
// does.
float fittedFontSize(const FontLibrary& fonts, const Text& label, std::string_view text, const CanvasRect& rect);

} // namespace cd
