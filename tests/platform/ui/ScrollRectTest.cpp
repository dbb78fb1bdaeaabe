/*
 * Drives a scroll view through its normalised position and through simulated touches, then checks
 * where the content lies, what is drawn and which buttons fire. Position 1 is the top of the list
 * and 0 its bottom, so moving the finger up lowers the value. Touches are queued on the input and
 * take effect as frames run, which is why the gestures here alternate between the two. The last
 * test uses its own scene, without a separate viewport, to check content on a screen with a safe
 * area.
 */
#include "platform/ui/UiFixture.h"

#include "platform/ui/ScrollRect.h"

namespace cd::uitest {
namespace {

// A 600 x 800 scroll view at (240, 560)-(840, 1360) over a 2000-high list: 1200 units
// of scrolling. Item0 sits at the top of the list, ItemLast at its bottom.
const char* scrollScene = R"({"objects": [
    {"name": "Manager", "components": [{"type": "UiTestReceiver"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [600, 800]},
            {"type": "ScrollRect", "content": "Canvas/Scroll/Viewport/Content", "viewport": "Canvas/Scroll/Viewport", "inertia": false}],
         "children": [
            {"name": "Viewport", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": "#222222"}, {"type": "Mask"}],
             "children": [
                {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 2000]}],
                 "children": [
                    {"name": "Item0", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                        "anchoredPosition": [0, -50], "sizeDelta": [400, 150]}, {"type": "Image"},
                        {"type": "Button", "onClick": [{"target": "Manager", "operation": "Take", "argument": 0}]}]},
                    {"name": "ItemLast", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                        "anchoredPosition": [0, 50], "sizeDelta": [400, 150]}, {"type": "Image"},
                        {"type": "Button", "onClick": [{"target": "Manager", "operation": "Take", "argument": 9}]}]}]}]}]},
        {"name": "Outside", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [100, 100]},
            {"type": "Image"}]}]}]})";

class ScrollTest : public UiTest {
protected:
    // The scene turns inertia off, so a drag ends exactly where the finger left the list and
    // positions can be compared closely.
    void SetUp() override { load(scrollScene); }
    ScrollRect& scroll() { return component<ScrollRect>("Canvas/Scroll"); }
    // A finger drag from `from` by `by` canvas units, in `steps` moves one frame apart.
    void drag(Vec2 from, Vec2 by, int steps = 4)
    {
        input.touchDown(canvasToViewport(from));
        frame();
        // Points are worked out from the start rather than added up, so the last move lands on
        // from + by and the release at that same point adds no motion. With four steps, a drag of
        // -300 goes through -75, -150, -225 and -300.
        for (int i = 1; i <= steps; ++i) {
            input.touchMove(canvasToViewport(from + by * (float(i) / float(steps))));
            frame();
        }
        input.touchUp(canvasToViewport(from + by));
        frame();
    }
};

TEST_F(ScrollTest, TheNormalisedPositionPlacesTheContentFromTopToBottom)
{
    const struct {
        float position;
        float contentTop;
    } cases[] = {
        {1.0f, 560.0f},          // the top of the list at the top of the viewport
        {0.0f, 1360.0f - 2000.0f}, // its bottom at the bottom
        {0.5f, 560.0f - 600.0f},
        {1.5f, 560.0f}, // clamped
    };
    // The content's top is 560 - (1 - position) * 1200, so 0.5 gives -40. Item0 hangs 50 below
    // that top and has to follow it.
    for (const auto& c : cases) {
        scroll().setVerticalNormalizedPosition(c.position);
        EXPECT_NEAR(rect("Canvas/Scroll/Viewport/Content").y, c.contentTop, 0.01f) << c.position;
        EXPECT_NEAR(rect("Canvas/Scroll/Viewport/Content/Item0").y, c.contentTop + 50.0f, 0.01f) << c.position;
    }
}

TEST_F(ScrollTest, TheContentIsClippedToTheViewportAndNothingElseIs)
{
    // Item0 straddles the top edge of the viewport; ItemLast is far below it.
    scroll().setVerticalNormalizedPosition(1.0f - 110.0f / 1200.0f);
    // The list has moved up by 110, so its top is at 450 and Item0 runs from 500 to 650, with 60
    // units above the viewport's edge at 560.
    expectRect(rect("Canvas/Scroll/Viewport/Content/Item0"), {340, 500, 400, 150}, "item 0");
    UiDrawList list;
    ui.buildDrawList(list);
    // The viewport's image; Item0, clipped; Outside. ItemLast is not drawn at all.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_FALSE(list.commands[0].clipped);
    // Six indices are the two triangles of one quad.
    EXPECT_EQ(list.commands[0].indexCount, 6u);
    EXPECT_TRUE(list.commands[1].clipped);
    // The straddling quad is kept whole. The cut is left to the clip rectangle of the command,
    // which is why clipped and unclipped images can't share one.
    EXPECT_EQ(list.commands[1].indexCount, 6u);
    const ClipRect& clip = list.commands[1].clip;
    expectRect({clip.x, clip.y, clip.width, clip.height}, {240, 560, 600, 800}, "clip");
    EXPECT_FALSE(list.commands[2].clipped);
    EXPECT_EQ(list.commands[2].indexCount, 6u);
}

TEST_F(ScrollTest, PressesOutsideTheViewportDoNotReachClippedContent)
{
    scroll().setVerticalNormalizedPosition(0.5f);
    const CanvasRect last = rect("Canvas/Scroll/Viewport/Content/ItemLast");
    // At position 0.5 ItemLast lies from 1760 to 1910. These checks make sure that the point
    // pressed is on the screen and inside the button's own rectangle, so that the viewport's mask
    // is what keeps the press away.
    ASSERT_GT(last.y, 1360.0f); // below the viewport, still on the screen
    ASSERT_LT(last.bottom(), 1920.0f);
    EXPECT_EQ(ui.hitTest(canvasToViewport(last.center())).object, nullptr);
    tap(canvasToViewport(last.center()));
    EXPECT_TRUE(calls().empty());
}

TEST_F(ScrollTest, DraggingMovesTheContentWithTheFingerAndStopsAtTheEnds)
{
    // The list starts at position 1, where y 1200 is an empty stretch between the two items.
    // Moving 300 of the 1200 units takes 0.25 off.
    drag({540, 1200}, {0, -300}); // finger up: the list moves up, showing more below
    EXPECT_NEAR(scroll().normalizedPosition.y, 0.75f, 1e-4f);
    // Far more than the range that is left: the position has to stop at exactly 0, without
    // overshoot.
    drag({540, 1200}, {0, -5000});
    EXPECT_EQ(scroll().normalizedPosition.y, 0.0f);
    drag({540, 700}, {0, 600});
    EXPECT_NEAR(scroll().normalizedPosition.y, 0.5f, 1e-4f);
    drag({540, 700}, {300, 0}); // not a horizontal scroll view
    EXPECT_NEAR(scroll().normalizedPosition.y, 0.5f, 1e-4f);
    EXPECT_EQ(scroll().normalizedPosition.x, 0.0f);
}

TEST_F(ScrollTest, ADragThatBeginsOnAButtonScrollsInsteadOfClicking)
{
    // The press goes down at (540, 685) and the finger ends at y 445, above the viewport. Moves
    // out there still count, so the full 240 of 1200 units scroll, which takes 0.2 off.
    const Vec2 item = rect("Canvas/Scroll/Viewport/Content/Item0").center();
    drag(item, {0, -240});
    EXPECT_TRUE(calls().empty());
    EXPECT_NEAR(scroll().normalizedPosition.y, 0.8f, 1e-4f); // the whole drag, from where it went down

    scroll().setVerticalNormalizedPosition(1.0f); // Item0 back in view
    // A plain tap on the same button does click, which shows that the empty call list above came
    // from the drag and not from a dead button.
    tap(canvasToViewport(rect("Canvas/Scroll/Viewport/Content/Item0").center()));
    EXPECT_EQ(calls(), std::vector<std::string>{"Take 0"});
}

TEST_F(ScrollTest, WithInertiaAFlingGlidesOnThenStops)
{
    scroll().inertia = true;
    input.touchDown(canvasToViewport({540, 1200}));
    frame();
    // The finger covers 180 of the 1200 units, about 0.15 of the range, which leaves plenty of
    // list to glide over after the release.
    for (int i = 1; i <= 3; ++i) {
        input.touchMove(canvasToViewport({540, 1200.0f - 60.0f * float(i)}));
        frame();
    }
    input.touchUp(canvasToViewport({540, 1020}));
    frame();
    const float released = scroll().normalizedPosition.y;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_LT(scroll().normalizedPosition.y, released);
    // The speed has to reach exactly zero, not just become small, or the list would keep creeping
    // and the last comparison would fail.
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_EQ(scroll().velocity(), Vec2(0.0f));
    const float settled = scroll().normalizedPosition.y;
    frame();
    EXPECT_EQ(scroll().normalizedPosition.y, settled);
}

// Content stretched over the viewport and 1200 units taller: its rows move with it.
TEST_F(UiTest, RowsOfStretchedContentScrollWithIt)
{
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Scroll", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "ScrollRect", "content": "Canvas/Scroll/Content", "inertia": false}],
         "children": [
            {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 1200]}],
             "children": [
                {"name": "Row", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                    "sizeDelta": [400, 150]}, {"type": "Image"}]}]}]}]}]})");
    // The inset at the top is there to catch rows that hang on the safe area instead of on the
    // content, which would leave Row 100 units off.
    useScreen(1080, 1920, {100, 0, 0, 0});
    auto& scroll = component<ScrollRect>("Canvas/Scroll");
    scroll.setVerticalNormalizedPosition(1.0f);
    const float top = rect("Canvas/Scroll/Content/Row").y;
    // The content is 1200 taller than the view, so going from one end to the other has to move Row
    // by that much. Row is anchored to the content's top edge with no offset, so their tops must
    // also stay equal.
    scroll.setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(rect("Canvas/Scroll/Content/Row").y, top - 1200.0f, 0.01f);
    EXPECT_NEAR(rect("Canvas/Scroll/Content/Row").y - rect("Canvas/Scroll/Content").y, 0.0f, 0.01f);
}

} // namespace
} // namespace cd::uitest
