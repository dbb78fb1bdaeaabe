/*
 * Converts between UTF-8 bytes and code points. The decoding loop hands a shared index to the
 * single-step reader, which moves it by at least one byte per call, so malformed input cannot
 * stall it. Encoding replaces surrogates and values above 0x10FFFF with U+FFFD.
 */
#include "platform/ui/Utf8.h"

namespace cd::utf8 {

// Requires at < text.size(), since the lead byte is read unchecked.
char32_t next(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        least = 0x10000;
    } else {
        ++at;
        return replacementCharacter;
    }
    // Must precede the loop below, which reads up to length - 1 bytes past the lead.
    if (at + std::size_t(length) > text.size()) {
        ++at;
        return replacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(at + std::size_t(i));
        if ((b & 0xC0) != 0x80) {
            ++at;
            return replacementCharacter;
        }
        // Six payload bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 yields 0, under the two-byte minimum 0x80, so it is rejected as overlong.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return replacementCharacter;
    }
    at += std::size_t(length);
    return cp;
}

std::u32string decode(std::string_view text)
{
    std::u32string out;
    // Enough for every input, as each code point consumes at least one byte.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) out.push_back(next(text, at));
    return out;
}

std::string encode(char32_t cp)
{
    std::string out;
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = replacementCharacter;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        return encode(replacementCharacter);
    }
    return out;
}

} // namespace cd::utf8
