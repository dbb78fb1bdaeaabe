/*
 * Plays short clips described in JSON and checks two results: the poses written to transforms and
 * the event calls made on components. Tests advance the world mostly in quarter seconds, which
 * floats hold exactly, so the expected values can be worked out by hand. The pose tests cover
 * interpolation, holding, looping, missing children and cross-fades. The event tests cover when
 * events fire, which arguments reach which handler, and what happens when a handler switches state
 * or destroys its own object.
 */
#include "AnimFixture.h"

#include <cmath>

namespace cd::animtest {
namespace {

// Compares by component with a small tolerance; the label tells which track or moment failed.
void expectNear(Vec3 got, Vec3 want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// The angle between two rotations, in degrees.
float degreesBetween(Quat a, Quat b) { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

// Poses -----------------------------------------------------------------------------

const char* const poses = R"({
  "states": [{"name": "Swing", "clip": "Swing", "loop": %LOOP%}],
  "clips": {"Swing": {"tracks": [
    {"path": "Arm", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, -6]}]},
    {"path": "Arm/Hand", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
    {"path": "", "property": "scale", "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]}
  ]}}
})";

class AnimatorPoses : public AnimTest {
protected:
    // Builds the shared clip on an object with the children Arm and Arm/Hand. They are created
    // before the first step, so the tracks that address them by path can find them when the clip
    // plays.
    Animator& rig(bool loop)
    {
        std::string json = poses;
        // The placeholder is six characters long and is swapped for a JSON boolean, so the parsed
        // text has no quotes around it.
        json.replace(json.find("%LOOP%"), 6, loop ? "true" : "false");
        Animator& a = animated(json, loop ? "Looped" : "Once");
        GameObject& arm = world.createObject("Arm", &a.gameObject());
        world.createObject("Hand", &arm);
        return a;
    }
    static GameObject& arm(Animator& a) { return *a.gameObject().findChild("Arm"); }
    static GameObject& hand(Animator& a) { return *a.gameObject().findChild("Arm/Hand"); }
};

TEST_F(AnimatorPoses, KeysOfChildrenAndOfTheObjectItselfInterpolateLinearly)
{
    Animator& a = rig(false);
    steps(3, 0.25f); // 0.75 s
    // Three quarters of (2, 4, -6), and likewise 67.5 of 90 degrees below. The scale keys span
    // only 0.5 to 1, so 0.75 is halfway between them: 1 + 0.5 * 2 = 2.
    expectNear(arm(a).transform().localPosition(), {1.5f, 3.0f, -4.5f}, "position");
    EXPECT_NEAR(degreesBetween(hand(a).transform().localRotation(), fromEulerDegrees({0, 67.5f, 0})), 0.0f, 0.01f);
    expectNear(a.transform().localScale(), {2.0f, 2.0f, 2.0f}, "scale");
}

TEST_F(AnimatorPoses, BeforeTheFirstKeyAndAfterTheLastTheEndValuesHold)
{
    Animator& a = rig(false);
    // At 0.25 s the scale track has not reached its first key at 0.5 and holds that key's value.
    steps(1, 0.25f);
    expectNear(a.transform().localScale(), {1, 1, 1}, "before the first key");
    // The clip is now 2.75 s in, well past its last keys at 1, and without looping it stays there.
    steps(10, 0.25f);
    expectNear(arm(a).transform().localPosition(), {2, 4, -6}, "after the last key");
    expectNear(a.transform().localScale(), {3, 3, 3}, "after the last key");
}

TEST_F(AnimatorPoses, ALoopingClipWrapsRound)
{
    Animator& a = rig(true);
    steps(5, 0.25f); // 1.25 s
    // 1.25 s wraps to 0.25 s, a quarter of (2, 4, -6).
    expectNear(arm(a).transform().localPosition(), {0.5f, 1.0f, -1.5f}, "a quarter into the second loop");
}

TEST_F(AnimatorPoses, RotationKeysInterpolatePerAngleSoAFullTurnSpins)
{
    Animator& a = animated(R"({
      "states": [{"name": "Spin", "clip": "Spin"}],
      "clips": {"Spin": {"tracks": [{"path": "", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}]}}
    })");
    steps(2, 0.25f);
    // 0 and 360 degrees are the same orientation, so blending the two as quaternions would leave
    // the object still. Interpolating the angle itself gives 180 halfway through.
    EXPECT_NEAR(degreesBetween(a.transform().localRotation(), fromEulerDegrees({0, 180, 0})), 0.0f, 0.01f);
}

TEST_F(AnimatorPoses, AMissingChildIsLoggedOnceAndTheOtherTracksStillPlay)
{
    Animator& a = animated(R"({
      "states": [{"name": "S", "clip": "C", "loop": true}],
      "clips": {"C": {"tracks": [
        {"path": "Ghost", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 1, 1]}]},
        {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]}]}
      ]}}
    })");
    steps(6, 0.25f);
    // Six steps make 1.5 s, half a second into the second loop, so x is half of 4. The track
    // listed before this one has no target and must not stop it.
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 2.0f);
    // The missing child is met on six steps but reported on one line.
    EXPECT_EQ(linesContaining("no child \"Ghost\""), 1);
}

TEST_F(AnimatorPoses, ACrossFadeBlendsFromThePoseAtTheSwitch)
{
    // Both clips hold a constant height, 0 and 10, so any value in between comes from the blend
    // alone.
    Animator& a = animated(R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "states": [{"name": "Low", "clip": "Low", "loop": true}, {"name": "High", "clip": "High", "loop": true}],
      "transitions": [{"from": "Low", "to": "High", "duration": 0.5, "conditions": [{"parameter": "Go"}]}],
      "clips": {
        "Low": {"tracks": [{"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 0]}]}]},
        "High": {"tracks": [{"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 10, 0]}, {"time": 1, "value": [0, 10, 0]}]}]}
      }
    })");
    steps(1, 0.25f);
    a.setTrigger("Go");
    steps(1, 0.25f);
    EXPECT_TRUE(a.isInTransition());
    // One 0.25 s step is half of the 0.5 s fade, which puts the height halfway between 0 and 10.
    // The next step completes the fade.
    EXPECT_NEAR(a.transform().localPosition().y, 5.0f, 1e-4f);
    steps(1, 0.25f);
    EXPECT_NEAR(a.transform().localPosition().y, 10.0f, 1e-4f);
    EXPECT_FALSE(a.isInTransition());
}

// Events ----------------------------------------------------------------------------

using AnimatorEvents = AnimTest;

TEST_F(AnimatorEvents, AnEventFiresOnceWhenPlaybackCrossesIt)
{
    Animator& a = animated(R"({
      "states": [{"name": "Throw", "clip": "Throw"}],
      "clips": {"Throw": {"length": 1, "events": [{"time": 0.3, "function": "Hit"}]}}
    })");
    // The first step ends at 0.25, just short of the event at 0.3; the second runs to 0.5 and
    // crosses it. The state does not loop, so ten further steps must not fire it again.
    steps(1, 0.25f);
    EXPECT_TRUE(probe(a).calls.empty());
    steps(1, 0.25f);
    EXPECT_EQ(probe(a).calls, std::vector<std::string>{"Hit()"});
    steps(10, 0.25f);
    EXPECT_EQ(probe(a).calls.size(), 1u);
}

TEST_F(AnimatorEvents, EventsAtTheStartAndAtTheEndOfAClipFire)
{
    Animator& a = animated(R"({
      "states": [{"name": "Throw", "clip": "Throw"}],
      "clips": {"Throw": {"length": 1, "events": [{"time": 0, "function": "Count", "int": 0}, {"time": 1, "function": "Count", "int": 1}]}}
    })");
    // An event at time 0 has nothing before it to cross, so it has to fire on entering the state.
    steps(1, 0.25f);
    EXPECT_EQ(probe(a).calls, std::vector<std::string>{"Count(0)"});
    steps(3, 0.25f); // reaches 1.0 exactly: the last frame
    EXPECT_EQ(probe(a).calls, (std::vector<std::string>{"Count(0)", "Count(1)"}));
    // Playback rests on the end of the clip from here on, and the event at 1 must not repeat while
    // it does.
    steps(4, 0.25f);
    EXPECT_EQ(probe(a).calls.size(), 2u);
}

TEST_F(AnimatorEvents, OnALoopEventsFireEveryPassInOrderAcrossTheWrap)
{
    Animator& a = animated(R"({
      "states": [{"name": "Walk", "clip": "Walk", "loop": true}],
      "clips": {"Walk": {"length": 0.5, "events": [{"time": 0, "function": "Count", "int": 0}, {"time": 0.375, "function": "Count", "int": 375}]}}
    })");
    steps(1, 0.25f); // 0 .. 0.25: the event at 0 fires on entry
    EXPECT_EQ(probe(a).calls, (std::vector<std::string>{"Count(0)"}));
    steps(1, 0.25f); // 0.25 .. 0.5: crosses 0.375, then lands on the wrap
    EXPECT_EQ(probe(a).calls, (std::vector<std::string>{"Count(0)", "Count(375)", "Count(0)"}));
    steps(2, 0.25f); // 0.5 .. 1.0
    // The third step adds nothing, because the event at 0 already fired when the second step
    // landed on the wrap. The fourth adds both calls, in the same order as before.
    EXPECT_EQ(probe(a).calls, (std::vector<std::string>{"Count(0)", "Count(375)", "Count(0)", "Count(375)", "Count(0)"}));
}

// An event's argument fields as a JSON fragment, with the call the probe should record. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct ArgumentCase {
    const char* name;
    const char* event;
    const char* call;
};

// AnimTest is a plain fixture, so the parameter interface is added beside it to make TEST_P and
// GetParam available.
class AnimatorEventArguments : public AnimTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(AnimatorEventArguments, ReachTheOperationOfTheirKind)
{
    // The fragment goes in after the event's time, and the text behind it closes the event, its
    // list, the clip, the clips and the document. The time of 0.1 lies within the single step
    // below.
    const std::string json = std::string(R"({"states": [{"name": "S", "clip": "C"}], "clips": {"C": {"length": 1, "events": [{"time": 0.1, )") +
                             GetParam().event + "}]}}}";
    Animator& a = animated(json);
    steps(1, 0.25f);
    EXPECT_EQ(probe(a).calls, std::vector<std::string>{GetParam().call});
}

// In the last case the event carries a number but Hit takes none, so the handler is still called
// and the number is dropped.
INSTANTIATE_TEST_SUITE_P(Kinds, AnimatorEventArguments,
                         ::testing::Values(ArgumentCase{"None", R"("function": "Hit")", "Hit()"},
                                           ArgumentCase{"Int", R"("function": "Count", "int": 3)", "Count(3)"},
                                           ArgumentCase{"Float", R"("function": "Scale", "float": 2.5)", "Scale(2.5)"},
                                           ArgumentCase{"Text", R"("function": "Say", "text": "Hammer")", "Say(Hammer)"},
                                           ArgumentCase{"ArgumentToAHandlerWithoutOne", R"("function": "Hit", "int": 7)", "Hit()"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AnimatorEvents, AnEventReachesEveryComponentOfItsObjectAndNoneOfItsChildren)
{
    Animator& a = animated(R"({"states": [{"name": "S", "clip": "C"}], "clips": {"C": {"length": 1, "events": [{"time": 0.1, "function": "Hit"}]}}})");
    // A second probe on the same object must get the event too, while the one on the child must
    // not.
    auto& second = a.gameObject().addComponent<EventProbe>();
    auto& child = world.createObject("Child", &a.gameObject()).addComponent<EventProbe>();
    steps(1, 0.25f);
    EXPECT_EQ(probe(a).calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_TRUE(child.calls.empty());
}

TEST_F(AnimatorEvents, AnEventWithoutAReceiverIsLoggedOnceNamingControllerClipAndFunction)
{
    // Two events fail in different ways: the probe has no KillPlayer at all, and its Count takes a
    // whole number, not text.
    Animator& a = animated(R"({
      "states": [{"name": "S", "clip": "Attack", "loop": true}],
      "clips": {"Attack": {"length": 0.5, "events": [{"time": 0.25, "function": "KillPlayer"}, {"time": 0.3, "function": "Count", "text": "x"}]}}
    })",
                           "Goblin");
    // Eight steps are 2 s, four passes of the half-second clip, so both events come up repeatedly
    // but may be logged once each.
    steps(8, 0.25f);
    EXPECT_EQ(linesContaining("animation event \"KillPlayer\" (controller \"GoblinController\", clip \"Attack\"): no component on \"Goblin\""), 1);
    EXPECT_EQ(linesContaining("animation event \"Count\" (controller \"GoblinController\", clip \"Attack\")"), 1);
    EXPECT_EQ(linesContaining("taking text"), 1);
    // The text event must not reach Count with a made-up number.
    EXPECT_TRUE(probe(a).calls.empty());
}

TEST_F(AnimatorEvents, AHandlerThatSwitchesStateCutsTheRestOfTheOldClipsEvents)
{
    Animator& a = animated(R"({
      "states": [{"name": "Attack", "clip": "Attack"}, {"name": "Dead"}],
      "clips": {"Attack": {"length": 1, "events": [{"time": 0.1, "function": "Count", "int": 1}, {"time": 0.2, "function": "Count", "int": 2}]}}
    })");
    // Both events lie within the first 0.25 s step. The switch made while handling the one at 0.1
    // must keep the one at 0.2 from firing, although the step's time already covers it.
    probe(a).onCall = [&](EventProbe&, const std::string& call) {
        if (call == "Count(1)") a.play("Dead");
    };
    steps(1, 0.25f);
    EXPECT_EQ(probe(a).calls, std::vector<std::string>{"Count(1)"});
    EXPECT_EQ(a.currentStateName(), "Dead");
}

TEST_F(AnimatorEvents, AHandlerThatDestroysItsObjectEndsTheStepSafely)
{
    Animator& a = animated(R"({"states": [{"name": "S", "clip": "C", "loop": true}], "clips": {"C": {"length": 0.1, "events": [{"time": 0.05, "function": "Hit"}]}}})");
    Animator& other = animated(R"({"states": [{"name": "S", "clip": "C", "loop": true}], "clips": {"C": {"length": 0.1, "events": [{"time": 0.05, "function": "Hit"}]}}})",
                               "Other");
    // Counted in a local because the probe is freed along with its object, after which neither it
    // nor the animator reference may be used.
    int calls = 0;
    probe(a).onCall = [&](EventProbe& p, const std::string&) {
        ++calls;
        world.destroy(p.gameObject());
    };
    steps(1, 0.25f); // three passes of the clip; the object is freed at the end of the frame
    EXPECT_EQ(calls, 1) << "no more events once the object is being removed";
    EXPECT_FALSE(probe(other).calls.empty()) << "later animators still step";
    steps(2, 0.25f);
    // Only the animator on "Other" is left, so the destroyed one has also gone from the system's
    // list.
    EXPECT_EQ(animation.animatorCount(), 1u);
}

} // namespace
} // namespace cd::animtest
