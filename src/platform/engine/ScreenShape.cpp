/*
 * Turns text such as "450x1000" or "10,0,20,0" into a screen size or edge insets, and turns those
 * pixels into the fraction of the screen left for controls. The parsers check characters and
 * length before converting, so malformed text yields nothing instead of an exception. Whether
 * insets suit a given screen is left to insetsProblem; safeArea does not depend on that check,
 * since it clamps.
 */
#include "platform/engine/ScreenShape.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace cd {

namespace {

constexpr int smallestSide = 64;
constexpr int largestSide = 8192;

bool wholeNumber(const std::string& text, int& value)
{
    // Five digits at most keep the value within int, so std::stoi cannot throw.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(text);
    return true;
}

bool pixels(const std::string& text, float& value)
{
    const bool digitsAndPoint = std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    // A lone point passes the character test but would make std::stof throw.
    if (text.empty() || text.size() > 8 || !digitsAndPoint || std::count(text.begin(), text.end(), '.') > 1 || text == ".") return false;
    value = std::stof(text);
    return true;
}

} // namespace

ScreenArea ScreenShape::safeArea() const
{
    const Vec2 size(float(std::max(width, 1)), float(std::max(height, 1)));
    ScreenArea area{Vec2(insets.left, insets.top) / size, Vec2(1.0f) - Vec2(insets.right, insets.bottom) / size};
    area.min = glm::clamp(area.min, Vec2(0.0f), Vec2(1.0f));
    // With area.min as the lower bound, oversized insets give an empty area, not an inverted one:
    // at width 100, left 70 and right 50 make both x values 0.7.
    area.max = glm::clamp(area.max, area.min, Vec2(1.0f));
    return area;
}

std::optional<ScreenShape> parseScreenSize(const std::string& text)
{
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    if (!wholeNumber(text.substr(0, x), w) || !wholeNumber(text.substr(x + 1), h)) return std::nullopt;
    if (w < smallestSide || h < smallestSide || w > largestSide || h > largestSide) return std::nullopt;
    return ScreenShape{w, h, {}};
}

std::optional<SafeInsets> parseSafeInsets(const std::string& text)
{
    float values[4];
    std::istringstream in(text);
    std::string part;
    int count = 0;
    while (std::getline(in, part, ',')) {
        if (count == 4 || !pixels(part, values[count])) return std::nullopt;
        ++count;
    }
    // std::getline yields no empty part after a final comma, so "1,2,3,4," also counts four.
    // Testing count first keeps back() off empty text.
    if (count != 4 || text.back() == ',') return std::nullopt;
    return SafeInsets{values[0], values[1], values[2], values[3]};
}

std::string insetsProblem(const SafeInsets& insets, int width, int height)
{
    char line[160];
    if (insets.top + insets.bottom >= float(height) * 0.5f) {
        std::snprintf(line, sizeof line, "top and bottom insets (%g + %g) leave less than half of the height %d", double(insets.top),
                      double(insets.bottom), height);
        return line;
    }
    if (insets.left + insets.right >= float(width) * 0.5f) {
        std::snprintf(line, sizeof line, "left and right insets (%g + %g) leave less than half of the width %d", double(insets.left),
                      double(insets.right), width);
        return line;
    }
    return {};
}

} // namespace cd
