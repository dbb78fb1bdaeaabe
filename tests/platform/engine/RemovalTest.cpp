/*
 * Checks how objects and components leave a World: a removal counts for lookups and callbacks at
 * once, while the destroy event and the release of memory wait for the end of a frame. Recorder
 * components write their events into a shared journal, and their act hook lets a test remove
 * things from inside an event. Ref handles turn false once their target is freed, which shows when
 * the memory goes. Tests usually run one frame first to get start-up events out of the way, then
 * trigger the removal, run more frames and compare the journal.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cd::enginetest {
namespace {

class RemovalTest : public EngineTest {
protected:
    // The journal of removal-related events of the given frame onward.
    std::vector<std::string> removalEvents() { return only({"update", "late", "disable", "destroy"}); }
};

// Recorders update in the order they were created. When killer acts, early has already updated,
// killer is in the middle of its own update and late has not had its turn; bystander shows that
// the frame goes on for the rest.
TEST_F(RemovalTest, ObjectsDestroyedDuringUpdateStopAtOnceAndAreFreedAtFrameEnd)
{
    Recorder& early = recorded("early");
    Recorder& killer = recorded("killer");
    Recorder& late = recorded("late");
    recorded("bystander");
    for (Recorder* r : {&early, &killer, &late}) r->gameObject().setTag("Doomed");
    const Ref<GameObject> earlyObject = &early.gameObject();
    const Ref<GameObject> killerObject = &killer.gameObject();
    const Ref<GameObject> lateObject = &late.gameObject();
    const Ref<Recorder> lateRecorder = &late;
    frame(0.0f);

    bool checkedInside = false;
    killer.act = [&](Recorder& self, std::string_view event) {
        // The frame already run was number 1, so this acts only in the frame under test.
        if (event != "update" || self.world().time().frameCount() != 2) return;
        World& w = self.world();
        // The calls come in a different order from creation, so the disable events expected below
        // show that disabling follows the order of the destroy calls.
        w.destroy(*lateObject);
        w.destroy(*earlyObject);
        w.destroy(self.gameObject());
        // Gone from every lookup at once, yet still in memory until the frame ends.
        EXPECT_EQ(w.find("late"), nullptr);
        EXPECT_EQ(w.find("early"), nullptr);
        EXPECT_EQ(w.find("killer"), nullptr);
        EXPECT_TRUE(w.findAllWithTag("Doomed").empty());
        EXPECT_EQ(w.findWithTag("Doomed"), nullptr);
        // A Ref stays true until its target is freed, so code that holds one has to ask
        // isBeingRemoved to learn that the target is on its way out.
        EXPECT_TRUE(lateObject && lateObject->isBeingRemoved());
        EXPECT_FALSE(lateObject->activeInHierarchy());
        EXPECT_TRUE(lateRecorder && lateRecorder->isBeingRemoved());
        self.record("still-running"); // its own update goes on to the end
        checkedInside = true;
    };
    journal().clear();
    frame(0.0f);
    // The expectations inside the hook prove nothing if it did not run, so its run is checked
    // first.
    ASSERT_TRUE(checkedInside);

    std::vector<std::string> seen = only({"update", "late", "disable", "destroy", "still-running"});
    const std::vector<std::string> untilFrameEnd = {
        "#2",
        "early.update",
        "killer.update",
        "late.disable",
        "early.disable",
        "killer.disable",
        "killer.still-running",
        "bystander.update",
        "bystander.late",
    };
    // The iterator arithmetic below needs at least this many entries; with fewer it would step
    // past the end of the vector.
    ASSERT_GE(seen.size(), untilFrameEnd.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + std::ptrdiff_t(untilFrameEnd.size())), untilFrameEnd);
    std::vector<std::string> atFrameEnd(seen.begin() + std::ptrdiff_t(untilFrameEnd.size()), seen.end());
    // The order of the destroy events among themselves is left open, so they are sorted before the
    // comparison.
    std::sort(atFrameEnd.begin(), atFrameEnd.end());
    EXPECT_EQ(atFrameEnd, (std::vector<std::string>{"early.destroy", "killer.destroy", "late.destroy"}));

    EXPECT_FALSE(earlyObject);
    EXPECT_FALSE(killerObject);
    EXPECT_FALSE(lateObject);
    EXPECT_FALSE(lateRecorder);
    EXPECT_EQ(world.rootCount(), 1u);
    EXPECT_NE(world.find("bystander"), nullptr);
}

TEST_F(RemovalTest, DestroyingAParentTakesItsChildren)
{
    GameObject& parent = world.createObject("Parent");
    Recorder& leaf = recorded("Leaf", &parent);
    const Ref<GameObject> leafObject = &leaf.gameObject();
    frame(0.0f);
    journal().clear();

    world.destroy(parent);
    // The disable event of the child comes from inside the destroy call on its parent, with no
    // frame needed. The destroy event follows only when the next frame ends, and no update comes
    // in between.
    EXPECT_EQ(eventsOf("Leaf"), (std::vector<std::string>{"disable"}));
    EXPECT_EQ(world.find("Leaf"), nullptr);
    EXPECT_EQ(world.find("Parent/Leaf"), nullptr);
    frame(0.0f);
    EXPECT_EQ(eventsOf("Leaf"), (std::vector<std::string>{"disable", "destroy"}));
    EXPECT_FALSE(leafObject);
    EXPECT_EQ(world.rootCount(), 0u);
}

// What one component's onDestroy does to another object.
struct Cascade {
    const char* name;
    std::function<void(World&, Recorder& other)> act;
    // True when the whole second object goes, false when only its Recorder goes and the object
    // stays.
    bool objectGoes;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show a readable
// name for the parameter.
void PrintTo(const Cascade& c, std::ostream* out) { *out << c.name; }

class CascadeTest : public RemovalTest, public ::testing::WithParamInterface<Cascade> {};

const Cascade cascades[] = {
    {"DestroysAnotherObject", [](World& w, Recorder& other) { w.destroy(other.gameObject()); }, true},
    {"RemovesAComponentOfAnotherObject", [](World&, Recorder& other) { other.gameObject().removeComponent(other); }, false},
};

// The first object is destroyed between frames, so its destroy event comes at the end of frame 2
// and only then removes the second Recorder. That one has had a full frame 2 by then, hence the
// second update and late, and its own disable and destroy must still follow before the frame is
// over.
TEST_P(CascadeTest, WhatOnDestroyRemovesGoesTheSameFrameWithItsOwnOnDestroy)
{
    const Cascade& cascade = GetParam();
    Recorder& first = recorded("first");
    Recorder& second = recorded("second");
    const Ref<GameObject> secondObject = &second.gameObject();
    const Ref<Recorder> secondRecorder = &second;
    first.act = [&](Recorder& self, std::string_view event) {
        if (event == "destroy") cascade.act(self.world(), second);
    };
    frame(0.0f);
    world.destroy(first.gameObject());
    frame(0.0f);
    EXPECT_FALSE(secondRecorder);
    // The negation turns the Ref into a plain bool that means gone.
    EXPECT_EQ(!secondObject, cascade.objectGoes);
    EXPECT_EQ(eventsOf("second"),
              (std::vector<std::string>{"awake", "enable", "start", "update", "late", "update", "late", "disable", "destroy"}));
    // One more frame runs over whatever the cascade left behind, such as an entry for a freed
    // object.
    frame(0.0f);
}

// The empty first argument leaves the suite without a prefix. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, CascadeTest, ::testing::ValuesIn(cascades),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RemovalTest, DestroyingTwiceEndsOnce)
{
    Recorder& target = recorded("target");
    frame(0.0f);
    world.destroy(target.gameObject());
    world.destroy(target.gameObject());
    world.destroy(target.gameObject(), 0.5f);
    // Six frames make 0.75 s, which is past the 0.5 s of the delayed call, so that one too comes
    // due on an object already gone.
    frames(6, 0.125f);
    EXPECT_EQ(eventsOf("target", {"fixed", "update", "late"}),
              (std::vector<std::string>{"awake", "enable", "start", "disable", "destroy"}));
}

TEST_F(RemovalTest, DestroyedDuringAFixedStepMissesTheRestOfThatFrame)
{
    Recorder& killer = recorded("killer");
    Recorder& victim = recorded("victim");
    frame(0.0f);
    killer.act = [&](Recorder& self, std::string_view event) {
        // The check keeps the second and third steps from destroying the victim again. Reading
        // victim is still valid there because its memory lasts until the frame ends.
        if (event == "fixed" && !victim.isBeingRemoved()) self.world().destroy(victim.gameObject());
    };
    journal().clear();
    frame(0.07f); // three fixed steps
    // The killer was created first and gets the fixed step first, so the victim does not record
    // even the first of the three steps.
    EXPECT_EQ(eventsOf("victim"), (std::vector<std::string>{"disable", "destroy"}));
    EXPECT_EQ(eventsOf("killer"), (std::vector<std::string>{"fixed", "fixed", "fixed", "update", "late"}));
}

TEST_F(RemovalTest, RemovedComponentStopsAtOnceWhileItsObjectRunsOn)
{
    GameObject& object = world.createObject("Object");
    Recorder& kept = addRecorder(object, "kept");
    Recorder& removed = addRecorder(object, "removed");
    const Ref<Recorder> removedRef = &removed;
    frame(0.0f);
    kept.act = [&](Recorder& self, std::string_view event) {
        if (event != "update" || self.world().time().frameCount() != 2) return;
        object.removeComponent(removed);
        // The lookup leaves the removed component out at once, although it is freed only at the
        // end of this frame.
        EXPECT_EQ(object.getComponents<Recorder>(), std::vector<Recorder*>{&kept});
    };
    journal().clear();
    // The second frame shows that the object keeps running after the component has been freed, not
    // just while it is being removed.
    frames(2, 0.0f);
    EXPECT_EQ(eventsOf("removed"), (std::vector<std::string>{"disable", "destroy"}));
    EXPECT_EQ(eventsOf("kept"), (std::vector<std::string>{"update", "late", "update", "late"}));
    EXPECT_FALSE(removedRef);
    EXPECT_EQ(object.components().size(), 1u);
}

struct DelayCase {
    const char* name;
    float delaySeconds;
    float timeScale;
    int goneAfterFrame; // -1: never
};

void PrintTo(const DelayCase& c, std::ostream* out) { *out << c.name; }

class DelayedRemovalTest : public RemovalTest, public ::testing::WithParamInterface<DelayCase> {};

// A frame advances scaled time by 0.125 * timeScale, so 0.5 s takes 0.5 / 0.125 = 4 frames at
// normal speed, 2 at double speed and 8 at half speed. At scale 0 the time stands still and the
// delay does not run out.
const DelayCase delayCases[] = {
    {"AfterItsDelay", 0.5f, 1.0f, 4},
    {"SoonerAtDoubleSpeed", 0.5f, 2.0f, 2},
    {"LaterAtHalfSpeed", 0.5f, 0.5f, 8},
    {"NeverWhilePaused", 0.5f, 0.0f, -1},
};

// Frames of 1/8 s: the delays fall exactly on frame ends.
TEST_P(DelayedRemovalTest, RemovedOnceThatMuchScaledTimeHasPassed)
{
    const DelayCase& c = GetParam();
    world.time().setTimeScale(c.timeScale);
    Recorder& target = recorded("target");
    const Ref<GameObject> object = &target.gameObject();
    // The delay starts before frame 1, so the time of frame 1 counts in full.
    world.destroy(target.gameObject(), c.delaySeconds);
    for (int f = 1; f <= 20; ++f) {
        SCOPED_TRACE(testing::Message() << "after frame " << f);
        frame(0.125f);
        const bool gone = c.goneAfterFrame >= 0 && f >= c.goneAfterFrame;
        EXPECT_EQ(!object, gone);
        if (!gone) {
            EXPECT_EQ(world.find("target"), object.get()) << "hidden before its time";
            // frameOf gives -1 when the journal does not hold the event.
            EXPECT_EQ(frameOf("target.disable"), -1);
        }
    }
    if (c.goneAfterFrame >= 0) {
        // With a delay, the disable event waits for the deadline too, and so falls in the same
        // frame as the destroy event.
        EXPECT_EQ(frameOf("target.disable"), c.goneAfterFrame);
        EXPECT_EQ(frameOf("target.destroy"), c.goneAfterFrame);
        // frameOf reports the first frame with the event: the target updates as usual from frame 1
        // while its removal is pending.
        EXPECT_EQ(frameOf("target.update"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(, DelayedRemovalTest, ::testing::ValuesIn(delayCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace cd::enginetest
