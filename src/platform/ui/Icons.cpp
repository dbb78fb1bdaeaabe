/*
 * Maps icon names to code points of the icon font. One table holds both: iconCodePoint searches it
 * for a single name, and code that wants to list the valid names walks the same rows through
 * iconTable, so a new icon needs only a new row.
 */
#include "platform/ui/Icons.h"

namespace cd {

const std::vector<std::pair<std::string_view, char32_t>>& iconTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string_view, char32_t>> table{
        {"star", 0xF005},
        {"star-empty", 0xF006},
        {"lock", 0xF023},
        {"unlock", 0xF09C},
        {"pause", 0xF04C},
        {"play", 0xF04B},
        {"stop", 0xF04D},
        {"coin", 0xF155},
        {"money", 0xF0D6},
        {"gem", 0xF219},
        {"bolt", 0xF0E7},
        {"cog", 0xF013},
        {"music", 0xF001},
        {"volume", 0xF028},
        {"volume-off", 0xF026},
        {"heart", 0xF004},
        {"arrow-left", 0xF060},
        {"arrow-right", 0xF061},
        {"arrow-up", 0xF062},
        {"arrow-down", 0xF063},
        {"redo", 0xF01E},
        {"refresh", 0xF021},
        {"video", 0xF03D},
        {"film", 0xF008},
        {"trophy", 0xF091},
        {"shopping-cart", 0xF07A},
        {"gift", 0xF06B},
        {"map", 0xF279},
        {"home", 0xF015},
        {"close", 0xF00D},
        {"check", 0xF00C},
        {"plus", 0xF067},
        {"minus", 0xF068},
        {"info", 0xF129},
        {"question", 0xF128},
        {"exclamation", 0xF12A},
        {"bars", 0xF0C9},
        {"shield", 0xF132},
        {"hammer", 0xF0E3},
        {"bomb", 0xF1E2},
        {"crosshairs", 0xF05B},
        {"clock", 0xF017},
        {"hand", 0xF25A},
        {"share", 0xF1E0},
        {"flag", 0xF024},
        {"user", 0xF007},
        {"globe", 0xF0AC},
        {"fire", 0xF06D},
        {"snowflake", 0xF2DC},
    };
    return table;
}

std::optional<char32_t> iconCodePoint(std::string_view name)
{
    // Scans in table order and matches exactly: "star" gives 0xF005, while "Star" or an empty name
    // gives nullopt.
    for (const auto& [iconName, cp] : iconTable())
        if (iconName == name) return cp;
    return std::nullopt;
}

} // namespace cd
