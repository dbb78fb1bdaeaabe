#pragma once

#include "platform/engine/Math.h"
#include "platform/ui/DrawList.h"

#include <memory>
#include <string>
#include <vector>

namespace cd {

// One baked glyph. Sizes are atlas pixels at the font's bake size; a text of size S
// scales them by S / bakeSize().
struct Glyph {
    Vec2 offset{0.0f}; // top left of the quad from the pen on the baseline (y down)
    Vec2 size{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    float advance = 0.0f;
};

// A TrueType font baked once into the library's coverage atlas (one channel). The atlas
// is baked at a large em size and drawn scaled, which keeps 30..150 unit text smooth on a
// 1080-wide screen without a distance-field shader.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return !glyphs_.empty(); }
    const std::string& file() const { return file_; }
    float bakeSize() const { return bakeSize_; }
    // Distances from the baseline at the bake size: ascent up (> 0), descent down (< 0).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Null if this code point was not baked.
    const Glyph* find(char32_t codePoint) const;
    // The glyph, or U+FFFD, or '?', for a code point not baked; an empty glyph if the font
    // did not load.
    const Glyph& glyphOrFallback(char32_t codePoint) const;
    // Extra advance between two code points, at the bake size (negative pulls together).
    float kerning(char32_t left, char32_t right) const;

    // The texture its glyphs are in (shared by every font of a library).
    const ImageData& atlas() const { return *atlas_; }

private:
    friend class FontLibrary;
    struct Source;
    std::unique_ptr<Source> source_;
    std::string file_;
    float bakeSize_ = 0.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    std::vector<Glyph> latin_; // U+0000..U+017F, by code point
    std::vector<bool> latinBaked_;
    std::vector<std::pair<char32_t, Glyph>> glyphs_; // every baked glyph, sorted
    const ImageData* atlas_ = nullptr;
};

struct FontFiles {
    std::string regular;
    std::string bold;
    std::string icons;
    // DejaVu Sans and Font Awesome as the Debian packages install them.
    static FontFiles debian();
};

// The code points baked for text: U+0020..U+017F (Latin-1 and Latin Extended-A, which
// hold every letter of English, Turkish, French, German, Italian, Spanish and
// Portuguese), the typographic quotes and dashes, the ellipsis, the bullet and €.
std::vector<char32_t> textCodePoints();

// The game's fonts: regular and bold text, and icons, all in one atlas with a patch of
// solid white, so that plain shapes and text of any font draw with one texture and the
// whole interface batches into a few draw commands.
class FontLibrary {
public:
    explicit FontLibrary(const FontFiles& files);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    const Font& regular() const { return regular_; }
    const Font& bold() const { return bold_; }
    const Font& icons() const { return icons_; }
    // One line per font that failed to load, naming its file.
    const std::vector<std::string>& errors() const { return errors_; }

    const ImageData& atlas() const { return atlas_; }
    // A point of the atlas with full coverage: plain shapes sample it.
    Vec2 solidUv() const { return solidUv_; }

    // The Debian fonts, baked on first use and kept for the life of the process (baking
    // takes tens of milliseconds; every world shares them).
    static const FontLibrary& shared();

    static constexpr float textBakeSize = 64.0f;
    static constexpr float iconBakeSize = 96.0f;

private:
    Font regular_;
    Font bold_;
    Font icons_;
    std::vector<std::string> errors_;
    ImageData atlas_;
    Vec2 solidUv_{0.0f};
};

} // namespace cd
