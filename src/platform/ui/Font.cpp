/*
 * Bakes three TrueType files into one coverage atlas and answers glyph lookups from the result.
 * The FontLibrary constructor works in a fixed order: it reads each file and keeps the code points
 * found there, packs the usable fonts together, adds the solid patch, then fills each font's
 * lookup tables. A file that cannot be used adds a line to errors_ and leaves its font without
 * glyphs, while the others go on. Kerning is not baked; it is read from the font's own data on
 * demand.
 */
#include "platform/ui/Font.h"

#include "platform/ui/Icons.h"

#include <stb/stb_rect_pack.h> // before stb_truetype, which then packs with it
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace cd {

// What a font still needs after baking. info points into bytes, so bytes must stay alive and
// unchanged once stbtt_InitFont has run.
struct Font::Source {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    float scale = 1.0f;
    mutable std::unordered_map<std::uint64_t, float> kerning; // filled as pairs are met
};

namespace {

constexpr char32_t latinEnd = 0x180;

bool readFile(const std::string& path, std::vector<unsigned char>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, so the parser always gets at least one byte.
    return !out.empty();
}

} // namespace

Font::Font() = default;
Font::~Font() = default;

const Glyph* Font::find(char32_t cp) const
{
    // Latin code points index latin_ directly; the rest take a binary search. latin_ is empty for
    // a font that did not load, hence the size test before latinBaked_ is read.
    if (cp < latinEnd) return cp < latin_.size() && latinBaked_[cp] ? &latin_[cp] : nullptr;
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), cp, [](const auto& entry, char32_t c) { return entry.first < c; });
    return it != glyphs_.end() && it->first == cp ? &it->second : nullptr;
}

const Glyph& Font::glyphOrFallback(char32_t cp) const
{
    if (const Glyph* g = find(cp)) return *g;
    if (const Glyph* g = find(0xFFFD)) return *g;
    if (const Glyph* g = find(U'?')) return *g;
    static const Glyph none;
    return none;
}

float Font::kerning(char32_t left, char32_t right) const
{
    if (!source_) return 0.0f;
    // The left code point fills the high half, so order matters: 'A' (0x41) then 'V' (0x56) gives
    // 0x0000004100000056. The font's tables are searched only the first time a pair is met; pairs
    // without kerning are remembered as 0.
    const std::uint64_t key = (std::uint64_t(left) << 32) | std::uint64_t(right);
    auto [it, inserted] = source_->kerning.try_emplace(key, 0.0f);
    if (inserted) it->second = float(stbtt_GetCodepointKernAdvance(&source_->info, int(left), int(right))) * source_->scale;
    return it->second;
}

FontFiles FontFiles::debian()
{
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"};
}

std::vector<char32_t> textCodePoints()
{
    std::vector<char32_t> cps;
    for (char32_t cp = 0x20; cp < 0x7F; ++cp) cps.push_back(cp);
    // Starts at 0xA0 because 0x7F to 0x9F are control codes with nothing to draw.
    for (char32_t cp = 0xA0; cp < latinEnd; ++cp) cps.push_back(cp);
    for (char32_t cp : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x20AC, 0x2122, 0xFFFD})
        cps.push_back(cp);
    return cps;
}

namespace {

// A font waiting to be packed: its file read, the code points it really has.
struct BakeJob {
    Font* font;
    const stbtt_fontinfo* info;
    std::vector<int> present;
    std::vector<stbtt_packedchar> packed;
    // Holds raw pointers into present and packed, so neither may be resized once it is filled in.
    // Moving the job is fine, since a moved vector keeps its buffer.
    stbtt_pack_range range{};
    std::vector<stbrp_rect> boxes;
};

// Places every job's glyph boxes in the pack, font after font; false if one does not fit.
bool placeGlyphs(stbtt_pack_context& context, std::vector<BakeJob>& jobs)
{
    for (BakeJob& job : jobs) {
        job.boxes.assign(job.present.size(), stbrp_rect{});
        const int count = stbtt_PackFontRangesGatherRects(&context, job.info, &job.range, 1, job.boxes.data());
        stbtt_PackFontRangesPackRects(&context, job.boxes.data(), count);
        if (!std::all_of(job.boxes.begin(), job.boxes.begin() + count, [](const stbrp_rect& r) { return r.was_packed != 0; })) return false;
    }
    return true;
}

// Rows at the bottom of the atlas kept out of the packing for the solid patch.
constexpr int solidRows = 4;
constexpr int solidColumns = 8;

} // namespace

FontLibrary::FontLibrary(const FontFiles& files)
{
    std::vector<char32_t> icons;
    for (const auto& entry : iconTable()) icons.push_back(entry.second);
    const std::vector<char32_t> text = textCodePoints();
    const struct {
        Font* font;
        const std::string& file;
        float em;
        const std::vector<char32_t>& codePoints;
    } wanted[] = {{&regular_, files.regular, textBakeSize, text}, {&bold_, files.bold, textBakeSize, text}, {&icons_, files.icons, iconBakeSize, icons}};

    std::vector<BakeJob> jobs;
    jobs.reserve(3);
    for (const auto& w : wanted) {
        Font& font = *w.font;
        font.file_ = w.file;
        font.atlas_ = &atlas_;
        auto source = std::make_unique<Font::Source>();
        if (!readFile(w.file, source->bytes)) {
            errors_.push_back(w.file + ": cannot read the font file");
            continue;
        }
        // Index 0 is the first font of a collection, or the only one in a plain file; a negative
        // offset means the index was not found.
        const int offset = stbtt_GetFontOffsetForIndex(source->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&source->info, source->bytes.data(), offset)) {
            errors_.push_back(w.file + ": not a TrueType font");
            continue;
        }
        // Maps the em square, not ascent to descent, to w.em pixels. With 2048 units per em and a
        // bake size of 64 the scale is 0.03125, so an ascent of 1900 units becomes 59.375 pixels.
        source->scale = stbtt_ScaleForMappingEmToPixels(&source->info, w.em);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&source->info, &ascent, &descent, &gap);
        font.bakeSize_ = w.em;
        font.ascent_ = float(ascent) * source->scale;
        font.descent_ = float(descent) * source->scale;
        font.lineGap_ = float(gap) * source->scale;

        BakeJob job{&font, &source->info, {}, {}, {}, {}};
        // Only what the font really has: a missing one would be baked as its empty box and
        // then hide our own fallback.
        for (char32_t cp : w.codePoints)
            if (stbtt_FindGlyphIndex(&source->info, int(cp)) != 0) job.present.push_back(int(cp));
        if (job.present.empty()) {
            errors_.push_back(w.file + ": has none of the characters the game draws");
            continue;
        }
        job.packed.resize(job.present.size());
        // STBTT_POINT_SIZE tells the packer to read the size as an em size, so the glyphs match
        // the scale used for the metrics and kerning.
        job.range.font_size = STBTT_POINT_SIZE(w.em);
        job.range.array_of_unicode_codepoints = job.present.data();
        job.range.num_chars = int(job.present.size());
        job.range.chardata_for_range = job.packed.data();
        // Moving the pointer leaves the Source where it is, so job.info stays valid. A font
        // rejected above keeps a null source_, for which kerning() returns 0.
        font.source_ = std::move(source);
        jobs.push_back(std::move(job));
    }

    // Grows the atlas until every glyph's box fits, then renders the glyphs once.
    const std::pair<int, int> sizes[] = {{256, 256}, {1024, 1024}, {2048, 1024}, {2048, 1536}, {2048, 2048}, {4096, 2048}};
    bool fitted = false;
    for (auto [w, h] : sizes) {
        atlas_.width = w;
        atlas_.height = h;
        atlas_.channels = 1;
        atlas_.pixels.assign(std::size_t(w) * std::size_t(h), 0);
        fitted = true;
        // With no usable font, the smallest atlas is kept, just for the solid patch.
        if (jobs.empty()) break;
        stbtt_pack_context context;
        // The packer sees a height reduced by solidRows, so no glyph can land in the patch's rows;
        // the padding of 2 keeps neighbouring glyphs apart when the atlas is drawn scaled.
        if (!stbtt_PackBegin(&context, atlas_.pixels.data(), w, h - solidRows, w, 2, nullptr)) continue;
        fitted = placeGlyphs(context, jobs);
        for (BakeJob& job : jobs)
            if (fitted) fitted = stbtt_PackFontRangesRenderIntoRects(&context, job.info, &job.range, 1, job.boxes.data()) != 0;
        stbtt_PackEnd(&context);
        if (fitted) break;
    }
    if (!fitted) {
        errors_.push_back(files.regular + ": the glyphs of the game's fonts do not fit a 4096 x 2048 atlas");
        // Without jobs the tables below stay empty, so loaded() is false for all three fonts, but
        // plain shapes can still sample the patch.
        jobs.clear();
    }
    // Written after the loop, because each attempt starts again from zeroed pixels.
    for (int y = atlas_.height - solidRows; y < atlas_.height; ++y)
        for (int x = 0; x < solidColumns; ++x) atlas_.pixels[std::size_t(y) * std::size_t(atlas_.width) + std::size_t(x)] = 255;
    // The middle of the patch, so that filtering reads only full texels around it. In a 1024 x
    // 1024 atlas the patch covers rows 1020 to 1023, and the point is (4 / 1024, 1022 / 1024).
    solidUv_ = {float(solidColumns / 2) / float(atlas_.width), float(atlas_.height - solidRows / 2) / float(atlas_.height)};
    ++atlas_.version;

    const float invW = 1.0f / float(atlas_.width), invH = 1.0f / float(atlas_.height);
    for (BakeJob& job : jobs) {
        Font& font = *job.font;
        font.latin_.assign(latinEnd, Glyph{});
        font.latinBaked_.assign(latinEnd, false);
        for (std::size_t i = 0; i < job.present.size(); ++i) {
            // packed[i] belongs to present[i]. Its x0 to y1 are atlas pixels, turned into
            // fractions below (256 of 1024 gives 0.25), while the offsets are relative to the pen.
            const stbtt_packedchar& p = job.packed[i];
            Glyph g;
            g.offset = {p.xoff, p.yoff};
            g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
            g.uvMin = {float(p.x0) * invW, float(p.y0) * invH};
            g.uvMax = {float(p.x1) * invW, float(p.y1) * invH};
            g.advance = p.xadvance;
            const char32_t cp = char32_t(job.present[i]);
            font.glyphs_.emplace_back(cp, g);
            if (cp < latinEnd) {
                font.latin_[cp] = g;
                font.latinBaked_[cp] = true;
            }
        }
        // find() needs ascending code points, and the icon table's order is not relied on.
        std::sort(font.glyphs_.begin(), font.glyphs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
}

FontLibrary::~FontLibrary() = default;

const FontLibrary& FontLibrary::shared()
{
    // The first caller pays for the bake; the language makes other threads arriving meanwhile wait
    // until it is done.
    static const FontLibrary library(FontFiles::debian());
    return library;
}

} // namespace cd
