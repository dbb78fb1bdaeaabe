/*
 * Checks which touches count as taps and which listeners hear them. A touch is queued as down,
 * optional move and lift, with a frame run after each stage; listeners on TapGesture components
 * record what they receive. The parameterised cases share one script and vary place, duration and
 * slide, while the single tests cover cancelling, listener removal, several gestures and several
 * fingers.
 */
#include "TouchScene.h"

#include "platform/input/TapGesture.h"

#include <string>
#include <vector>

namespace cd::uitest {
namespace {

struct TapCase {
    const char* what;
    Vec2 where;
    // Used as the length of the frame that handles the lift; the frames before it have frame()'s
    // default length.
    float heldSeconds;
    Vec2 slide; // canvas units the finger strays before coming back to lift
    bool taps;
};

class TapCaseTest : public UiTest, public ::testing::WithParamInterface<TapCase> {
protected:
    void SetUp() override
    {
        load(touchScene);
        component<TapGesture>("Manager").addListener([this](Vec2 p) { taps.push_back(p); });
    }
    std::vector<Vec2> taps;
};

TEST_P(TapCaseTest, ATapIsAQuickShortPressThatNoInterfaceControlTook)
{
    const TapCase& c = GetParam();
    input.touchDown(c.where);
    frame();
    if (c.slide != Vec2(0.0f)) {
        // The slide is converted from canvas to viewport units, and the finger still lifts where
        // it went down. Start and end are therefore equal, so a stray of 30 units can be rejected
        // only by what happened in between, while {10, 5}, about 11 units, still taps.
        input.touchMove(c.where + canvasToViewport(c.slide));
        frame();
    }
    input.touchUp(c.where);
    frame(c.heldSeconds);
    if (c.taps) {
        // A fatal check, because the next line reads taps[0].
        ASSERT_EQ(taps.size(), 1u) << c.what;
        EXPECT_EQ(taps[0], c.where) << c.what;
    } else {
        EXPECT_TRUE(taps.empty()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapCaseTest,
    ::testing::Values(TapCase{"on open ground", spot::open, 0.1f, {0, 0}, true},
                      TapCase{"on the touchpad, which is part of the game", spot::pad, 0.1f, {0, 0}, true},
                      TapCase{"on a touch zone", spot::zone, 0.1f, {0, 0}, true},
                      TapCase{"on a text that does not catch presses", spot::caption, 0.1f, {0, 0}, true},
                      TapCase{"on a button", spot::button, 0.1f, {0, 0}, false},
                      TapCase{"on an image that catches presses", spot::banner, 0.1f, {0, 0}, false},
                      TapCase{"held too long", spot::open, 0.5f, {0, 0}, false},
                      TapCase{"strayed too far and came back", spot::open, 0.1f, {30, 0}, false},
                      TapCase{"a small wobble", spot::open, 0.1f, {10, 5}, true}));

TEST_F(UiTest, ACancelledTouchIsNoTapAndListenersCanBeRemoved)
{
    load(touchScene);
    auto& gesture = component<TapGesture>("Manager");
    int first = 0, second = 0;
    const int id = gesture.addListener([&](Vec2) { ++first; });
    gesture.addListener([&](Vec2) { ++second; });

    input.touchDown(spot::open);
    frame();
    input.touchCancel();
    frame();
    EXPECT_EQ(first + second, 0);

    tap(spot::open);
    // Both listeners hear the first tap and only the second hears the next one, which gives 1 and
    // 2.
    gesture.removeListener(id);
    tap(spot::open);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(UiTest, ATapReachesTheGesturesThereAreAtItsLiftAsTheyComeGoAndSwitch)
{
    load(touchScene);
    std::vector<std::string> heard;
    // The name is captured by value because the parameter is gone once listen returns; heard
    // outlives every tap and is captured by reference.
    auto listen = [&](TapGesture& g, std::string name) { g.addListener([&heard, name](Vec2) { heard.push_back(name); }); };
    listen(component<TapGesture>("Manager"), "manager");
    tap(spot::open);
    GameObject& late = world.createObject("Late");
    listen(late.addComponent<TapGesture>(), "late");
    tap(spot::open);
    late.getComponent<TapGesture>()->setEnabled(false);
    tap(spot::open);
    late.getComponent<TapGesture>()->setEnabled(true);
    world.find("Manager")->setActive(false);
    tap(spot::open);
    world.destroy(late);
    frame();
    // Late is destroyed and Manager is still inactive, so this fifth tap adds nothing. The four
    // before it gave manager, then manager and late, then manager, then late.
    tap(spot::open);
    EXPECT_EQ(heard, (std::vector<std::string>{"manager", "manager", "late", "manager", "late"}));
}

TEST_F(UiTest, TwoFingersTappingAtOnceAreTwoTaps)
{
    load(touchScene);
    std::vector<Vec2> taps;
    component<TapGesture>("Manager").addListener([&](Vec2 p) { taps.push_back(p); });
    input.touchDown(spot::open, 1);
    input.touchDown(spot::pad, 2);
    frame();
    // The lifts are queued in the opposite order to the presses, so the expected list shows that
    // taps are reported in lift order, not by press order or finger number.
    input.touchUp(spot::pad, 2);
    input.touchUp(spot::open, 1);
    frame();
    EXPECT_EQ(taps, (std::vector<Vec2>{spot::pad, spot::open}));
}

} // namespace
} // namespace cd::uitest
