/*
 * Loads small JSON scenes and compares layout rectangles, drawn vertices and press targets with
 * fixed positions in canvas units. Authored values count y upward from the bottom of the parent,
 * while expected rectangles count it downward from the top. Layout is read through rect(), drawing
 * from the vertices that buildDrawList writes, and presses from hitTest, so one scene can be
 * checked along several paths. The scene is loaded first; useScreen then changes the canvas under
 * it.
 */
#include "platform/ui/UiFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace cd::uitest {
namespace {

struct RectCase {
    const char* what;
    const char* rectTransform; // the fields of a RectTransform, as JSON members
    CanvasRect expected;       // canvas units, y down, on the 1080 x 1920 canvas
};

class AnchorCase : public UiTest, public ::testing::WithParamInterface<RectCase> {};

// A side is the anchor span times the parent's side plus sizeDelta, and the pivot point lies at
// the anchor plus anchoredPosition. In the bottom left case the pivot is 20 above the bottom edge
// and the box 50 high, so its top is at 1920 - 20 - 50 = 1850.
TEST_P(AnchorCase, PlacesTheRectangleOnTheCanvas)
{
    const RectCase& c = GetParam();
    load(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Box", "components": [{"type": "RectTransform", )") +
         c.rectTransform + R"(}, {"type": "Image"}]}]}]})");
    expectRect(rect("Canvas/Box"), c.expected, c.what);

    // The draw list puts it in the same place as rectOf says.
    UiDrawList list;
    ui.buildDrawList(list);
    // Box has the one Image in the scene, so the bounds of the whole list are those of its quad.
    expectRect(bounds(list, 0, list.vertices.size()), c.expected, std::string(c.what) + " (drawn)");
}

// Fields left out fall back to the centre, so the first box gets x = 540 - 100 = 440 and y = 960 -
// 50 = 910. On stretched anchors a negative sizeDelta becomes a margin: -40 across leaves 20 on
// either side.
INSTANTIATE_TEST_SUITE_P(
    Layout, AnchorCase,
    ::testing::Values(
        RectCase{"centred, fixed size", R"("sizeDelta": [200, 100])", {440, 910, 200, 100}},
        RectCase{"bottom left corner, pivot at its own corner", R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [100, 50])",
                 {10, 1850, 100, 50}},
        RectCase{"top right corner, moved in", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -20], "sizeDelta": [100, 50])",
                 {970, 20, 100, 50}},
        RectCase{"stretched with margins", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -60])", {20, 30, 1040, 1860}},
        RectCase{"stretched across the top", R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200])", {0, 0, 1080, 200}},
        RectCase{"pivot top left placed at the centre", R"("pivot": [0, 1], "sizeDelta": [100, 100])", {540, 960, 100, 100}},
        RectCase{"anchors at fractions", R"("anchorMin": [0.25, 0.5], "anchorMax": [0.75, 0.75], "sizeDelta": [0, 0])", {270, 480, 540, 480}}));

TEST_F(UiTest, NestedRectanglesLayOutInsideTheirParentAndPlainObjectsFillIt)
{
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [-100, -100]}],
         "children": [
            {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                               "anchoredPosition": [-10, -10], "sizeDelta": [100, 100]}],
             "children": [{"name": "Plain", "children": [
                 {"name": "Inset", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}]}]}]}]}]}]})");
    expectRect(rect("Canvas/Panel"), {50, 1010, 980, 860}, "panel");
    // Corner hangs from Panel's top right at (1030, 1010). Moved in by 10 both ways, it starts at
    // x = 1030 - 10 - 100 = 920 and y = 1020.
    expectRect(rect("Canvas/Panel/Corner"), {920, 1020, 100, 100}, "corner");
    // Without a RectTransform an object takes over its parent's rectangle, which gives Inset
    // something to stretch in.
    expectRect(rect("Canvas/Panel/Corner/Plain"), {920, 1020, 100, 100}, "plain object");
    expectRect(rect("Canvas/Panel/Corner/Plain/Inset"), {930, 1030, 80, 80}, "inset");
}

TEST_F(UiTest, ATallerScreenGivesATallerCanvasAndEdgesFollowTheirAnchors)
{
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Top", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]}]},
        {"name": "Bottom", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 100]}]}]}]})");
    useScreen(1080, 2340);
    EXPECT_NEAR(ui.canvasSize().x, 1080.0f, 0.01f);
    EXPECT_NEAR(ui.canvasSize().y, 2340.0f, 0.1f);
    expectRect(rect("Canvas/Top"), {0, 0, 1080, 100}, "top");
    EXPECT_NEAR(rect("Canvas/Bottom").bottom(), 2340.0f, 0.1f);

    // At 960 pixels for 1920 units a unit is half a pixel, so 1280 pixels become 2560 units.
    // Scaling by the width instead would leave less than the reference height.
    useScreen(1280, 960); // a desktop window: the reference height is kept
    EXPECT_NEAR(ui.canvasSize().y, 1920.0f, 0.01f);
    EXPECT_NEAR(ui.canvasSize().x, 2560.0f, 0.01f);
}

// On a notched phone whose pixels are canvas units: the safe area runs from y 120 to 2250.
TEST_F(UiTest, BackgroundsRunToTheEdgesWhileEverythingElseHangsOnTheSafeArea)
{
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
        {"name": "Top", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]}]},
        {"name": "Bottom", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [200, 100]}],
         "children": [{"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]},
        {"name": "Popup", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
            {"name": "Dim", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [40, 40]}]},
            {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}]},
            {"name": "Close", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]}]}]},
        {"name": "Strip", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}]},
        {"name": "OverThePicture", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [50, 50], "useSafeArea": false}]}]}]})");
    useScreen(1080, 2340, {120, 0, 90, 0});
    expectRect(ui.safeArea(), {0, 120, 1080, 2130}, "safe area");
    struct Case {
        const char* path;
        CanvasRect expected;
    };
    // Backdrop and Popup stretch both ways directly under the canvas and get the full screen.
    // Popup passes that on to Dim, while Panel and Close inside it go by the safe area: Panel's
    // centre is at 120 + 2130 / 2 = 1185, its top at 885. Strip spans half the height, so it
    // counts 1065 up from 2250. Inner just fills its small parent.
    for (const Case c : {Case{"Canvas/Backdrop", {0, 0, 1080, 2340}}, Case{"Canvas/Top", {0, 120, 1080, 100}},
                         Case{"Canvas/Bottom", {440, 2150, 200, 100}}, Case{"Canvas/Bottom/Inner", {440, 2150, 200, 100}},
                         Case{"Canvas/Popup", {0, 0, 1080, 2340}}, Case{"Canvas/Popup/Dim", {-20, -20, 1120, 2380}},
                         Case{"Canvas/Popup/Panel", {140, 885, 800, 600}}, Case{"Canvas/Popup/Close", {980, 120, 100, 100}},
                         Case{"Canvas/Strip", {0, 1185, 1080, 1065}}, Case{"Canvas/OverThePicture", {0, 0, 50, 50}}})
        expectRect(rect(c.path), c.expected, c.path);

    useScreen(1080, 2340);
    expectRect(rect("Canvas/Top"), {0, 0, 1080, 100}, "top without insets");
}

// Three centred squares over one middle point. Back comes first in the scene but has the higher
// sortingOrder, so going by scene order alone would wrongly put Front at the bottom.
const char* overlapping = R"({"objects": [
    {"name": "Back", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
        {"name": "Front", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image", "color": "#00FF00"}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Under", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "color": "#FF0000"}]},
        {"name": "Over", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image", "color": "#0000FF"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [1000, 1000]}, {"type": "Image"}]}]}]})";

TEST_F(UiTest, LaterSiblingsAndHigherCanvasesDrawOnTopAndTakeThePress)
{
    load(overlapping);
    UiDrawList list;
    ui.buildDrawList(list);
    // Under, Over, then the canvas with the higher sorting order; Hidden not at all.
    ASSERT_EQ(list.vertices.size(), 12u);
    // A quad has four vertices, so 0, 4 and 8 are the first corners of the three images in draw
    // order.
    EXPECT_EQ(list.vertices[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(list.vertices[4].color, Color(0, 0, 1, 1));
    EXPECT_EQ(list.vertices[8].color, Color(0, 1, 0, 1));

    // hitTest takes fractions of the screen, not canvas units. The last press below is at x = 690,
    // past Over's right edge at 640 and short of Under's at 740.
    const Vec2 middle{0.5f, 0.5f};
    EXPECT_EQ(ui.hitTest(middle).object, &object("Back/Front"));
    object("Back").setActive(false);
    EXPECT_EQ(ui.hitTest(middle).object, &object("Canvas/Over"));
    // Beside Over but inside Under.
    EXPECT_EQ(ui.hitTest(canvasToViewport({540 + 150, 960})).object, &object("Canvas/Under"));
}

TEST_F(UiTest, InactiveObjectsNeitherDrawNorCatchPresses)
{
    load(overlapping);
    // Three ways to drop out: an inactive parent, an inactive object, and a disabled Image on an
    // active object. Hidden is inactive from the start, so nothing is left.
    object("Back").setActive(false);
    object("Canvas/Under").setActive(false);
    object("Canvas/Over").getComponent<Image>()->setEnabled(false);
    UiDrawList list;
    ui.buildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_EQ(ui.hitTest({0.5f, 0.5f}).object, nullptr);
}

TEST_F(UiTest, AnObjectsScaleShrinksWhatItAndItsChildrenDrawAboutItsCentre)
{
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "scale": [0.5, 0.5, 0.5], "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"}],
         "children": [{"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [40, 40]},
                                                        {"type": "Image"}]}]}]}]})");
    UiDrawList list;
    ui.buildDrawList(list);
    expectRect(bounds(list, 0, 4), {440, 910, 200, 100}, "panel");
    // Badge is laid out around Panel's top right corner (740, 860), 200 right of and 100 above the
    // centre. Halved, that gives (640, 910), and its own 40 units become 20.
    expectRect(bounds(list, 4, 4), {630, 900, 20, 20}, "badge, pulled toward the panel's centre");
    expectRect(rect("Canvas/Panel"), {340, 860, 400, 200}, "layout keeps the unscaled rectangle");

    object("Canvas/Panel").transform().setLocalScale(Vec3(0.0f));
    // The list is reused, so buildDrawList has to replace the earlier vertices. If they stayed,
    // the bounds would still span the half-size panel.
    ui.buildDrawList(list);
    expectRect(bounds(list, 0, list.vertices.size()), {540, 960, 0, 0}, "scaled to nothing");
}

TEST_F(UiTest, AnObjectsTurnAboutZTurnsWhatItAndItsChildrenDrawAboutItsCentre)
{
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ray", "rotation": [0, 0, 90], "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Image"}],
         "children": [{"name": "Tip", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [20, 20]},
                                                      {"type": "Image"}]}]}]}]})");
    UiDrawList list;
    ui.buildDrawList(list);
    // A positive z angle turns counterclockwise on the screen even though canvas y runs down. The
    // bar keeps its centre (540, 960) and swaps its sides.
    expectRect(bounds(list, 0, 4), {490, 760, 100, 400}, "a quarter turn stands the bar up");
    // Tip's centre moves from (740, 960), 200 right of Ray's centre, to (540, 760), 200 above it.
    expectRect(bounds(list, 4, 4), {530, 750, 20, 20}, "its right end goes up the screen");
    expectRect(rect("Canvas/Ray"), {340, 910, 400, 100}, "layout keeps the unturned rectangle");
}

} // namespace
} // namespace cd::uitest
