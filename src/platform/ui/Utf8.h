#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cd::utf8 {

// Drawn in place of anything that is not valid UTF-8, so that a broken string shows
// where it is broken instead of vanishing.
inline constexpr char32_t replacementCharacter = 0xFFFD;

// The code point starting at `text[at]`; advances `at` past it. A malformed, overlong
// or truncated sequence (or a surrogate) gives U+FFFD and skips one byte.
char32_t next(std::string_view text, std::size_t& at);

std::u32string decode(std::string_view text);
std::string encode(char32_t codePoint);

} // namespace cd::utf8
