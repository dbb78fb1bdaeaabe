/*
 * Checks the geometry that Image puts into the UI draw list. Each scene holds one 400 x 400 image;
 * the test builds the draw list and measures its triangles by area, centroid and bounds instead of
 * comparing single vertices, so the way a shape is split into triangles can change freely. This
 * covers horizontal, vertical and radial fills, rounded corners, and changes made between draws.
 * Icons are checked against the icon font's atlas, and bad field values by their load errors.
 */
#include "platform/ui/UiFixture.h"

#include "platform/ui/Font.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"

#include <cmath>
#include <numbers>

namespace cd::uitest {
namespace {

// A 400 x 400 image in the middle of the canvas: (340, 760) to (740, 1160), centre (540, 960).
std::string imageScene(const std::string& fields)
{
    // fields is a bare list of JSON members placed after "type"; the comma is added only when
    // there are any, since a trailing comma would break the JSON.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Img", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image")" +
           (fields.empty() ? "" : ", " + fields) + "}]}]}]}";
}

// What a draw list covers, in canvas units.
struct Coverage {
    float area = 0.0f;
    Vec2 centroid{0.0f};
    CanvasRect bounds;
};

// Adds up the triangles one by one, so areas drawn twice count twice. A square made of two
// triangles gives 80000 + 80000 = 160000.
Coverage coverage(const UiDrawList& list)
{
    Coverage c;
    Vec2 weighted(0.0f);
    // Writing the limit as i + 2 avoids subtracting from an unsigned size, which would wrap around
    // on an empty list.
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                   d = list.vertices[list.indices[i + 2]].position;
        // Half the cross product of two edges; abs makes the winding order irrelevant.
        const float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        // A triangle's centroid is the mean of its corners, and weighting by area lets triangles
        // of different sizes combine correctly.
        weighted += area * (a + b + d) / 3.0f;
    }
    // Without any area there is nothing to divide by, and the centroid stays at (0, 0).
    if (c.area > 0.0f) c.centroid = weighted / c.area;
    c.bounds = bounds(list, 0, list.vertices.size());
    return c;
}

struct FillCase {
    const char* what;
    const char* fields;
    float area;        // expected, canvas units squared
    float tolerance;   // fraction of `area`
    CanvasRect within; // every vertex inside this
};

// A corner radius of 200 on a 400 x 400 image leaves a full circle, about 125664 square units.
constexpr float disc = std::numbers::pi_v<float> * 200.0f * 200.0f;

class FillCaseTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillCaseTest, CoversTheFilledPartOfTheShape)
{
    const FillCase& c = GetParam();
    load(imageScene(c.fields));
    UiDrawList list;
    ui.buildDrawList(list);
    const Coverage got = coverage(list);
    // An empty fill must emit no triangles at all, and there would be no meaningful bounds to
    // check.
    if (c.area == 0.0f) {
        EXPECT_TRUE(list.indices.empty()) << c.what;
        return;
    }
    // The tolerance is relative: 1e-4 of 40000 allows 4 square units. Area alone would not notice
    // the wrong side being filled, which is what the bounds below catch.
    EXPECT_NEAR(got.area, c.area, c.area * c.tolerance) << c.what;
    EXPECT_GE(got.bounds.x, c.within.x - 0.01f) << c.what;
    EXPECT_GE(got.bounds.y, c.within.y - 0.01f) << c.what;
    EXPECT_LE(got.bounds.right(), c.within.right() + 0.01f) << c.what;
    EXPECT_LE(got.bounds.bottom(), c.within.bottom() + 0.01f) << c.what;
}

const CanvasRect whole{340, 760, 400, 400};

// With no origin given, horizontal fills start at the left and vertical ones at the bottom; y
// grows downwards, so the bottom half starts at 960. Rounding by 50 removes (4 - pi) * 2500, about
// 2146, from the square. Curved shapes get wider tolerances because triangles only approximate an
// arc.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillCaseTest,
    ::testing::Values(
        FillCase{"unfilled square", "", 160000.0f, 1e-4f, whole},
        FillCase{"horizontal quarter from the left", R"("fillMethod": "Horizontal", "fillAmount": 0.25)", 40000.0f, 1e-4f, {340, 760, 100, 400}},
        FillCase{"horizontal quarter from the right", R"("fillMethod": "Horizontal", "fillOrigin": "Right", "fillAmount": 0.25)", 40000.0f, 1e-4f,
                 {640, 760, 100, 400}},
        FillCase{"vertical half from the bottom", R"("fillMethod": "Vertical", "fillAmount": 0.5)", 80000.0f, 1e-4f, {340, 960, 400, 200}},
        FillCase{"vertical half from the top", R"("fillMethod": "Vertical", "fillOrigin": "Top", "fillAmount": 0.5)", 80000.0f, 1e-4f, {340, 760, 400, 200}},
        FillCase{"radial three quarters of a square", R"("fillMethod": "Radial360", "fillAmount": 0.75)", 120000.0f, 1e-4f, whole},
        FillCase{"radial full", R"("fillMethod": "Radial360", "fillAmount": 1)", 160000.0f, 1e-4f, whole},
        FillCase{"radial empty draws nothing", R"("fillMethod": "Radial360", "fillAmount": 0)", 0.0f, 0.0f, whole},
        FillCase{"amount above one is full", R"("fillMethod": "Horizontal", "fillAmount": 3)", 160000.0f, 1e-4f, whole},
        FillCase{"rounded corners", R"("cornerRadius": 50)", 160000.0f - (4.0f - std::numbers::pi_v<float>) * 2500.0f, 0.005f, whole},
        FillCase{"radial 0.3 of a disc", R"("cornerRadius": 200, "fillMethod": "Radial360", "fillAmount": 0.3)", 0.3f * disc, 0.02f,
                 whole}));

TEST_F(UiTest, RadialFillSweepsClockwiseFromTheTopUnlessToldOtherwise)
{
    load(imageScene(R"("cornerRadius": 200, "fillMethod": "Radial360", "fillAmount": 0.3)"));
    UiDrawList list;
    ui.buildDrawList(list);
    // 108 degrees clockwise from straight up: the pie leans up and to the right.
    Coverage c = coverage(list);
    // Swapping the usual atan2 arguments measures clockwise from straight up. The centroid of a
    // pie lies on its middle line, so a 108 degree sweep gives 54.
    const float angle = std::atan2(c.centroid.x - 540.0f, 960.0f - c.centroid.y) * 180.0f / std::numbers::pi_v<float>;
    EXPECT_NEAR(angle, 54.0f, 2.0f);

    auto& image = component<Image>("Canvas/Img");
    image.fillClockwise = false;
    // The same list is used again, so the result is only right if building replaces the earlier
    // contents.
    ui.buildDrawList(list);
    c = coverage(list);
    // Sweeping the other way mirrors the pie, and its middle line with it, to -54.
    EXPECT_NEAR(std::atan2(c.centroid.x - 540.0f, 960.0f - c.centroid.y) * 180.0f / std::numbers::pi_v<float>, -54.0f, 2.0f);

    image.fillClockwise = true;
    image.fillOrigin = FillOrigin::Bottom;
    ui.buildDrawList(list);
    c = coverage(list);
    // Starting at the bottom, 180 degrees, and going 54 clockwise gives 234, which atan2 reports
    // as -126.
    EXPECT_NEAR(std::atan2(c.centroid.x - 540.0f, 960.0f - c.centroid.y) * 180.0f / std::numbers::pi_v<float>, -126.0f, 2.0f);
}

TEST_F(UiTest, GameCodeChangesFillAndColourBetweenFrames)
{
    load(imageScene(R"("fillMethod": "Horizontal", "fillAmount": 1, "color": "#FFFFFF")"));
    auto& image = component<Image>("Canvas/Img");
    image.setFillAmount(0.5f);
    image.setColor(Color(1, 0, 0, 1));
    UiDrawList list;
    ui.buildDrawList(list);
    // Half of 160000: the amount set in code replaces the 1 loaded from the scene.
    EXPECT_NEAR(coverage(list).area, 80000.0f, 1.0f);
    EXPECT_EQ(list.vertices.front().color, Color(1, 0, 0, 1));
}

TEST_F(UiTest, AnIconDrawsItsGlyphFittedIntoTheRectangle)
{
    load(imageScene(R"("icon": "star", "color": "#FFCC00")"));
    UiDrawList list;
    ui.buildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    // Compares addresses: the command must use the shared icon font's own atlas.
    EXPECT_EQ(list.commands[0].texture, &FontLibrary::shared().icons().atlas());
    EXPECT_EQ(list.vertices.size(), 4u);
    const CanvasRect b = bounds(list, 0, 4);
    EXPECT_GE(b.x, 339.9f);
    EXPECT_LE(b.right(), 740.1f);
    EXPECT_GE(b.y, 759.9f);
    EXPECT_LE(b.bottom(), 1160.1f);
    // The glyph keeps its proportions, so only one side has to reach the full 400; which one
    // depends on the shape of the icon.
    EXPECT_TRUE(std::abs(b.width - 400.0f) < 0.1f || std::abs(b.height - 400.0f) < 0.1f);
}

TEST(Icons, EveryIconInTheTableIsInTheIconFont)
{
    const Font& icons = FontLibrary::shared().icons();
    ASSERT_TRUE(icons.loaded()) << icons.file();
    // A table entry whose code point is absent from the font would load but have no glyph to draw,
    // so each is looked up here by name.
    for (const auto& [name, cp] : iconTable()) EXPECT_NE(icons.find(cp), nullptr) << name;
}

TEST_F(UiTest, BrokenImageFieldsFailTheLoadNamingTheField)
{
    // The values are near misses: a swapped letter, a shortened enum name, and a number in place
    // of a name. The messages must list the accepted names; the icon list is cut after its first
    // entry so that it can grow.
    const struct {
        const char* fields;
        const char* message;
    } cases[] = {
        {R"("icon": "stra")", "component \"Image\": field \"icon\": unknown icon \"stra\" (known: star,"},
        {R"("fillMethod": "Radial")", "field \"fillMethod\": expected one of None, Horizontal, Vertical, Radial360, got \"Radial\""},
        {R"("fillOrigin": 2)", "field \"fillOrigin\": expected one of Left, Right, Bottom, Top, got a whole number"},
    };
    for (const auto& c : cases) {
        const std::string error = loadError(imageScene(c.fields));
        EXPECT_NE(error.find("scenes/Test.json: object \"Canvas/Img\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
} // namespace cd::uitest
