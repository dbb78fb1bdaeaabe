/*
 * Checks how canvases with render mode World are painted. Their shapes go into the draw list's
 * separate world geometry, in canvas units, and a matrix for each canvas carries them to its
 * object's pose. The tests build a scene from JSON, have the interface system fill a draw list,
 * and measure the result either as a box in the world or as area and bounds in canvas units.
 * Screen geometry serves as the counterpart: empty where only a world canvas exists, equal in
 * shape where both paint the same image.
 */
#include "platform/ui/UiFixture.h"

#include "platform/ui/Canvas.h"

#include <numbers>

namespace cd::uitest {
namespace {

struct Box3 {
    // Starts inside out, so the first point sets both corners. A canvas without triangles leaves
    // lo above hi and cannot match an expected box.
    Vec3 lo{1e9f}, hi{-1e9f};
};

// Where the triangles of a world canvas land in the world.
Box3 worldBounds(const UiDrawList& list, const UiWorldCanvas& canvas)
{
    Box3 box;
    // The canvas names a run of commands in the shared world list, and each command a run of
    // indices, so only this canvas's triangles are measured.
    for (std::uint32_t c = canvas.firstCommand; c < canvas.firstCommand + canvas.commandCount; ++c) {
        const UiDrawCommand& command = list.world.commands[c];
        for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
            const Vec2 p = list.world.vertices[list.world.indices[i]].position;
            // Vertices are flat canvas points: z = 0 puts them in the canvas plane, and w = 1 lets
            // the matrix's translation act on them.
            const Vec3 w = Vec3(canvas.canvasToWorld * Vec4(p, 0.0f, 1.0f));
            box.lo = glm::min(box.lo, w);
            box.hi = glm::max(box.hi, w);
        }
    }
    return box;
}

// A 200 x 40 canvas at (2, 3, 4); at a hundredth of a unit per canvas unit, 2 x 0.4 units.
std::string barScene(float scale, const std::string& objectFields, const std::string& rectFields, const std::string& imageFields)
{
    const std::string s = std::to_string(scale);
    // The three field strings are spliced in behind a complete value, so each must be empty or
    // begin with its own comma.
    return R"({"objects": [{"name": "Bar", "position": [2, 3, 4], "scale": [)" + s + "," + s + "," + s + "]" + objectFields + R"(,
        "components": [{"type": "Canvas", "renderMode": "World"}, {"type": "RectTransform", "sizeDelta": [200, 40])" + rectFields + R"(}],
        "children": [{"name": "Fill", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "fillMethod": "Horizontal")" + imageFields + "}]}]}]}";
}

struct PlacementCase {
    const char* name;
    float scale;
    const char* objectFields;
    const char* rectFields;
    const char* imageFields;
    Vec3 lo, hi;
};

class WorldCanvasPlacement : public UiTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(WorldCanvasPlacement, PutsItsQuadsAtTheObjectsPoseCutByTheFill)
{
    const PlacementCase& c = GetParam();
    load(barScene(c.scale, c.objectFields, c.rectFields, c.imageFields));
    UiDrawList list;
    ui.buildDrawList(list);
    EXPECT_TRUE(list.vertices.empty()); // nothing of it on the screen
    ASSERT_EQ(list.worldCanvases.size(), 1u);
    const Box3 box = worldBounds(list, list.worldCanvases[0]);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box.lo[axis], c.lo[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(box.hi[axis], c.hi[axis], 1e-4f) << "axis " << axis;
    }
    // Layout inside the canvas is in its own units, not the screen's.
    expectRect(rect("Bar/Fill"), {0, 0, 200, 40}, "fill rectangle");
}

// The first case works out as 200 * 0.01 = 2 units wide around x = 2, so 1 to 3, of which a
// quarter from the left is 1 to 1.5; the height of 0.4 around y = 3 gives 2.8 to 3.2. With the
// pivot at the bottom right the canvas spans x 0 to 2 and y 3 to 3.4. A half turn about y mirrors
// the left quarter to 2.5 to 3. Doubling the scale without a fill amount gives the full 4 by 0.8.
INSTANTIATE_TEST_SUITE_P(
    Ui, WorldCanvasPlacement,
    ::testing::Values(PlacementCase{"CentredOnItsOrigin", 0.01f, "", "", R"(, "fillAmount": 0.25)", {1.0f, 2.8f, 4.0f}, {1.5f, 3.2f, 4.0f}},
                      PlacementCase{"FilledFromTheRight", 0.01f, "", "", R"(, "fillAmount": 0.25, "fillOrigin": "Right")", {2.5f, 2.8f, 4.0f},
                                    {3.0f, 3.2f, 4.0f}},
                      PlacementCase{"PivotAtTheBottomRight", 0.01f, "", R"(, "pivot": [1, 0])", R"(, "fillAmount": 0.5)", {0.0f, 3.0f, 4.0f},
                                    {1.0f, 3.4f, 4.0f}},
                      PlacementCase{"TurnedHalfRound", 0.01f, R"(, "rotation": [0, 180, 0])", "", R"(, "fillAmount": 0.25)", {2.5f, 2.8f, 4.0f},
                                    {3.0f, 3.2f, 4.0f}},
                      PlacementCase{"Doubled", 0.02f, "", "", "", {0.0f, 2.6f, 4.0f}, {4.0f, 3.4f, 4.0f}}),
    [](const ::testing::TestParamInfo<PlacementCase>& p) { return std::string(p.param.name); });

TEST_F(UiTest, AWorldCanvasPaintsTheSameShapesAsTheScreenInItsOwnUnits)
{
    // The same radial fill in a 400 x 400 world canvas and in the middle of the screen,
    // where its rectangle starts at (340, 760).
    const std::string image = R"({"type": "Image", "fillMethod": "Radial360", "fillAmount": 0.3, "cornerRadius": 200})";
    load(R"({"objects": [
        {"name": "Dial", "position": [0, 2, 9], "components": [{"type": "Canvas", "renderMode": "World"}, {"type": "RectTransform", "sizeDelta": [400, 400]}],
         "children": [{"name": "Face", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, )" +
         image + R"(]}]},
        {"name": "Screen", "components": [{"type": "Canvas"}], "children": [
            {"name": "Face", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, )" + image + R"(]}]}
    ]})");
    UiDrawList list;
    ui.buildDrawList(list);
    // One command on each side means that command 0 holds the whole dial and the areas below can
    // be compared directly.
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_EQ(list.world.commands.size(), 1u);
    const float onScreen = coveredArea(list, list.commands[0]);
    // A corner radius of half the side makes the square a circle, so the fill is a sector of 0.3 *
    // pi * 200 * 200, about 37699. The 2 % allows for the round edge being made of straight
    // triangles.
    EXPECT_NEAR(onScreen, 0.3f * std::numbers::pi_v<float> * 200.0f * 200.0f, 0.02f * onScreen);
    UiDrawList worldOnly;
    // Copies just the geometry part into an ordinary draw list, because the measuring helpers read
    // the screen members of a UiDrawList.
    static_cast<UiGeometry&>(worldOnly) = list.world;
    EXPECT_NEAR(coveredArea(worldOnly, worldOnly.commands[0]), onScreen, 1.0f);
    const CanvasRect screenBounds = bounds(list, 0, list.vertices.size());
    const CanvasRect worldBounds = bounds(worldOnly, 0, worldOnly.vertices.size());
    // The world canvas counts from its own corner at (0, 0). Moving its bounds by the screen
    // rectangle's start, (1080 - 400) / 2 = 340 and (1920 - 400) / 2 = 760, must make the two
    // agree.
    expectRect({worldBounds.x + 340.0f, worldBounds.y + 760.0f, worldBounds.width, worldBounds.height}, screenBounds, "bounds");
}

TEST_F(UiTest, WorldCanvasesCatchNoPressesAndHideWithTheirObject)
{
    // A world canvas the size of the screen, with an image that would catch presses.
    load(R"({"objects": [
        {"name": "Sign", "position": [0, 1, 5], "components": [{"type": "Canvas", "renderMode": "World"}, {"type": "RectTransform", "sizeDelta": [1080, 1920]}],
         "children": [{"name": "Board", "components": [{"type": "Image"}]}]}
    ]})");
    const UiHit hit = ui.hitTest({0.5f, 0.5f});
    EXPECT_EQ(hit.object, nullptr);
    EXPECT_FALSE(hit.blocksGame());

    UiDrawList list;
    ui.buildDrawList(list);
    EXPECT_EQ(list.worldCanvases.size(), 1u);
    object("Sign").setActive(false);
    // The list from the visible build is reused on purpose: anything left over from it would show
    // up in the two checks below.
    ui.buildDrawList(list);
    EXPECT_TRUE(list.worldCanvases.empty());
    EXPECT_TRUE(list.world.vertices.empty());
}

TEST_F(UiTest, EachWorldCanvasKeepsItsOwnCommandsWhereScreenOnesWouldMerge)
{
    std::string objects;
    for (int i = 0; i < 3; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "Bar)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
                   R"(, 0, 5], "components": [{"type": "Canvas", "renderMode": "World"}], "children": [{"name": "Fill", "components": [{"type": "Image"}]}]})";
    load(R"({"objects": [)" + objects + "]}");
    UiDrawList list;
    ui.buildDrawList(list);
    ASSERT_EQ(list.worldCanvases.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const UiWorldCanvas& c = list.worldCanvases[i];
        // The three images are alike, but each needs its own canvas's matrix, so their commands
        // have to stay apart: canvas i owns exactly command i.
        EXPECT_EQ(c.commandCount, 1u);
        EXPECT_EQ(c.firstCommand, i);
        EXPECT_NEAR(c.center.x, float(i), 1e-4f); // sorted among the scene's see-through surfaces by this
    }
}

} // namespace
} // namespace cd::uitest
