// Draws the bot's rate table (the output of --autoplay --levels A-B --tries K --skill all)
// as a PNG: win rate above, 3-star rate below, one line per skill, chapters marked.
//
//   copperdrake_curvechart TABLE.txt OUT.png

#include "platform/ui/Font.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using cd::Font;
using cd::FontLibrary;

struct Rgb {
    std::uint8_t r, g, b;
};

// Both are percentages from 0 to 100; drawPanel's yOf divides by 100.
struct Rates {
    double won = 0.0;
    double threeStars = 0.0;
};

// skill -> level -> rates
using Table = std::map<std::string, std::map<int, Rates>>;

constexpr int width = 1600;
constexpr int height = 1000;
// In pixels. With main's offset of 40 the panels span y 110 to 490 and 580 to 960, and the level
// numbers below the second one still fit in the 1000 rows.
constexpr int left = 90, right = 30, top = 70, panelHeight = 380, gap = 90;

// The names must match the table's skill column. A skill not listed here is read, and widens the
// level range, but is not drawn.
const std::array<std::pair<const char*, Rgb>, 3> skills{{{"novice", {214, 69, 65}}, {"average", {230, 150, 30}}, {"expert", {46, 160, 90}}}};

// A white RGB image, three bytes a pixel, rows from the top down. Shapes may overlap the edges, as
// their pixels go through blend, which drops those outside.
class Canvas {
public:
    Canvas() : pixels_(std::size_t(width * height * 3), 255) {}

    void blend(int x, int y, Rgb c, float alpha)
    {
        // Zero or negative alpha is normal input: line passes it for pixels beyond its soft edge.
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0.0f) return;
        std::uint8_t* p = &pixels_[std::size_t((y * width + x) * 3)];
        const std::uint8_t to[3] = {c.r, c.g, c.b};
        // Moves each channel toward the colour by alpha: from 255 toward 55 at 0.25 gives 205.
        for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(std::lround(p[i] + (to[i] - p[i]) * std::min(alpha, 1.0f)));
    }
    void rect(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1.0f)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) blend(x, y, c, alpha);
    }
    // A line `thickness` pixels wide, its edges smoothed.
    void line(float x0, float y0, float x1, float y1, Rgb c, float thickness)
    {
        // A margin of one full thickness holds the soft edge, which ends at thickness / 2 + 0.5,
        // as long as thickness is at least 1.
        const int minX = int(std::floor(std::min(x0, x1) - thickness)), maxX = int(std::ceil(std::max(x0, x1) + thickness));
        const int minY = int(std::floor(std::min(y0, y1) - thickness)), maxY = int(std::ceil(std::max(y0, y1) + thickness));
        const float dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                // t is the nearest point's place along the line, 0 at the start and 1 at the end.
                // The clamp rounds off the ends, and a line of no length becomes a dot.
                const float t = length2 > 0.0f ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
                const float d = std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
                // Alpha comes from the distance to the axis: at thickness 2.5 it is full up to
                // 0.75 pixels and zero from 1.75.
                blend(x, y, c, thickness * 0.5f + 0.5f - d);
            }
    }
    // Text with its baseline at y, `size` pixels to the em.
    void text(const Font& font, const cd::ImageData& atlas, const std::string& s, float x, float y, float size, Rgb c)
    {
        const float scale = size / font.bakeSize();
        for (unsigned char ch : s) {
            const cd::Glyph& g = font.glyphOrFallback(ch);
            const int w = int(g.size.x * scale), h = int(g.size.y * scale);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    const float u = g.uvMin.x + (g.uvMax.x - g.uvMin.x) * (i + 0.5f) / float(std::max(w, 1));
                    const float v = g.uvMin.y + (g.uvMax.y - g.uvMin.y) * (j + 0.5f) / float(std::max(h, 1));
                    const int ax = std::clamp(int(u * atlas.width), 0, atlas.width - 1);
                    const int ay = std::clamp(int(v * atlas.height), 0, atlas.height - 1);
                    const float coverage = atlas.pixels[std::size_t(ay * atlas.width + ax) * std::size_t(atlas.channels)] / 255.0f;
                    blend(int(x + g.offset.x * scale) + i, int(y + g.offset.y * scale) + j, c, coverage);
                }
            x += g.advance * scale;
        }
    }
    bool save(const std::string& path) const { return stbi_write_png(path.c_str(), width, height, 3, pixels_.data(), width * 3) != 0; }

private:
    std::vector<std::uint8_t> pixels_;
};

// Fills `table` and finds the lowest and highest level in it. False when the file can't be opened
// or holds no usable row; `first` and `last` mean nothing then. A repeated skill and level keeps
// the later row.
bool readTable(const std::string& path, Table& table, int& first, int& last)
{
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    std::getline(in, line); // the header
    first = 1000;
    last = 0;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        int level = 0, tries = 0;
        std::string skill;
        Rates r;
        // A row needs five columns; shorter or unreadable ones are skipped and further columns
        // ignored.
        if (!(cells >> level >> skill >> tries >> r.won >> r.threeStars)) continue;
        table[skill][level] = r;
        first = std::min(first, level);
        last = std::max(last, level);
    }
    return !table.empty();
}

// Draws one panel with its top at y0. `metric` picks the Rates field, so both panels share the
// code. The grid goes first, so that the curves lie on top of it.
void drawPanel(Canvas& canvas, const FontLibrary& fonts, const Table& table, int first, int last, int y0, const char* title,
               double Rates::*metric)
{
    const Font& font = fonts.regular();
    const cd::ImageData& atlas = fonts.atlas();
    const float plotWidth = float(width - left - right);
    // With levels 1 to 101, level 26 lands at 90 + 1480 * 25 / 100 = 460. The max keeps a table of
    // one level from dividing by zero.
    const auto xOf = [&](int level) { return left + plotWidth * float(level - first) / float(std::max(1, last - first)); };
    // Pixel rows grow downward, so 100 % is at y0 and 0 % at the bottom edge.
    const auto yOf = [&](double percent) { return float(y0 + panelHeight) - float(panelHeight) * float(percent) / 100.0f; };
    canvas.text(fonts.bold(), atlas, title, left, float(y0 - 14), 26.0f, {30, 30, 40});
    for (int p = 0; p <= 100; p += 25) {
        canvas.line(float(left), yOf(p), float(width - right), yOf(p), {215, 218, 224}, 1.0f);
        canvas.text(font, atlas, std::to_string(p) + "%", 20.0f, yOf(p) + 8.0f, 20.0f, {90, 90, 100});
    }
    for (int level = first; level <= last; ++level) {
        // A chapter ends at a multiple of 25, so its line stands halfway to the next level, as
        // between 25 and 26. The last level has no next one and takes the branch below.
        if (level % 25 == 0 && level < last) canvas.line(xOf(level) + 0.5f * (xOf(level + 1) - xOf(level)), float(y0), xOf(level) + 0.5f * (xOf(level + 1) - xOf(level)), float(y0 + panelHeight), {120, 120, 140}, 2.0f);
        else if (level % 5 == 0) canvas.line(xOf(level), float(y0), xOf(level), float(y0 + panelHeight), {232, 234, 238}, 1.0f);
    }
    for (const auto& [name, colour] : skills) {
        auto it = table.find(name);
        if (it == table.end()) continue;
        const auto& rows = it->second;
        // Joins neighbouring rows, so a missing level is bridged by a straight line. A skill in
        // the table has at least one row, which makes std::next valid here.
        for (auto a = rows.begin(), b = std::next(a); a != rows.end() && b != rows.end(); ++a, ++b)
            canvas.line(xOf(a->first), yOf(a->second.*metric), xOf(b->first), yOf(b->second.*metric), colour, 2.5f);
        for (const auto& [level, r] : rows)
            if (level % 5 == 0) canvas.rect(int(xOf(level)) - 3, int(yOf(r.*metric)) - 3, int(xOf(level)) + 4, int(yOf(r.*metric)) + 4, colour);
    }
    for (int level = first; level <= last; ++level)
        if (level % 5 == 0 || level == first)
            canvas.text(font, atlas, std::to_string(level), xOf(level) - 10.0f, float(y0 + panelHeight + 24), 18.0f, {90, 90, 100});
}

} // namespace

// Exit codes: 2 for wrong usage, 1 for an unusable table or a failed write.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE.txt OUT.png\n", argv[0]);
        return 2;
    }
    Table table;
    int first = 0, last = 0;
    if (!readTable(argv[1], table, first, last)) {
        std::fprintf(stderr, "copperdrake_curvechart: %s holds no rate table (run --autoplay --levels A-B --tries K --skill all)\n", argv[1]);
        return 1;
    }
    const FontLibrary& fonts = FontLibrary::shared();
    Canvas canvas;
    canvas.text(fonts.bold(), fonts.atlas(), "Difficulty curve, levels " + std::to_string(first) + " to " + std::to_string(last),
                float(left), 40.0f, 30.0f, {20, 20, 30});
    canvas.text(fonts.regular(), fonts.atlas(), "squares: bosses; lines: chapters", float(left) + 560.0f, 38.0f, 20.0f,
                {90, 90, 100});
    float legendX = float(width - right - 470);
    for (const auto& [name, colour] : skills) {
        canvas.rect(int(legendX), 24, int(legendX) + 30, 34, colour);
        canvas.text(fonts.regular(), fonts.atlas(), name, legendX + 40.0f, 38.0f, 22.0f, {40, 40, 50});
        legendX += 160.0f;
    }
    drawPanel(canvas, fonts, table, first, last, top + 40, "Win rate", &Rates::won);
    drawPanel(canvas, fonts, table, first, last, top + 40 + panelHeight + gap, "3-star rate", &Rates::threeStars);
    if (!canvas.save(argv[2])) {
        std::fprintf(stderr, "copperdrake_curvechart: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
