#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiEnums.h"

#include <string>
#include <vector>

namespace cd {

class Font;
class FontLibrary;
struct Glyph;

// A glyph placed by the text layout: its pen position on the baseline, canvas units.
struct PlacedGlyph {
    const Font* font = nullptr;
    const Glyph* glyph = nullptr;
    Vec2 pen{0.0f};
    float scale = 1.0f; // canvas units per atlas pixel
    StyledChar style;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs; // spaces and line breaks left out
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
};

// Lays styled characters out in `rect`: lines break at '\n' and, with `wrap`, at the
// last space that keeps a line inside the width (a word wider than the rectangle breaks
// where it must). Advances include kerning.
TextLayout layoutText(const FontLibrary& fonts, const std::vector<StyledChar>& chars, float fontSize, TextAlignment alignment,
                      bool wrap, const CanvasRect& rect);

// A label. `text` is UTF-8; with richText on, <b> and <color=#RRGGBB> tags style parts
// of it (see RichText.h). fontSize is the em size in canvas units. Either an outline
// (outlineWidth > 0, drawn as copies in eight directions) or a drop shadow
// (shadowColor alpha > 0; shadowOffset in canvas units with y up, so [3, -3] falls
// right and down) can sit behind it.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    Color color{1.0f};
    bool bold = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 shadowOffset{3.0f, -3.0f};
    bool richText = true;
    bool wrap = false;
    bool raycastTarget = false;
    // Above 0: a text too big for the label (a long translation) shrinks, down to this size.
    float minFontSize = 0.0f;

    void setText(std::string t) { text = std::move(t); }

    void paint(UiPainter& painter, const CanvasRect& rect) const override;
    bool catchesPointer() const override { return raycastTarget; }

    static void describe(ClassBuilder<Text>& c)
    {
        c.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("color", &Text::color)
            .field("bold", &Text::bold)
            .field("outlineColor", &Text::outlineColor)
            .field("outlineWidth", &Text::outlineWidth)
            .field("shadowColor", &Text::shadowColor)
            .field("shadowOffset", &Text::shadowOffset)
            .field("richText", &Text::richText)
            .field("wrap", &Text::wrap)
            .field("raycastTarget", &Text::raycastTarget)
            .field("minFontSize", &Text::minFontSize)
            .operation("SetText", &Text::SetText);
    }

    void SetText(std::string t) { setText(std::move(t)); }

private:
    // The fitted size of the last text and box drawn, so a still label lays out once.
    struct FittedSize {
        std::string text;
        float width = -1.0f, height = -1.0f, size = 0.0f;
    };
    float drawnFontSize(const FontLibrary& fonts, const CanvasRect& rect) const;
    mutable FittedSize fitted_;
};

} // namespace cd
