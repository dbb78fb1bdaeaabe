/*
 * Pins down the order of work inside a frame and how frame time turns into fixed steps and delta
 * time. Components and hooks write "label.event" lines into a shared journal, where a "#n" line
 * marks each frame, and the tests run frames and compare the journal with a written-out list.
 * Setup writes lines as well, so tests that compare the whole journal clear it just before the
 * frames they measure. The later tests count fixed steps or read the world's clock instead.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace cd::enginetest {
namespace {

// Recorder with two endless routines for tests to start, one paced by frames and one by fixed
// steps.
class Ticker : public Recorder {
public:
    using Recorder::Recorder;
    Routine everyFrame()
    {
        // The wait comes before the record, so each entry stands for one finished wait and nothing
        // is written before the first one ends.
        for (;;) {
            co_await NextFrame{};
            record("routine");
        }
    }
    Routine everyFixedStep()
    {
        // Same shape as the frame routine, but a frame that holds three fixed steps gives three
        // entries.
        for (;;) {
            co_await NextFixedStep{};
            record("fixed-routine");
        }
    }
};

// Classes that take only some of the steps.
class UpdateOnly : public Component {
public:
    explicit UpdateOnly(std::string name) : label(std::move(name)) {}
    std::string label;

protected:
    void update() override { note(label, "update"); }
};

// Overrides nothing itself; its update comes from the base class. It guards against step detection
// that looks only at a component's own class.
class InheritsUpdate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
};

class LateOnly : public Component {
public:
    explicit LateOnly(std::string name) : label(std::move(name)) {}
    std::string label;

protected:
    void lateUpdate() override { note(label, "late"); }
};

// Takes no step at all, so it must not disturb the walk over the components around it.
class NoSteps : public Component {};

class FrameTest : public EngineTest {
protected:
    // One journal line for each of four phases, so the list shows where the hooks fall among the
    // component steps.
    void hookAll()
    {
        world.addHook(FramePhase::Input, [](float) { note("hook", "input"); });
        world.addHook(FramePhase::Physics, [](float) { note("hook", "physics"); });
        world.addHook(FramePhase::Animation, [](float) { note("hook", "animation"); });
        world.addHook(FramePhase::Render, [](float) { note("hook", "render"); });
    }
};

TEST_F(FrameTest, PhasesRunInFrameOrder)
{
    // Created before the actor, so its update has already run when the actor's update destroys it.
    recorded("doomed");
    Ticker& actor = addRecorder<Ticker>(world.createObject("Actor"), "actor");
    frame(0.02f);
    actor.startRoutine(actor.everyFrame());
    recorded("newcomer"); // awoken now, starts in the next frame
    // Destroying writes doomed.disable at once, in the middle of the updates, while doomed.destroy
    // comes only after the late updates. The lookup is dereferenced unchecked, which holds because
    // just one frame runs after this is set.
    actor.act = [&](Recorder&, std::string_view event) {
        if (event == "update") world.destroy(*world.find("doomed"));
    };
    hookAll();
    journal().clear();

    frame(0.02f); // exactly one fixed step
    // The newcomer has no fixed line: it had not started when the fixed step ran, since starts
    // come between the fixed steps and the updates.
    const std::vector<std::string> expected = {
        "#2",
        "hook.input",
        "doomed.fixed",
        "actor.fixed",
        "hook.physics",
        "newcomer.start",
        "doomed.update",
        "actor.update",
        "doomed.disable",
        "newcomer.update",
        "actor.routine",
        "hook.animation",
        "actor.late",
        "newcomer.late",
        "doomed.destroy",
        "hook.render",
    };
    EXPECT_EQ(journal(), expected);
}

TEST_F(FrameTest, EachStepReachesTheComponentsThatTakeItInCreationOrderAsTheyComeAndGo)
{
    GameObject& first = world.createObject("first");
    first.addComponent<UpdateOnly>("first");
    world.createObject("idle").addComponent<NoSteps>();
    // Off from the beginning, so it neither starts nor updates until it is switched on further
    // down.
    GameObject& asleep = world.createObject("asleep");
    asleep.addComponent<NoSteps>();
    asleep.addComponent<UpdateOnly>("asleep");
    asleep.setActive(false);
    Recorder& all = recorded("all");
    world.createObject("heir").addComponent<InheritsUpdate>("heir");
    GameObject& late = world.createObject("late");
    late.addComponent<LateOnly>("late");
    frames(2, 0.02f);
    // The first frame shows no all.fixed because "all" starts only after that frame's fixed steps;
    // from the second frame on it is there.
    EXPECT_EQ(only({"update", "late", "fixed"}), (std::vector<std::string>{
                                                     "#1", "first.update", "all.update", "heir.update", "all.late", "late.late",
                                                     "#2", "all.fixed", "first.update", "all.update", "heir.update", "all.late",
                                                     "late.late"}));

    // Switched off and on, removed, and added in the middle of a walk.
    journal().clear();
    // With these two off, the third frame is left with the updates of first and heir.
    all.setEnabled(false);
    late.getComponent<LateOnly>()->setEnabled(false);
    frame(0.02f);
    all.setEnabled(true);
    late.getComponent<LateOnly>()->setEnabled(true);
    world.destroy(first);
    // Although it joins late, asleep updates before "all", because the place in the walk follows
    // creation and not activation.
    asleep.setActive(true);
    all.act = [&](Recorder&, std::string_view event) {
        // The lookup keeps this to one newcomer, since "all" updates again in the fifth frame.
        // Created during the fourth frame's updates, the newcomer has its first update in the
        // fifth.
        if (event == "update" && !world.find("newcomer")) world.createObject("newcomer").addComponent<UpdateOnly>("newcomer");
    };
    frames(2, 0.02f);
    EXPECT_EQ(only({"update", "late", "fixed"}), (std::vector<std::string>{
                                                     "#3", "first.update", "heir.update", "#4", "all.fixed", "asleep.update", "all.update", "heir.update",
                                                     "all.late", "late.late", "#5", "all.fixed", "asleep.update", "all.update", "heir.update",
                                                     "newcomer.update", "all.late", "late.late"}));
}

TEST_F(FrameTest, EachFixedStepRunsFixedUpdateThenPhysicsThenItsRoutines)
{
    Ticker& actor = addRecorder<Ticker>(world.createObject("Actor"), "actor");
    // A frame of zero length starts the actor without using up any fixed step time.
    frame(0.0f);
    actor.startRoutine(actor.everyFixedStep());
    world.addHook(FramePhase::Physics, [](float) { note("hook", "physics"); });
    journal().clear();

    // 0.07 / 0.02 gives three whole steps with 0.01 left over. Each step finishes its update,
    // physics and routines before the next begins, and all three come before the frame's single
    // update.
    frame(0.07f); // three steps and a remainder
    const std::vector<std::string> expected = {
        "#2",
        "actor.fixed", "hook.physics", "actor.fixed-routine",
        "actor.fixed", "hook.physics", "actor.fixed-routine",
        "actor.fixed", "hook.physics", "actor.fixed-routine",
        "actor.update",
        "actor.late",
    };
    EXPECT_EQ(journal(), expected);
}

TEST_F(FrameTest, RemovedHookNoLongerRuns)
{
    int runs = 0;
    // The id handed back is what removeHook needs. The count stays at 1 because the second frame
    // runs after the removal.
    const int id = world.addHook(FramePhase::Render, [&](float) { ++runs; });
    frame();
    world.removeHook(id);
    frame();
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameTest, AHookRemovingItselfDoesNotSkipTheNextOne)
{
    std::vector<std::string> ran;
    int first = 0;
    // The id is known only once addHook returns, so the hook captures the variable by reference
    // and reads it when it runs. If the removal shifted the list under the running walk, "second"
    // would be missing from the first frame.
    first = world.addHook(FramePhase::Render, [&](float) {
        ran.push_back("first");
        world.removeHook(first);
    });
    world.addHook(FramePhase::Render, [&](float) { ran.push_back("second"); });
    frame();
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "second"}));
}

// One row of the step count test. The expected number is the total over all the row's frames, not
// a count per frame.
struct FixedStepCase {
    const char* name;
    float frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
};

// GoogleTest calls this to print the parameter, so a failure shows the row's name instead of raw
// bytes.
void PrintTo(const FixedStepCase& c, std::ostream* out) { *out << c.name; }

class FixedStepCountTest : public FrameTest, public ::testing::WithParamInterface<FixedStepCase> {};

// A long frame counts as a third of a second: 0.3333 / 0.02 is 16.67, so 16 steps. Three of them
// give 48 and not 50, so their remainders do not add up to extra steps. At double speed a long
// frame still gives 16, so the limit holds after scaling too. Half speed gives 10 * 0.1 * 0.5 /
// 0.02 = 25.
const FixedStepCase fixedStepCases[] = {
    {"OnePerFiftiethOfASecond", 0.02f, 10, 1.0f, 10},
    {"FiftyASecondAtSixtyFramesASecond", 1.0f / 60.0f, 60, 1.0f, 50},
    {"EveryOtherFrameAtAHundredFramesASecond", 0.01f, 10, 1.0f, 5},
    {"LongFrameIsCappedToAThirdOfASecond", 1.0f, 1, 1.0f, 16},
    {"EveryLongFrameIsCapped", 1.0f, 3, 1.0f, 48},
    {"FastTimeLongFrameIsStillCapped", 1.0f, 1, 2.0f, 16},
    {"HalfSpeedHalvesThem", 0.1f, 10, 0.5f, 25},
    {"DoubleSpeedDoublesThem", 0.02f, 10, 2.0f, 20},
    {"NoneWhilePaused", 0.1f, 10, 0.0f, 0},
};

TEST_P(FixedStepCountTest, StepsFollowScaledTime)
{
    const FixedStepCase& c = GetParam();
    Recorder& body = recorded("body");
    // Starts the body before counting, as a component gets no fixed update until it has started.
    frame(0.0f);
    world.time().setTimeScale(c.timeScale);

    int hookRuns = 0;
    // The step length stays 0.02 at any time scale; scaling changes how many steps run, not how
    // long each one is.
    world.addHook(FramePhase::Physics, [&](float seconds) {
        ++hookRuns;
        EXPECT_FLOAT_EQ(seconds, 0.02f);
        EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.02f) << "deltaTime inside a fixed step is the step length";
    });
    int fixedUpdates = 0;
    // The comparison adds 1 for a fixed update and 0 for any other event.
    body.act = [&](Recorder&, std::string_view event) { fixedUpdates += event == "fixed"; };

    frames(c.frames, c.frameSeconds);
    EXPECT_EQ(hookRuns, c.expectedSteps);
    EXPECT_EQ(fixedUpdates, c.expectedSteps);
}

// The prefix is left empty and the row's name becomes the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, FixedStepCountTest, ::testing::ValuesIn(fixedStepCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FrameTest, DeltaTimeIsScaledAndCappedWhileUnscaledTimeIsNot)
{
    struct Case {
        float frameSeconds;
        float timeScale;
        float expectedDelta;
    };
    // The cap comes before the scale: one second at half speed is 0.3333 * 0.5 = 0.1667. Scaling
    // first would give 0.5, capped to 0.3333.
    const Case cases[] = {
        {0.1f, 1.0f, 0.1f},       {0.1f, 0.5f, 0.05f}, {0.1f, 0.0f, 0.0f},
        {1.0f, 1.0f, 0.3333333f}, {1.0f, 0.5f, 0.1666667f}, {1.0f, 0.0f, 0.0f},
    };
    Recorder& watcher = recorded("watcher");
    frame(0.0f);
    // No real delta is negative, so a frame that never reached update would fail the check.
    float seenInUpdate = -1.0f;
    watcher.act = [&](Recorder& r, std::string_view event) {
        if (event == "update") seenInUpdate = r.world().time().deltaTime();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s at scale " << c.timeScale);
        world.time().setTimeScale(c.timeScale);
        // The clocks run on from case to case, so each case compares the growth over its own
        // frame.
        const double time = world.time().time();
        const double unscaled = world.time().unscaledTime();
        const auto frameCount = world.time().frameCount();
        frame(c.frameSeconds);
        EXPECT_NEAR(seenInUpdate, c.expectedDelta, 1e-6);
        EXPECT_NEAR(world.time().deltaTime(), c.expectedDelta, 1e-6);
        EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime(), c.frameSeconds);
        EXPECT_NEAR(world.time().time() - time, c.expectedDelta, 1e-6);
        EXPECT_NEAR(world.time().unscaledTime() - unscaled, c.frameSeconds, 1e-6);
        EXPECT_EQ(world.time().frameCount(), frameCount + 1);
    }
}

TEST_F(FrameTest, PausedFramesStillUpdateButNeverStepFixed)
{
    recorded("body");
    frame(0.0f);
    world.time().setTimeScale(0.0f);
    journal().clear();
    // At normal speed each of these frames would hold about five fixed steps; with the scale at
    // zero none may show up, while update and late still run each frame.
    frames(3, 0.1f);
    EXPECT_EQ(eventsOf("body"), (std::vector<std::string>{"update", "late", "update", "late", "update", "late"}));
}

} // namespace
} // namespace cd::enginetest
