/*
 * Turns tagged UTF-8 text into a flat list of characters that each carry their own bold flag and
 * colour. parseRichText walks the text once, keeping a bold counter and a stack of colours; a
 * recognised tag changes that state and is skipped, and everything else is emitted in the current
 * style. parseTagColor reads the colour values, both hex and named.
 */
#include "platform/ui/RichText.h"

#include "platform/ui/Utf8.h"

#include <array>
#include <utility>

namespace cd {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds only the ASCII letters A to Z; other bytes must match exactly.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Longest tag we look for; anything longer between '<' and '>' is text.
constexpr std::size_t longestTag = 24;

} // namespace

std::optional<Color> parseTagColor(std::string_view text)
{
    if (!text.empty() && text[0] == '#') {
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
        // Each step reads two digits after the '#' into one channel: "#FF8000" gives 255/255,
        // 128/255 and 0, and alpha keeps its preset 1 unless a fourth pair is there.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            const int hi = hexDigit(text[i + 1]);
            const int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    static const std::array<std::pair<std::string_view, Color>, 10> names{{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    }};
    for (const auto& [name, color] : names)
        if (equalsIgnoringCase(name, text)) return color;
    return std::nullopt;
}

std::vector<StyledChar> parseRichText(std::string_view text, Color baseColor, bool baseBold, bool richText)
{
    std::vector<StyledChar> out;
    // The byte count is enough room, as a character takes at least one byte.
    out.reserve(text.size());
    // A counter rather than a flag, so that in "<b><b>x</b>y" the y is still bold. baseBold is
    // kept apart, so no closing tag can switch it off.
    int boldDepth = 0;
    // Open colours, innermost last; closing one brings back the colour around it, or baseColor
    // when none is left.
    std::vector<Color> colors;

    auto current = [&](char32_t cp) {
        return StyledChar{cp, baseBold || boldDepth > 0, colors.empty() ? baseColor : colors.back()};
    };
    // A recognised tag changes the style and returns true; anything else is left as text.
    auto applyTag = [&](std::string_view tag) {
        if (equalsIgnoringCase(tag, "b")) {
            ++boldDepth;
            return true;
        }
        if (equalsIgnoringCase(tag, "/b")) {
            if (boldDepth == 0) return false;
            --boldDepth;
            return true;
        }
        if (equalsIgnoringCase(tag, "/color")) {
            if (colors.empty()) return false;
            colors.pop_back();
            return true;
        }
        if (tag.size() > 6 && equalsIgnoringCase(tag.substr(0, 6), "color=")) {
            std::string_view value = tag.substr(6);
            // Strips quotes only as a matching pair; the size test keeps a lone quote from
            // counting as both ends.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            if (auto c = parseTagColor(value)) {
                colors.push_back(*c);
                return true;
            }
        }
        return false;
    };

    for (std::size_t at = 0; at < text.size();) {
        if (richText && text[at] == '<') {
            // The nearest '>' ends the candidate. When it is no tag, only the '<' is emitted and
            // the scan resumes right after it, so in "<<b>x" the first '<' is shown and "<b>"
            // still works.
            const std::size_t close = text.find('>', at + 1);
            if (close != std::string_view::npos && close - at - 1 <= longestTag && applyTag(text.substr(at + 1, close - at - 1))) {
                at = close + 1;
                continue;
            }
        }
        // utf8::next moves `at` past the character it reads, which is what advances the loop here.
        out.push_back(current(utf8::next(text, at)));
    }
    return out;
}

} // namespace cd
