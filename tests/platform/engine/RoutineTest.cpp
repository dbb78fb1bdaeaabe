/*
 * Checks routines, which are coroutines that a component starts with startRoutine and that pause
 * on waits for a frame, a fixed step or an amount of time. Runner supplies small routine bodies
 * that write to the journal when they begin, tick or resume, and a FrameGuard in most of them
 * reports when the coroutine frame is destroyed. The tests start routines, run frames and compare
 * the frame in which an event appears. Later tests take the owner away while a routine waits, or
 * from inside the routine, and require that it does not go on and that its frame is freed.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace cd::enginetest {
namespace {

// Frames of exactly 1/8 s keep the sums of time exact.
constexpr float eighth = 0.125f;

class Runner : public Recorder {
public:
    using Recorder::Recorder;

    // Calling this only creates the routine; the body begins inside startRoutine. Parameters are
    // taken by value so that they live in the coroutine frame, because a reference to a temporary
    // of the caller would dangle after the first wait.
    Routine waitOnce(AnyWait wait)
    {
        // As a local of the coroutine it is destroyed both when the body ends and when a waiting
        // routine is thrown away, so frame-freed appears in either case.
        FrameGuard guard{label};
        record("begun");
        co_await wait;
        record("resumed");
    }
    // Writes under the given name instead of the component's label, so that several routines of
    // one Runner can be told apart in the journal.
    Routine repeat(AnyWait wait, int times, std::string name)
    {
        FrameGuard guard{name};
        for (int i = 0; i < times; ++i) {
            co_await wait;
            note(name, "tick");
        }
    }
    Routine finishesAtOnce()
    {
        FrameGuard guard{label};
        record("ran");
        // This keyword makes the function a coroutine; without it there would be nothing to
        // produce the Routine it returns.
        co_return;
    }
    // Has no FrameGuard, so in tests that pair it with another routine a frame-freed event belongs
    // to the other one.
    Routine thenCall(AnyWait wait, std::function<void()> call)
    {
        co_await wait;
        call();
    }
    // Runs `stop` (which ends this routine's owner one way or another), optionally after
    // a first wait, then tries to go on.
    Routine stopsItself(std::function<void(Runner&)> stop, bool waitFirst)
    {
        FrameGuard guard{label};
        if (waitFirst) co_await NextFrame{};
        // The owner may be marked for removal after this call, but its memory lasts until the
        // frame ends, so the rest of this run can still use it.
        stop(*this);
        // A running body cannot be cut off halfway, so the stop takes effect at this wait.
        // Reaching the line after it would mean the routine was resumed without its owner.
        co_await NextFrame{};
        record("resumed");
    }
};

class RoutineTest : public EngineTest {
protected:
    // The object and the journal label share one name, so events read as name.event and a refusal
    // in the log can be found by the same name.
    Runner& runner(std::string name = "runner", GameObject* parent = nullptr)
    {
        return addRecorder<Runner>(world.createObject(name, parent), name);
    }
};

struct WaitCase {
    const char* name;
    AnyWait wait;
    float timeScale;
    int resumeFrame; // -1: never
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// Frames are counted from the start of the routine. A scaled wait of 0.5 s takes 0.5 / (0.125 *
// timeScale) frames, which is 4, 2 or 8, while an unscaled one takes 4 at any speed. A pause stops
// fixed steps as well, so that wait does not end, but frames still come and NextFrame goes on.
const WaitCase waitCases[] = {
    {"ScaledSeconds", {WaitSeconds{0.5f}}, 1.0f, 4},
    {"ScaledSecondsAtDoubleSpeed", {WaitSeconds{0.5f}}, 2.0f, 2},
    {"ScaledSecondsAtHalfSpeed", {WaitSeconds{0.5f}}, 0.5f, 8},
    {"ScaledSecondsWhilePaused", {WaitSeconds{0.5f}}, 0.0f, -1},
    {"ZeroSecondsIsNextFrame", {WaitSeconds{0.0f}}, 1.0f, 1},
    {"UnscaledSeconds", {WaitUnscaledSeconds{0.5f}}, 1.0f, 4},
    {"UnscaledSecondsAtDoubleSpeed", {WaitUnscaledSeconds{0.5f}}, 2.0f, 4},
    {"UnscaledSecondsWhilePaused", {WaitUnscaledSeconds{0.5f}}, 0.0f, 4},
    {"NextFrame", {NextFrame{}}, 1.0f, 1},
    {"NextFrameWhilePaused", {NextFrame{}}, 0.0f, 1},
    {"NextFixedStep", {NextFixedStep{}}, 1.0f, 1},
    {"NextFixedStepWhilePaused", {NextFixedStep{}}, 0.0f, -1},
};

TEST_P(RoutineWaitTest, ResumesWhenItsWaitIsOver)
{
    const WaitCase& c = GetParam();
    Runner& r = runner();
    // A pause first, so that scaled and unscaled time differ when the wait begins.
    world.time().setTimeScale(0.0f);
    // Leaves unscaled time at 0.5 s and scaled time at 0, so a wait measured against the wrong
    // clock would end in the wrong frame.
    frames(4, eighth);
    world.time().setTimeScale(c.timeScale);
    journal().clear();
    r.startRoutine(r.waitOnce(c.wait));
    EXPECT_EQ(eventsOf("runner"), (std::vector<std::string>{"begun"})) << "runs at once up to its wait";
    // Forty frames are five times the longest expected wait, enough to show a second resume or an
    // unwanted one in the cases marked -1.
    frames(40, eighth);
    const int resumed = frameOf("runner.resumed");
    // Frame numbers include the four paused frames: a wait that ends in frame 8 took 8 - 4 = 4.
    // The -1 for no resume is passed through without the subtraction.
    EXPECT_EQ(resumed < 0 ? -1 : resumed - 4, c.resumeFrame) << "in frames after the start";
    const auto& j = journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "runner.resumed"), c.resumeFrame < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(, RoutineWaitTest, ::testing::ValuesIn(waitCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RoutineTest, ScaledWaitCountsOnlyTimeThatRan)
{
    Runner& r = runner();
    r.startRoutine(r.waitOnce({WaitSeconds{0.5f}}));
    frames(2, eighth);
    world.time().setTimeScale(0.0f);
    frames(10, eighth);
    world.time().setTimeScale(1.0f);
    frames(5, eighth);
    // Two frames give 0.25 s, the ten paused ones nothing, and two more the other 0.25 s: 2 + 10 +
    // 2 = 14.
    EXPECT_EQ(frameOf("runner.resumed"), 14);
}

TEST_F(RoutineTest, SeveralRoutinesRunSideBySide)
{
    Runner& r = runner();
    frame(0.0f);
    journal().clear();
    r.startRoutine(r.repeat({NextFrame{}}, 3, "a"));
    r.startRoutine(r.repeat({WaitSeconds{0.25f}}, 2, "b"));
    r.startRoutine(r.repeat({NextFixedStep{}}, 2, "c"));
    frames(5, eighth);
    // A frame of 1/8 s holds several fixed steps, so c uses up both waits within frame 2, and
    // ahead of a, although it was started last. b needs 0.25 s for each tick, hence frames 3 and
    // 5. In frame 3 a comes before b, in the order they were started.
    const std::vector<std::string> expected = {
        "#2", "c.tick", "c.tick", "c.frame-freed", "a.tick",
        "#3", "a.tick", "b.tick",
        "#4", "a.tick", "a.frame-freed",
        "#5", "b.tick", "b.frame-freed",
        "#6",
    };
    EXPECT_EQ(only({"tick", "frame-freed"}), expected);
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne)
{
    Runner& r = runner();
    const RoutineId a = r.startRoutine(r.repeat({NextFrame{}}, 5, "a"));
    const RoutineId b = r.startRoutine(r.repeat({NextFrame{}}, 5, "b"));
    // Zero is what startRoutine returns when it refuses, as it does for an inactive object, so a
    // waiting routine needs another id.
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    frames(2);
    r.stopRoutine(a);
    frames(4);
    EXPECT_EQ(eventsOf("a"), (std::vector<std::string>{"tick", "tick", "frame-freed"}));
    // b has 2 + 4 = 6 frames for its 5 ticks, so it runs to its natural end.
    EXPECT_EQ(eventsOf("b"), (std::vector<std::string>{"tick", "tick", "tick", "tick", "tick", "frame-freed"}));
}

TEST_F(RoutineTest, StopAllRoutinesEndsThoseOfThatComponentOnly)
{
    Runner& first = runner("first");
    Runner& second = runner("second");
    first.startRoutine(first.repeat({NextFrame{}}, 5, "a"));
    // The two routines wait in different ways, so stopAllRoutines has to reach both kinds. An
    // unscaled wait of 0 s ends in the next frame, which gives b one tick before the stop, like a.
    first.startRoutine(first.repeat({WaitUnscaledSeconds{0.0f}}, 5, "b"));
    second.startRoutine(second.repeat({NextFrame{}}, 5, "c"));
    frame();
    first.stopAllRoutines();
    frames(5);
    EXPECT_EQ(eventsOf("a"), (std::vector<std::string>{"tick", "frame-freed"}));
    EXPECT_EQ(eventsOf("b"), (std::vector<std::string>{"tick", "frame-freed"}));
    // Five ticks and one frame-freed make 6.
    EXPECT_EQ(eventsOf("c").size(), 6u);
}

TEST_F(RoutineTest, RoutineStoppedByAnEarlierOneThatFrameDoesNotResume)
{
    Runner& r = runner();
    // Captured by reference because the id is known only after the second routine starts, which is
    // after the lambda has been made.
    RoutineId later = 0;
    r.startRoutine(r.thenCall({NextFrame{}}, [&] { r.stopRoutine(later); }));
    later = r.startRoutine(r.waitOnce({NextFrame{}}));
    frames(3);
    EXPECT_EQ(frameOf("runner.resumed"), -1);
    // Both waits end in frame 1. The routine started first resumes first and stops the other,
    // whose frame must then be freed within that same frame.
    EXPECT_EQ(frameOf("runner.frame-freed"), 1);
}

TEST_F(RoutineTest, RoutineStartedInsideARoutineRunsToItsWaitAtOnceAndResumesLater)
{
    Runner& r = runner();
    r.startRoutine(r.thenCall({NextFrame{}}, [&] {
        r.startRoutine(r.waitOnce({NextFrame{}}));
        r.record("started-inner");
    }));
    frames(3);
    // The begun event comes first because startRoutine runs the inner body up to its wait before
    // it returns. The inner wait counts from frame 1, so it ends in frame 2 and not in the pass
    // that is still under way.
    const std::vector<std::string> expected = {"#1", "runner.begun", "runner.started-inner", "#2", "runner.resumed", "#3"};
    EXPECT_EQ(only({"begun", "started-inner", "resumed"}), expected);
}

TEST_F(RoutineTest, RoutineWithoutAWaitRunsThroughAndIsFreedAtOnce)
{
    Runner& r = runner();
    const RoutineId id = r.startRoutine(r.finishesAtOnce());
    // There is no start event yet because no frame has run: the whole routine ran inside the
    // startRoutine call.
    EXPECT_EQ(eventsOf("runner"), (std::vector<std::string>{"awake", "enable", "ran", "frame-freed"}));
    r.stopRoutine(id); // stopping a finished routine is harmless
    frames(2);
    const auto& j = journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "runner.ran"), 1);
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectNeverRuns)
{
    Runner& r = runner("sleeper");
    r.gameObject().setActive(false);
    EXPECT_EQ(r.startRoutine(r.waitOnce({NextFrame{}})), 0u);
    // Waking the object must not bring the refused routine back; it is dropped, not kept for
    // later.
    r.gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(frameOf("sleeper.begun"), -1);
    EXPECT_TRUE(log.contains("sleeper")) << "the refusal is not logged";
}

// How the owner of a waiting routine goes away.
struct Ending {
    const char* name;
    std::function<void(World&, Runner&)> end;
    std::function<void(Runner&)> bringBack; // null when there is no way back
};

void PrintTo(const Ending& e, std::ostream* out) { *out << e.name; }

// The parent endings follow parent() without a null check, so a test that uses this table has to
// put the Runner under a parent object.
const Ending endings[] = {
    {"DeactivatingItsObject", [](World&, Runner& r) { r.gameObject().setActive(false); },
     [](Runner& r) { r.gameObject().setActive(true); }},
    {"DeactivatingItsParent", [](World&, Runner& r) { r.gameObject().parent()->setActive(false); },
     [](Runner& r) { r.gameObject().parent()->setActive(true); }},
    {"DestroyingItsObject", [](World& w, Runner& r) { w.destroy(r.gameObject()); }, nullptr},
    {"DestroyingItsParent", [](World& w, Runner& r) { w.destroy(*r.gameObject().parent()); }, nullptr},
    {"RemovingTheComponent", [](World&, Runner& r) { r.gameObject().removeComponent(r); }, nullptr},
};

class RoutineEndingTest : public RoutineTest, public ::testing::WithParamInterface<std::tuple<Ending, bool>> {};

// The routine would resume in frame 2; the owner goes either between frames 1 and 2, or
// in frame 2 from another component's update, before routines resume.
TEST_P(RoutineEndingTest, WaitingRoutineEndsWithItsOwner)
{
    const auto& [ending, duringUpdate] = GetParam();
    GameObject& parent = world.createObject("Parent");
    Runner& r = runner("runner", &parent);
    Recorder& stopper = recorded("stopper");
    // The wait of 0.25 s is two frames of 1/8 s, which makes it due in frame 2.
    r.startRoutine(r.waitOnce({WaitSeconds{0.25f}}));
    frame(eighth);
    if (duringUpdate)
        stopper.act = [&](Recorder& self, std::string_view event) {
            if (event == "update" && self.world().time().frameCount() == 2) ending.end(world, r);
        };
    else
        ending.end(world, r);
    frames(2, eighth);
    EXPECT_EQ(frameOf("runner.resumed"), -1);
    // Frame 2 is expected for both moments at which the owner can go.
    EXPECT_EQ(frameOf("runner.frame-freed"), 2) << "the routine's frame was kept";
    // Only the two deactivations can be undone. After the other endings the Runner has been freed,
    // so r must not be touched here. Four more frames are twice the original wait, enough for a
    // revived routine to show itself.
    if (ending.bringBack) {
        ending.bringBack(r);
        frames(4, eighth);
        EXPECT_EQ(frameOf("runner.resumed"), -1) << "came back to life with its object";
    }
}

// Combine pairs the five endings with both values of the flag, which makes ten tests. The name is
// built from both parts because the ending alone would appear twice.
INSTANTIATE_TEST_SUITE_P(, RoutineEndingTest, ::testing::Combine(::testing::ValuesIn(endings), ::testing::Bool()),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "DuringUpdate" : "BetweenFrames");
                         });

class RoutineSelfEndingTest : public RoutineTest, public ::testing::WithParamInterface<std::tuple<Ending, bool>> {};

// The routine itself ends its owner, in its first run (inside startRoutine) or after a wait.
TEST_P(RoutineSelfEndingTest, RoutineThatEndsItsOwnerStopsCleanly)
{
    const auto& [ending, afterAWait] = GetParam();
    GameObject& parent = world.createObject("Parent");
    Runner& r = runner("runner", &parent);
    frame();
    // Without the wait, the owner ends while startRoutine is still on the stack, so that call has
    // to cope with its own component going away.
    r.startRoutine(r.stopsItself([&](Runner& self) { ending.end(world, self); }, afterAWait));
    frames(3);
    EXPECT_EQ(frameOf("runner.resumed"), -1);
    // The exact frame is left open because it depends on the flag: the owner goes before frame 2
    // in the first run, and during frame 2 after a wait.
    EXPECT_NE(frameOf("runner.frame-freed"), -1) << "the routine's frame was kept";
    if (ending.bringBack) {
        ending.bringBack(r);
        frames(3);
        EXPECT_EQ(frameOf("runner.resumed"), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(, RoutineSelfEndingTest, ::testing::Combine(::testing::ValuesIn(endings), ::testing::Bool()),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "AfterAWait" : "InItsFirstRun");
                         });

} // namespace
} // namespace cd::enginetest
