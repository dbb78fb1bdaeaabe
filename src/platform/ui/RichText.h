#pragma once

#include "platform/engine/Math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace cd {

// One character of a text as it will be drawn: tags already taken out.
struct StyledChar {
    char32_t codePoint = 0;
    bool bold = false;
    Color color{1.0f};
};

// Splits UTF-8 text with the tags <b>...</b> and <color=#RRGGBB>...</color> (also
// #RRGGBBAA and a few colour names) into styled characters. Tags nest; one left open
// runs to the end of the text; a closing tag with nothing open, and any tag we do not
// know, stay in the text as written, so a typo shows up on screen rather than vanishing.
// With `richText` false every '<' is just a character.
std::vector<StyledChar> parseRichText(std::string_view text, Color baseColor, bool baseBold, bool richText = true);

// "#RRGGBB", "#RRGGBBAA", or one of: black, white, red, green, blue, yellow, orange,
// purple, grey, gray.
std::optional<Color> parseTagColor(std::string_view text);

} // namespace cd
