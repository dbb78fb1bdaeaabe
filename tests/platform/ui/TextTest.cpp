/*
 * Checks text from markup to vertices: styling, effects, alignment, wrapping, kerning, fallback
 * glyphs, broken fonts and shrinking to fit. Tests of what is drawn load a one-label scene and
 * read the draw list, where a glyph is four vertices in a row. Tests of line breaking and fitting
 * call layoutText, fittedFontSize and measureText directly with a box of their own. Most of them
 * share one font library; the missing-file test builds its own library, world and UI system.
 */
#include "platform/ui/UiFixture.h"

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"

#include <set>

namespace cd::uitest {
namespace {

// An 800 x 400 label in the middle of the canvas: (140, 760) to (940, 1160).
std::string textScene(const std::string& fields)
{
    // The caller's JSON members are spliced into the Text component, after its type, so they must
    // come without a trailing comma.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [{"type": "RectTransform", "sizeDelta": [800, 400]}, {"type": "Text", )" +
           fields + "}]}]}]}";
}

// Glyph g of a list that holds just text starts at vertex g * quadVertices.
constexpr std::size_t quadVertices = 4;

TEST_F(UiTest, RichTagsBecomeStyledGlyphsAndAreNotDrawn)
{
    load(textScene(R"("text": "<b>Hi</b> <color=#FF0000>red</color>", "fontSize": 64, "color": "#FFFFFF")"));
    UiDrawList list;
    ui.buildDrawList(list);
    const FontLibrary& fonts = FontLibrary::shared();

    ASSERT_EQ(list.vertices.size(), 5 * quadVertices); // H i r e d: the space and the tags draw nothing
    // One atlas holds both fonts: the bold run's quads show the bold glyphs.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &fonts.atlas());
    const char32_t letters[] = {U'H', U'i', U'r', U'e', U'd'};
    // The first two letters are the bold run. Comparing with the other font as well shows that the
    // two have different places in the atlas; without that, a renderer that ignored the tag could
    // pass if they were the same.
    for (std::size_t g = 0; g < 5; ++g) {
        const Font& font = g < 2 ? fonts.bold() : fonts.regular();
        EXPECT_EQ(list.vertices[g * quadVertices].uv, font.find(letters[g])->uvMin) << g;
        EXPECT_NE(list.vertices[g * quadVertices].uv, (g < 2 ? fonts.regular() : fonts.bold()).find(letters[g])->uvMin) << g;
    }
    // H and i give vertices 0 to 7 in the label's white; r, e and d give 8 to 19 in the tag's red.
    for (std::size_t v = 0; v < 2 * quadVertices; ++v) EXPECT_EQ(list.vertices[v].color, Color(1, 1, 1, 1)) << v;
    for (std::size_t v = 2 * quadVertices; v < list.vertices.size(); ++v) EXPECT_EQ(list.vertices[v].color, Color(1, 0, 0, 1)) << v;
    // Left to right along one baseline.
    EXPECT_LT(bounds(list, 0, 4).x, bounds(list, 4, 4).x);
    // The space draws no quad but still moves the pen, so there is a gap between i and r.
    EXPECT_LT(bounds(list, 4, 4).right(), bounds(list, 8, 4).x);
}

TEST_F(UiTest, OutlineAndShadowAreDrawnBehindTheText)
{
    load(textScene(R"("text": "Ab", "fontSize": 64, "color": "#FFFFFF", "outlineColor": "#000000", "outlineWidth": 3,
                     "shadowColor": "#00000080", "shadowOffset": [4, -4])"));
    UiDrawList list;
    ui.buildDrawList(list);
    const std::size_t glyphs = 2;
    // One shadow, eight outline copies and the text itself, in that order: 10 layers of 2 glyphs
    // make 80 vertices. The shadow takes 0 to 7, the outline 8 to 71 and the text 72 to 79. Later
    // quads cover earlier ones, so the text has to come last.
    ASSERT_EQ(list.vertices.size(), (1 + 8 + 1) * glyphs * quadVertices);
    // Shadow first, offset right and down.
    EXPECT_NEAR(list.vertices[0].color.w, 128.0f / 255.0f, 1e-3f);
    // Both rectangles belong to the letter A, so their difference is the shadow offset alone. The
    // offset is authored with y up, so -4 becomes 4 further down on the canvas.
    const CanvasRect text = bounds(list, 9 * glyphs * quadVertices, quadVertices);
    const CanvasRect shadow = bounds(list, 0, quadVertices);
    EXPECT_NEAR(shadow.x - text.x, 4.0f, 1e-3f);
    EXPECT_NEAR(shadow.y - text.y, 4.0f, 1e-3f);
    for (std::size_t v = glyphs * quadVertices; v < 9 * glyphs * quadVertices; ++v) EXPECT_EQ(list.vertices[v].color, Color(0, 0, 0, 1)) << v;
    EXPECT_EQ(list.vertices.back().color, Color(1, 1, 1, 1));
}

// The two numbers pick an entry from the distance arrays in the test, so their order must match
// the order of the entries there.
struct AlignCase {
    const char* alignment;
    int column; // 0 left, 1 centre, 2 right
    int row;    // 0 upper, 1 middle, 2 lower
};

class AlignmentCase : public UiTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentCase, PutsTheTextAgainstTheRightEdges)
{
    const AlignCase& c = GetParam();
    load(textScene(std::string(R"("text": "Wide", "fontSize": 100, "alignment": ")") + c.alignment + "\""));
    UiDrawList list;
    ui.buildDrawList(list);
    const CanvasRect ink = bounds(list, 0, list.vertices.size());
    const CanvasRect box{140, 760, 800, 400};
    const float slack = 12.0f; // side bearings and the space between ascender and ink
    // One distance for each alignment: left edges, centres, right edges. The case's column selects
    // the one that should be close to zero; the other two are ignored.
    const float across[] = {ink.x - box.x, ink.center().x - box.center().x, ink.right() - box.right()};
    const float down[] = {ink.y - box.y, ink.center().y - box.center().y, ink.bottom() - box.bottom()};
    EXPECT_NEAR(across[c.column], 0.0f, slack) << c.alignment;
    // No letter in "Wide" reaches below the baseline, so lower alignment leaves the descender's
    // space free under the ink. That is why this tolerance is wider than the one across.
    EXPECT_NEAR(down[c.row], 0.0f, 30.0f) << c.alignment;
    EXPECT_GE(ink.y, box.y) << c.alignment;
    EXPECT_LE(ink.bottom(), box.bottom()) << c.alignment;
}

INSTANTIATE_TEST_SUITE_P(Text, AlignmentCase,
                         ::testing::Values(AlignCase{"UpperLeft", 0, 0}, AlignCase{"UpperCenter", 1, 0}, AlignCase{"UpperRight", 2, 0},
                                           AlignCase{"MiddleLeft", 0, 1}, AlignCase{"MiddleCenter", 1, 1}, AlignCase{"MiddleRight", 2, 1},
                                           AlignCase{"LowerLeft", 0, 2}, AlignCase{"LowerCenter", 1, 2}, AlignCase{"LowerRight", 2, 2}));

TEST_F(UiTest, WrappedTextBreaksAtSpacesToStayInsideTheWidth)
{
    load(textScene(R"("text": "one two three four five six seven", "fontSize": 60, "alignment": "UpperLeft", "wrap": true)"));
    auto& label = component<Text>("Canvas/Label");
    // The label supplies the text alone. The box passed here is 300 wide instead of the label's
    // 800, which forces the line breaks.
    const TextLayout wrapped = layoutText(FontLibrary::shared(), parseRichText(label.text, Color(1.0f), false), 60.0f,
                                          TextAlignment::UpperLeft, true, {140, 760, 300, 400});
    ASSERT_GE(wrapped.lineWidths.size(), 3u);
    for (float w : wrapped.lineWidths) EXPECT_LE(w, 300.0f);
    std::set<float> baselines;
    // Glyphs on one line share their pen y, so the number of different values is the number of
    // lines that hold glyphs.
    for (const PlacedGlyph& g : wrapped.glyphs) baselines.insert(g.pen.y);
    EXPECT_EQ(baselines.size(), wrapped.lineWidths.size());
    // No word is split: every line starts with the first letter of a word.
    std::string starts;
    // The box starts at y 760, so -1 can't be a real baseline and the first glyph counts as the
    // start of a line.
    float lastBaseline = -1.0f;
    for (const PlacedGlyph& g : wrapped.glyphs)
        if (g.pen.y != lastBaseline) {
            starts += char(g.style.codePoint);
            lastBaseline = g.pen.y;
        }
    // The seven words begin with o, t, f or s. A break inside "three", before its r, would put an
    // r here and fail.
    for (char s : starts) EXPECT_TRUE(std::string("otfs").find(s) != std::string::npos) << starts;

    const TextLayout single = layoutText(FontLibrary::shared(), parseRichText(label.text, Color(1.0f), false), 60.0f,
                                         TextAlignment::UpperLeft, false, {140, 760, 300, 400});
    EXPECT_EQ(single.lineWidths.size(), 1u);
    EXPECT_GT(single.lineWidths[0], 300.0f);
}

TEST_F(UiTest, LineBreaksStartNewLinesAndKerningPullsPairsTogether)
{
    const FontLibrary& fonts = FontLibrary::shared();
    const TextLayout two = layoutText(fonts, parseRichText("ab\ncd", Color(1.0f), false), 50.0f, TextAlignment::UpperLeft, false, {0, 0, 500, 500});
    ASSERT_EQ(two.lineWidths.size(), 2u);
    // The line break itself produces no glyph, so index 2 is the c that opens the second line.
    ASSERT_EQ(two.glyphs.size(), 4u);
    EXPECT_NEAR(two.glyphs[2].pen.y - two.glyphs[0].pen.y, two.lineHeight, 1e-3f);
    EXPECT_EQ(two.glyphs[2].pen.x, two.glyphs[0].pen.x);

    // "AV" is a kerned pair in DejaVu Sans: it sets tighter than its two advances.
    const TextLayout av = layoutText(fonts, parseRichText("AV", Color(1.0f), false), 100.0f, TextAlignment::UpperLeft, false, {0, 0, 500, 500});
    // Advances are stored at the size the font was baked at and have to be scaled to the 100 units
    // used here. The extra 1.0 below asks for a visible amount of kerning, so that a rounding
    // difference can't pass for it.
    const float scale = 100.0f / fonts.regular().bakeSize();
    EXPECT_LT(av.lineWidths[0], (fonts.regular().find(U'A')->advance + fonts.regular().find(U'V')->advance) * scale - 1.0f);
}

TEST_F(UiTest, ACharacterTheFontLacksDrawsAFallbackGlyph)
{
    load(textScene(R"("text": "a中b", "fontSize": 64)"));
    UiDrawList list;
    ui.buildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 3 * quadVertices);
    // The middle glyph's quad. A size above 10 both ways shows that the fallback is something to
    // see and not an empty placeholder.
    const CanvasRect missing = bounds(list, quadVertices, quadVertices);
    EXPECT_GT(missing.width, 10.0f);
    EXPECT_GT(missing.height, 10.0f);
}

TEST(Fonts, AMissingFontFileIsReportedByNameAndTextDrawsNothing)
{
    Log log;
    // The errors are expected here, so they are kept out of the test output and read from the log.
    log.setEchoToStderr(false);
    MemoryStore store;
    World world{log, store};
    const FontLibrary broken(FontFiles{"/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf", "/nonexistent/Icons.ttf"});
    UiSystem ui(world, broken);
    // The library is built without a log, so the failures are looked for in the world's log after
    // a UiSystem has been built on both.
    EXPECT_TRUE(log.contains("/nonexistent/Regular.ttf: cannot read the font file"));
    EXPECT_TRUE(log.contains("/nonexistent/Icons.ttf"));

    // The component types have to be registered before the scene text that names them is built.
    registerUiComponents();
    ContentLibrary content{COPPERDRAKE_TEST_FIXTURES "/content"};
    BuiltScene scene = content.buildSceneFromText(textScene(R"("text": "Hello", "fontSize": 64)"), "scenes/Test.json");
    ASSERT_TRUE(scene.ok()) << scene.error;
    world.addRoots(std::move(scene.roots));
    UiDrawList list;
    ui.buildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
}

} // namespace
} // namespace cd::uitest

namespace cd {
namespace {

TEST(TextFit, ALabelWithAMinimumSizeShrinksALongTextUntilItFitsAndNoFurther)
{
    const FontLibrary& fonts = FontLibrary::shared();
    // The label stands outside a scene and supplies the font settings. The text to fit is passed
    // separately, and minFontSize is set anew for each case.
    Text label;
    label.fontSize = 60.0f;
    const CanvasRect box{0.0f, 0.0f, 300.0f, 80.0f};
    const struct {
        const char* text;
        float minFontSize;
        bool shrinks;
        bool fitsAtTheEnd;
    } cases[] = {
        {"OK", 40.0f, false, true},                         // fits as authored
        {"Einstellungen", 40.0f, true, true},               // fits once smaller
        {"Einstellungen und noch mehr", 40.0f, true, false}, // stops at the minimum
        {"Einstellungen", 0.0f, false, false},              // no minimum: never shrinks
    };
    for (const auto& c : cases) {
        label.minFontSize = c.minFontSize;
        const float size = fittedFontSize(fonts, label, c.text, box);
        EXPECT_EQ(size < label.fontSize, c.shrinks) << c.text;
        // The floor is the minimum where there is one and the authored 60 otherwise. For the last
        // case, this and the check above together pin the size to exactly 60.
        EXPECT_GE(size, c.minFontSize > 0.0f ? c.minFontSize : label.fontSize) << c.text;
        // Measuring again at the returned size tells a real fit from a stop at the minimum: the
        // long text ends no smaller than 40 and still overflows the 300 x 80 box.
        EXPECT_EQ(measureText(fonts, label, c.text, box, size).fitsIn(box, size), c.fitsAtTheEnd) << c.text;
    }
}

} // namespace
} // namespace cd
