/*
 * Turns a label's string into glyph quads. Painting parses the string into styled characters,
 * picks a font size, lays the characters out in the rectangle and emits one quad per glyph for
 * each pass: shadow, outline, then face, so that later passes cover earlier ones. Layout first
 * breaks the characters into lines of indices, then aligns each line and places its pens. The
 * placed glyphs point into the font library, so a layout must not outlive it.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/UiPainter.h"

#include <cmath>

namespace cd {

namespace {

const Font& fontFor(const FontLibrary& fonts, const StyledChar& c) { return c.bold ? fonts.bold() : fonts.regular(); }

} // namespace

TextLayout layoutText(const FontLibrary& fonts, const std::vector<StyledChar>& chars, float fontSize, TextAlignment alignment,
                      bool wrap, const CanvasRect& rect)
{
    TextLayout layout;
    const Font& regular = fonts.regular();
    if (!regular.loaded() || fontSize <= 0.0f) return layout;
    // Scale, line height and ascent come from the regular font even for bold characters, so mixed
    // styles share one baseline.
    const float scale = fontSize / regular.bakeSize();
    layout.lineHeight = regular.lineHeight() * scale;

    auto advanceOf = [&](std::size_t i) { return fontFor(fonts, chars[i]).glyphOrFallback(chars[i].codePoint).advance * scale; };
    auto kernOf = [&](std::size_t prev, std::size_t i) {
        // Kerning pairs exist only within one font, so a change of weight gets none.
        if (chars[prev].bold != chars[i].bold) return 0.0f;
        return fontFor(fonts, chars[i]).kerning(chars[prev].codePoint, chars[i].codePoint) * scale;
    };
    auto widthOf = [&](const std::vector<std::size_t>& line, std::size_t end) {
        float w = 0.0f;
        for (std::size_t k = 0; k < end; ++k) w += advanceOf(line[k]) + (k ? kernOf(line[k - 1], line[k]) : 0.0f);
        return w;
    };

    // Break into lines of character indices.
    std::vector<std::vector<std::size_t>> lines(1);
    float width = 0.0f;
    std::ptrdiff_t lastSpace = -1;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t cp = chars[i].codePoint;
        if (cp == U'\n') {
            lines.emplace_back();
            width = 0.0f;
            lastSpace = -1;
            continue;
        }
        auto& line = lines.back();
        float adv = advanceOf(i) + (line.empty() ? 0.0f : kernOf(line.back(), i));
        // Spaces never trigger a break; they may hang past the edge. A line needs one character
        // before it can break, so a very narrow rectangle still gets one per line. With 10-unit
        // glyphs and width 50, "abc def" breaks at 'e' (50 + 10 > 50): 'd' moves down, leaving
        // "abc" and "def".
        if (wrap && !line.empty() && cp != U' ' && width + adv > rect.width) {
            std::vector<std::size_t> rest;
            if (lastSpace >= 0) {
                rest.assign(line.begin() + lastSpace + 1, line.end());
                // The space at the break is dropped from both lines.
                line.resize(std::size_t(lastSpace));
            }
            // This may reallocate `lines`, so `line` must not be used afterwards.
            lines.push_back(std::move(rest));
            // Measured afresh, because the first character moved down no longer has kerning before
            // it.
            width = widthOf(lines.back(), lines.back().size());
            lastSpace = -1;
            adv = advanceOf(i) + (lines.back().empty() ? 0.0f : kernOf(lines.back().back(), i));
        }
        lines.back().push_back(i);
        width += adv;
        // An index into the current line, not into `chars`.
        if (cp == U' ') lastSpace = std::ptrdiff_t(lines.back().size()) - 1;
    }

    // Relies on the enum's order, three columns to a row: value 5 gives column 2, row 1, so right
    // and middle.
    const int column = int(alignment) % 3; // left, centre, right
    const int row = int(alignment) / 3;    // upper, middle, lower
    const float blockHeight = layout.lineHeight * float(lines.size());
    float top = rect.y;
    if (row == 1) top = rect.y + (rect.height - blockHeight) * 0.5f;
    if (row == 2) top = rect.bottom() - blockHeight;
    const float ascent = regular.ascent() * scale;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& line = lines[l];
        std::size_t visible = line.size(); // trailing spaces take no room when aligning
        while (visible > 0 && chars[line[visible - 1]].codePoint == U' ') --visible;
        const float lineWidth = widthOf(line, visible);
        layout.lineWidths.push_back(lineWidth);
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - lineWidth) * 0.5f;
        if (column == 2) x = rect.right() - lineWidth;
        const float baseline = top + layout.lineHeight * float(l) + ascent;
        for (std::size_t k = 0; k < visible; ++k) {
            const std::size_t i = line[k];
            if (k) x += kernOf(line[k - 1], i);
            const Font& font = fontFor(fonts, chars[i]);
            const Glyph& g = font.glyphOrFallback(chars[i].codePoint);
            // Glyphs without area, such as spaces, emit nothing but still advance the pen.
            if (g.size.x > 0.0f && g.size.y > 0.0f) layout.glyphs.push_back({&font, &g, {x, baseline}, scale, chars[i]});
            x += g.advance * scale;
        }
    }
    return layout;
}

float Text::drawnFontSize(const FontLibrary& fonts, const CanvasRect& rect) const
{
    if (minFontSize <= 0.0f) return fontSize;
    if (fitted_.text != text || fitted_.width != rect.width || fitted_.height != rect.height)
        fitted_ = {text, rect.width, rect.height, fittedFontSize(fonts, *this, text, rect)};
    return fitted_.size;
}

void Text::paint(UiPainter& painter, const CanvasRect& rect) const
{
    if (text.empty()) return;
    const std::vector<StyledChar> chars = parseRichText(text, color, bold, richText);
    const TextLayout layout = layoutText(painter.fonts(), chars, drawnFontSize(painter.fonts(), rect), alignment, wrap, rect);
    if (layout.glyphs.empty()) return;

    auto pass = [&](Vec2 offset, const Color* only) {
        for (const PlacedGlyph& p : layout.glyphs) {
            // Glyph offsets are in atlas pixels and need scaling; the pass offset is already in
            // canvas units.
            const Vec2 min = p.pen + p.glyph->offset * p.scale + offset;
            Color c = p.style.color;
            // The pass colour replaces the character's RGB, but alphas multiply: 0.5 over 0.5
            // gives 0.25, so faded text fades its outline too.
            if (only) c = Color(Vec3(*only), only->w * c.w);
            painter.quad(&p.font->atlas(), min, min + p.glyph->size * p.scale, p.glyph->uvMin, p.glyph->uvMax, c);
        }
    };
    if (shadowColor.w > 0.0f) pass({shadowOffset.x, -shadowOffset.y}, &shadowColor);
    if (outlineWidth > 0.0f && outlineColor.w > 0.0f) {
        // Diagonal copies lie as far out as straight ones: width 4 gives about 2.83 per axis.
        const float w = outlineWidth, d = outlineWidth * 0.7071f;
        for (Vec2 o : {Vec2(w, 0), Vec2(-w, 0), Vec2(0, w), Vec2(0, -w), Vec2(d, d), Vec2(-d, d), Vec2(d, -d), Vec2(-d, -d)})
            pass(o, &outlineColor);
    }
    pass({0.0f, 0.0f}, nullptr);
}

} // namespace cd
