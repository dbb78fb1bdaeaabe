/*
 * Checks when the touchpad owns a finger, shown by TargettingIsActive, and the drag it reports for
 * that finger. The parameterised test plays small text scripts against the touch scene, one frame
 * per step, and compares the flag after each step with a string of digits. The single tests cover
 * drag distances, a finger handed over from the touch zone, and switching the pad off while it is
 * held.
 */
#include "TouchScene.h"

#include "platform/input/Touchpad.h"

#include <sstream>

namespace cd::uitest {
namespace {

struct Sequence {
    const char* what;
    // Steps "down|move|up|cancel FINGER [SPOT]", separated by ';'.
    const char* script;
    // TargettingIsActive after each step's frame: '1' set, '0' clear.
    const char* flags;
};

// An unknown or missing name throws, so a misspelt script stops the test instead of touching some
// default place.
Vec2 spotNamed(const std::string& name)
{
    const std::pair<const char*, Vec2> spots[] = {{"pad", spot::pad},   {"padEdge", spot::padEdge}, {"zone", spot::zone},
                                                  {"button", spot::button}, {"open", spot::open},     {"banner", spot::banner}};
    for (const auto& [n, p] : spots)
        if (name == n) return p;
    throw std::runtime_error("no spot " + name);
}

class TouchSequence : public UiTest, public ::testing::WithParamInterface<Sequence> {
protected:
    void SetUp() override { load(touchScene); }
};

TEST_P(TouchSequence, SetsAndClearsTheAimingFlagByTheTouchpadRule)
{
    const Sequence& s = GetParam();
    std::stringstream steps(s.script);
    std::string step, got;
    while (std::getline(steps, step, ';')) {
        std::stringstream words(step);
        std::string kind, where;
        std::int64_t finger = 0;
        // The extraction skips the blank left after each ';'. A step without a spot leaves where
        // empty, which is allowed for up and cancel but makes spotNamed throw for down and move.
        words >> kind >> finger >> where;
        if (kind == "down") input.touchDown(spotNamed(where), finger);
        if (kind == "move") input.touchMove(spotNamed(where), finger);
        // A lift with no spot happens at the finger's last known position, so the finger must have
        // been pressed earlier in the script.
        if (kind == "up") input.touchUp(where.empty() ? *input.position(finger) : spotNamed(where), finger);
        if (kind == "cancel") input.touchCancel(finger);
        // Running one frame per step keeps script and flags aligned: three steps such as "down 0
        // pad; move 0 padEdge; up 0" need exactly three digits, "110".
        frame();
        got += component<Touchpad>("Canvas/Pad").TargettingIsActive ? '1' : '0';
    }
    EXPECT_EQ(got, s.flags) << s.what << ": " << s.script;
}

// Ownership is not passed on when the owner lifts. In "down 0 pad; down 1 padEdge; up 0; move 1
// pad; up 1" the flag clears at the third step and stays clear although finger 1 is still moving
// on the pad, hence "11000".
INSTANTIATE_TEST_SUITE_P(
    Rule, TouchSequence,
    ::testing::Values(
        Sequence{"a finger down on the pad sets it, its lift clears it", "down 0 pad; move 0 padEdge; up 0", "110"},
        Sequence{"a finger elsewhere does nothing", "down 0 open; up 0", "00"},
        Sequence{"the pad keeps its finger when it slides off", "down 0 pad; move 0 open; move 0 banner; up 0", "1110"},
        Sequence{"a second finger neither sets nor clears it", "down 0 pad; down 1 padEdge; up 1; up 0", "1110"},
        Sequence{"the first finger's lift clears it though a second is still there", "down 0 pad; down 1 padEdge; up 0; move 1 pad; up 1",
                 "11000"},
        Sequence{"a finger from a touch zone is handed over as it slides on", "down 0 zone; move 0 pad; move 0 open; up 0", "0110"},
        Sequence{"a finger from a zone is not taken while the pad has one", "down 0 pad; down 1 zone; move 1 padEdge; up 0; move 1 pad; up 1",
                 "111000"},
        Sequence{"a press on a button over the pad does not set it", "down 0 button; up 0", "00"},
        Sequence{"a finger from a button is not handed over", "down 0 button; move 0 pad; up 0", "000"},
        Sequence{"a finger from open ground is not handed over", "down 0 open; move 0 pad; up 0", "000"},
        Sequence{"a finger from an image is not handed over", "down 0 banner; move 0 pad; up 0", "000"},
        Sequence{"a cancel clears it like a lift", "down 0 pad; cancel 0", "10"},
        Sequence{"a lift that never came: the new press counts", "down 0 pad; down 0 padEdge; up 0", "110"},
        Sequence{"the mouse and a finger: whichever came first", "down 5 pad; down 0 pad; up 5; up 0", "1100"}));

TEST_F(UiTest, TheTouchpadGivesTheDragSinceTheFingerWentDown)
{
    load(touchScene);
    auto& pad = component<Touchpad>("Canvas/Pad");
    input.touchDown(spot::pad, 3);
    frame();
    input.touchMove(spot::pad + Vec2(0.1f, -0.05f), 3);
    frame();
    EXPECT_EQ(pad.fingerId(), std::optional<std::int64_t>(3));
    // The drag is in canvas units while touches are in viewport units: 0.1 of the width is 108 and
    // 0.05 of the height is 96, as on a canvas of 1080 by 1920. Viewport y grows downwards, so an
    // upward drag is negative.
    EXPECT_NEAR(pad.dragSinceDown().x, 108.0f, 1e-3f);
    EXPECT_NEAR(pad.dragSinceDown().y, -96.0f, 1e-3f);
    EXPECT_NEAR(pad.fingerPosition().x, 0.6f, 1e-6f);
    EXPECT_NEAR(pad.fingerPosition().y, 0.7f, 1e-6f);
    input.touchUp(spot::pad, 3);
    frame();
    EXPECT_EQ(pad.dragSinceDown(), Vec2(0.0f));
    EXPECT_FALSE(pad.fingerId());
}

TEST_F(UiTest, AFingerHandedOverDragsFromWhereItCameOntoThePad)
{
    load(touchScene);
    auto& pad = component<Touchpad>("Canvas/Pad");
    input.touchDown(spot::zone);
    frame();
    // The handover happens in this frame, and the drag starts from here. Only the later move of
    // -0.1 in height counts, giving -192; measured from the zone, x would be 378 instead of 0.
    input.touchMove(spot::pad);
    frame();
    input.touchMove(spot::pad + Vec2(0.0f, -0.1f));
    frame();
    EXPECT_NEAR(pad.dragSinceDown().x, 0.0f, 1e-3f);
    EXPECT_NEAR(pad.dragSinceDown().y, -192.0f, 1e-3f);
    // The finger never lifts in this test, so "zone up" comes from the handover itself.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say zone down", "Say zone up"}));
}

TEST_F(UiTest, DisablingTheTouchpadMidAimClearsTheFlag)
{
    load(touchScene);
    auto& pad = component<Touchpad>("Canvas/Pad");
    input.touchDown(spot::pad);
    frame();
    ASSERT_TRUE(pad.TargettingIsActive);
    object("Canvas/Pad").setActive(false);
    // No frame runs between switching the object off and this check, so the flag has to clear
    // within setActive.
    EXPECT_FALSE(pad.TargettingIsActive);
    object("Canvas/Pad").setActive(true);
    // The old finger is lifted first so that the following touch is a fresh press on the pad.
    input.touchUp(spot::pad);
    frame();
    input.touchDown(spot::pad);
    frame();
    EXPECT_TRUE(pad.TargettingIsActive);
}

} // namespace
} // namespace cd::uitest
