#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace cd {

// Icon names an Image may show, each a glyph of the Font Awesome font (version 4 code
// points, as Debian ships it).
const std::vector<std::pair<std::string_view, char32_t>>& iconTable();
std::optional<char32_t> iconCodePoint(std::string_view name);

} // namespace cd
