/*
 * Drives animator state machines built from inline JSON and checks where they stand after a
 * counted number of world steps. A typical test passes a controller text to animated, sets
 * parameters on the animator it gets back, advances with steps, then reads the state name, the
 * normalized time or the position. Transitions are taken during a step, and the first two tests
 * show that one step takes no more than one, so the step counts are part of what is checked. Steps
 * of 0.125 s are exact in binary, which keeps the comparisons of accumulated time free of
 * rounding.
 */
#include "AnimFixture.h"

namespace cd::animtest {
namespace {

// Idle -> Ready on a flag; Ready -> Throw on a trigger; Throw back to Ready when done.
const char* const thrower = R"({
  "parameters": [
    {"name": "ReadyToAttack", "type": "flag"},
    {"name": "ThrowWeapon", "type": "trigger"},
    {"name": "Death", "type": "trigger"}
  ],
  "states": [{"name": "Idle"}, {"name": "Ready"}, {"name": "Throw", "clip": "Throw"}, {"name": "Dead"}],
  "transitions": [
    {"from": "Idle", "to": "Ready", "conditions": [{"parameter": "ReadyToAttack", "is": true}]},
    {"from": "Ready", "to": "Throw", "conditions": [{"parameter": "ThrowWeapon"}]},
    {"from": "Throw", "to": "Ready", "exitTime": 1},
    {"from": "any", "to": "Dead", "conditions": [{"parameter": "Death"}]}
  ],
  "clips": {"Throw": {"length": 0.5}}
})";

using AnimatorTriggers = AnimTest;

// Also pins the pace of one transition per step. Once the flag is raised, Idle to Ready and then
// Ready to Throw are both open, yet the first step stops in Ready and Throw waits for the second.
TEST_F(AnimatorTriggers, ATriggerWaitsForATransitionThatUsesIt)
{
    Animator& a = animated(thrower);
    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.setTrigger("ThrowWeapon"); // nothing leaves Idle on it
    steps(5, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Idle");
    // Five steps without a taker leave the trigger pending, so it does not expire with time.
    EXPECT_TRUE(a.isTriggerSet("ThrowWeapon"));

    a.setBool("ReadyToAttack", true);
    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Ready");
    EXPECT_TRUE(a.isTriggerSet("ThrowWeapon")) << "the flag transition must not consume the trigger";

    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Throw");
    EXPECT_FALSE(a.isTriggerSet("ThrowWeapon"));

    // One throw per trigger: back to Ready, and it stays there.
    steps(12, 0.125f);
    // 12 steps are 1.5 s against a clip of 0.5 s, so Throw has met its exit time of 1.
    // ReadyToAttack is still true, but leaving Ready takes the trigger, which was used up on the
    // way into Throw.
    EXPECT_EQ(a.currentStateName(), "Ready");
}

// Both transitions ask for Go. Taking A to B clears it, so B has to hold until Go is set a second
// time.
TEST_F(AnimatorTriggers, OneTriggerFiresOneTransitionEvenWhenTwoCouldUseIt)
{
    Animator& a = animated(R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
        {"from": "B", "to": "C", "conditions": [{"parameter": "Go"}]}
      ]
    })");
    a.setTrigger("Go");
    // The animator's first step enters the start state A and already takes a transition out of it.
    steps(1, 0.1f);
    EXPECT_EQ(a.currentStateName(), "B");
    steps(5, 0.1f);
    EXPECT_EQ(a.currentStateName(), "B");

    a.setTrigger("Go");
    steps(1, 0.1f);
    EXPECT_EQ(a.currentStateName(), "C");
}

// The transition from "any" is listed last in the controller and still beats Ready to Throw, so
// its priority does not come from the list order.
TEST_F(AnimatorTriggers, AnAnyStateTransitionWinsAndIsNotRepeatedByTheSameTrigger)
{
    Animator& a = animated(thrower);
    a.setBool("ReadyToAttack", true);
    steps(1, 0.125f);
    // The two triggers compete only in Ready; from Idle, ThrowWeapon would have no transition to
    // offer and the test would prove nothing.
    ASSERT_EQ(a.currentStateName(), "Ready");

    a.setTrigger("ThrowWeapon");
    a.setTrigger("Death");
    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Dead");
    EXPECT_FALSE(a.isTriggerSet("Death"));
    // Only the trigger of the transition taken is cleared; the losing one stays pending.
    EXPECT_TRUE(a.isTriggerSet("ThrowWeapon"));

    // Dead also matches "any", so a trigger left set would enter it again on each step and restart
    // its time. Growing time is the proof that this does not happen, since the state name alone
    // would look the same.
    const float before = a.normalizedTime();
    steps(3, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Dead");
    EXPECT_GT(a.normalizedTime(), before) << "Dead was re-entered";
}

TEST_F(AnimatorTriggers, ResetTriggerDropsAPendingTrigger)
{
    Animator& a = animated(thrower);
    a.setBool("ReadyToAttack", true);
    steps(1, 0.125f);
    a.setTrigger("ThrowWeapon");
    // No step runs between setting and resetting, so no transition gets to see the trigger.
    a.resetTrigger("ThrowWeapon");
    steps(3, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Ready");
}

TEST_F(AnimatorTriggers, TriggersWorkThroughTheOperationTable)
{
    Animator& a = animated(thrower);
    a.setBool("ReadyToAttack", true);
    steps(1, 0.125f);
    // Asserted because a refused call would otherwise only show up below as a wrong state.
    ASSERT_TRUE(invokeOperation(a.gameObject(), "SetTrigger", std::string("ThrowWeapon")));
    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Throw");
}

// The once-only rule counts by kind and name together: two setTrigger calls on "Jump" give one
// line, while getFloat on the same name adds a line of its own.
TEST_F(AnimatorTriggers, AnUnknownOrMistypedParameterIsLoggedOnceAndIgnored)
{
    Animator& a = animated(thrower, "Enemy");
    a.setTrigger("Jump");
    a.setTrigger("Jump");
    EXPECT_FALSE(a.getBool("ThrowWeapon")); // a trigger, not a flag
    EXPECT_FLOAT_EQ(a.getFloat("Jump"), 0.0f);
    EXPECT_EQ(linesContaining("has no trigger \"Jump\""), 1);
    EXPECT_EQ(linesContaining("has no flag \"ThrowWeapon\""), 1);
    EXPECT_EQ(linesContaining("has no float \"Jump\""), 1);
    // One line each for the trigger, the flag and the float, all carrying the name passed to
    // animated.
    EXPECT_EQ(linesContaining("\"Enemy\""), 3);
    EXPECT_TRUE(a.hasParameter("Death"));
    EXPECT_FALSE(a.hasParameter("Jump"));
}

// Flags and floats -----------------------------------------------------------------

struct ConditionCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    bool ready;
    float speed;
    // The state after a single step; "Idle" means that no transition was taken.
    const char* expected;
};

// AnimTest is already a test fixture, so the parameter comes in through the interface class
// instead of TestWithParam.
class AnimatorConditions : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

// The order of the transitions matters. With Ready true and Speed 0.6, Sprint, Run and Guard all
// hold, and Sprint wins by being listed first; moved below Run it could not be reached.
TEST_P(AnimatorConditions, PickTheFirstTransitionWhoseConditionsAllHold)
{
    Animator& a = animated(R"({
      "parameters": [{"name": "Ready", "type": "flag"}, {"name": "Speed", "type": "float", "default": 0}],
      "states": [{"name": "Idle"}, {"name": "Sprint"}, {"name": "Run"}, {"name": "Back"}, {"name": "Guard"}],
      "transitions": [
        {"from": "Idle", "to": "Sprint", "conditions": [{"parameter": "Ready", "is": true}, {"parameter": "Speed", "greater": 0.5}]},
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Speed", "greater": 0.5}]},
        {"from": "Idle", "to": "Back", "conditions": [{"parameter": "Speed", "less": -0.5}]},
        {"from": "Idle", "to": "Guard", "conditions": [{"parameter": "Ready", "is": true}]}
      ]
    })");
    a.setBool("Ready", GetParam().ready);
    a.setFloat("Speed", GetParam().speed);
    steps(1, 0.1f);
    EXPECT_EQ(a.currentStateName(), GetParam().expected);
}

// The limits 0.5 and -0.5 are exact as floats, so the two strictness cases test equality itself
// and not a rounded neighbour.
INSTANTIATE_TEST_SUITE_P(Cases, AnimatorConditions,
                         ::testing::Values(ConditionCase{"NothingHolds", false, 0.0f, "Idle"}, ConditionCase{"GreaterIsStrict", false, 0.5f, "Idle"},
                                           ConditionCase{"FloatAbove", false, 0.6f, "Run"}, ConditionCase{"FloatBelow", false, -0.6f, "Back"},
                                           ConditionCase{"LessIsStrict", false, -0.5f, "Idle"}, ConditionCase{"FlagAlone", true, 0.0f, "Guard"},
                                           ConditionCase{"BothHoldFirstListedWins", true, 0.6f, "Sprint"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AnimTest, AFlagConditionCanRequireFalse)
{
    Animator& a = animated(R"({
      "parameters": [{"name": "Alive", "type": "flag", "default": true}],
      "states": [{"name": "Up"}, {"name": "Down"}],
      "transitions": [{"from": "Up", "to": "Down", "conditions": [{"parameter": "Alive", "is": false}]}]
    })");
    // If the default were ignored, Alive would be false and the first step would already lead to
    // Down.
    steps(2, 0.1f);
    EXPECT_EQ(a.currentStateName(), "Up");
    EXPECT_TRUE(a.getBool("Alive")) << "the default is read from the file";
    a.setBool("Alive", false);
    steps(1, 0.1f);
    EXPECT_EQ(a.currentStateName(), "Down");
}

// Exit times -------------------------------------------------------------------------

using AnimatorExitTime = AnimTest;

// Exit times count in clip lengths. Four steps of 0.125 s bring a 0.5 s clip to exactly 1, and the
// state is left only on the fifth.
TEST_F(AnimatorExitTime, LeavesOnTheStepAfterTheClipHasPlayedThrough)
{
    Animator& a = animated(R"({
      "states": [{"name": "Throw", "clip": "Throw"}, {"name": "Idle"}],
      "transitions": [{"from": "Throw", "to": "Idle", "exitTime": 1}],
      "clips": {"Throw": {"length": 0.5}}
    })");
    steps(4, 0.125f); // 0.5 s played
    EXPECT_EQ(a.currentStateName(), "Throw");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f);
    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

TEST_F(AnimatorExitTime, OnALoopCountsWholeLoopsAndWaitsForItsConditionsToo)
{
    Animator& a = animated(R"({
      "parameters": [{"name": "Done", "type": "flag"}],
      "states": [{"name": "Spin", "clip": "Spin", "loop": true}, {"name": "Stop"}],
      "transitions": [{"from": "Spin", "to": "Stop", "exitTime": 2, "conditions": [{"parameter": "Done", "is": true}]}],
      "clips": {"Spin": {"length": 0.25}}
    })");
    a.setBool("Done", true);
    // A loop of 0.25 s takes two steps, so the exit time of 2 is reached after four. Normalized
    // time therefore has to keep counting past 1 on a looping state.
    steps(4, 0.125f); // 2 loops
    EXPECT_EQ(a.currentStateName(), "Spin");
    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Stop");

    Animator& b = animated(R"({
      "parameters": [{"name": "Done", "type": "flag"}],
      "states": [{"name": "Spin", "clip": "Spin", "loop": true}, {"name": "Stop"}],
      "transitions": [{"from": "Spin", "to": "Stop", "exitTime": 2, "conditions": [{"parameter": "Done", "is": true}]}],
      "clips": {"Spin": {"length": 0.25}}
    })",
                           "Other");
    // 10 steps are 1.25 s or five loops, well past the exit time of 2, with Done still false.
    steps(10, 0.125f);
    EXPECT_EQ(b.currentStateName(), "Spin") << "the exit time alone is not enough";
    // The exit time is a minimum wait: once it has passed, the condition may come true later and
    // the next step leaves.
    b.setBool("Done", true);
    steps(1, 0.125f);
    EXPECT_EQ(b.currentStateName(), "Stop");
}

// Time -------------------------------------------------------------------------------

using AnimatorTime = AnimTest;

// The clip gives no length, so the last key sets it to 1 s. Position x is 8 times the seconds
// played, or 1 unit per step of 0.125 s, and the empty path targets the animator's own object.
const char* const slide = R"({
  "states": [{"name": "Slide", "clip": "Slide"}],
  "clips": {"Slide": {"tracks": [{"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [8, 0, 0]}]}]}}
})";

TEST_F(AnimatorTime, ATimeScaleOfZeroFreezesScaledAnimatorsButNotUnscaledOnes)
{
    Animator& scaled = animated(slide, "Scaled");
    Animator& unscaled = animated(slide, "Unscaled");
    unscaled.setUnscaledTime(true);
    steps(2, 0.125f);
    EXPECT_FLOAT_EQ(scaled.transform().localPosition().x, 2.0f);

    world.time().setTimeScale(0.0f);
    steps(2, 0.125f);
    EXPECT_FLOAT_EQ(scaled.transform().localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(unscaled.transform().localPosition().x, 4.0f);

    // Two steps at half scale play 0.125 s, adding 1 to the 2 held during the freeze.
    world.time().setTimeScale(0.5f);
    steps(2, 0.125f);
    EXPECT_FLOAT_EQ(scaled.transform().localPosition().x, 3.0f);
}

TEST_F(AnimatorTime, TheAnimatorSpeedAndTheStateSpeedMultiply)
{
    Animator& a = animated(R"({
      "states": [{"name": "Slide", "clip": "Slide", "speed": 2}],
      "clips": {"Slide": {"tracks": [{"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [8, 0, 0]}]}]}}
    })");
    // Added together, the speeds would give 3.5 and also an x of 3.5, so the expected 3 tells a
    // product from a sum.
    a.setSpeed(1.5f);
    steps(1, 0.125f);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 3.0f); // 0.125 * 2 * 1.5 = 0.375 of the clip
}

TEST_F(AnimatorTime, ReEnablingRestartsInTheStartStateAndKeepsParameters)
{
    Animator& a = animated(thrower);
    a.setBool("ReadyToAttack", true);
    steps(1, 0.125f);
    ASSERT_EQ(a.currentStateName(), "Ready");
    a.gameObject().setActive(false);
    a.gameObject().setActive(true);
    // Ready is the state both before and after, so this empty name is what shows that the restart
    // took place. It stays empty until a step enters the start state.
    EXPECT_EQ(a.currentStateName(), "");
    steps(1, 0.125f);
    EXPECT_EQ(a.currentStateName(), "Ready") << "entered Idle, then left it on the kept flag";
    EXPECT_TRUE(a.getBool("ReadyToAttack"));
}

TEST_F(AnimatorTime, PlaySwitchesAtOnceAndAnUnknownStateIsLogged)
{
    Animator& a = animated(thrower);
    steps(1, 0.125f);
    a.play("Dead");
    EXPECT_EQ(a.currentStateName(), "Dead");
    // A failed play leaves the current state untouched.
    a.play("Flying");
    EXPECT_EQ(a.currentStateName(), "Dead");
    EXPECT_EQ(linesContaining("has no state \"Flying\""), 1);
}

TEST_F(AnimatorTime, AnimatorsWithoutASystemStayStill)
{
    // Shares the fixture's log and store but gets no animator system. The component does not
    // advance by itself: four steps would otherwise bring x to 4 and enter Slide.
    World bare(log, store);
    GameObject& o = bare.createObject("Bare");
    Animator& a = o.addComponent<Animator>();
    a.setController(controller("BareSlide", slide));
    for (int i = 0; i < 4; ++i) bare.step(0.125f);
    EXPECT_EQ(o.transform().localPosition(), Vec3(0.0f));
    EXPECT_EQ(a.currentStateName(), "");
}

} // namespace
} // namespace cd::animtest
