/*
 * Follows components from awake and enable through start and the steps to disable and destroy, for
 * objects that enter the world by hand, from scene text, through a scene switch or as copies.
 * Waking happens inside the call that brings an active object in or switches it on, while start
 * waits for the next point in a frame where starts run. Recorders write these events into the
 * journal, and the tests check their order and the frame they fall in. The fixture registers the
 * component classes first, because scene text names them by their registered type.
 */
#include "EngineFixture.h"

#include "platform/scene/ContentLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace cd::enginetest {
namespace {

// Recorders whose class carries a start order.
template <int Order>
class Ordered : public Recorder {
public:
    using Recorder::Recorder;
    // Tells the registry which field scene text may set and in what order the class starts.
    static void describe(ClassBuilder<Ordered>& b)
    {
        // The label is inherited, so a plain member pointer would have the base class in its type;
        // the cast turns it into a member of this class.
        b.field("label", static_cast<std::string Ordered::*>(&Ordered::label));
        // Lower numbers start first, so -10 comes before 0, 20 and 30.
        b.startOrder(Order);
    }
};
using StartsFirst = Ordered<-10>;
using StartsSecond = Ordered<0>;
using StartsThird = Ordered<20>;
using StartsLast = Ordered<30>;

class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    // Waits once, records once and ends, which gives the tests a moment inside a frame's routine
    // phase.
    Routine nextFrame()
    {
        co_await NextFrame{};
        record("routine");
    }
};

// Reports where its object stood when it woke (a copy's `act` is not copied).
class PlaceReporter : public Component {
public:
    // Static so that a test can read it without reaching into the copy. It outlives each test, so
    // a test sets it to a known value first.
    static inline Vec3 seenInAwake{0.0f};

protected:
    void awake() override { seenInAwake = transform().position(); }
};

// Called by the fixture's constructor, so it runs again for each test and the registry has to
// accept the same names repeatedly. The names must match the "type" entries in the scene texts.
void registerLifecycleClasses()
{
    registerEngineTestClasses();
    auto& registry = ComponentRegistry::instance();
    // Registered out of start order on purpose.
    registry.add<StartsLast>("EngTestStartsLast");
    registry.add<StartsFirst>("EngTestStartsFirst");
    registry.add<StartsThird>("EngTestStartsThird");
    registry.add<StartsSecond>("EngTestStartsSecond");
    registry.add<PlaceReporter>("EngTestPlaceReporter");
}

// Scene source that keeps its scenes as text in memory, so scene loads can be tested without
// files. A world is given only a pointer to it, so tests detach it before it goes out of scope.
class TextScenes final : public SceneSource {
public:
    TextScenes& add(std::string name, std::string text)
    {
        // The name is copied here first because the next line moves it away.
        names_.push_back(name);
        texts_.emplace(std::move(name), std::move(text));
        return *this;
    }
    const std::vector<std::string>& buildList() const override { return names_; }
    bool hasScene(std::string_view name) const override { return texts_.contains(name); }
    BuiltScene buildScene(std::string_view name) override
    {
        auto it = texts_.find(name);
        // An unknown name comes back as a result without objects and with an error text, not as an
        // exception.
        if (it == texts_.end()) return {{}, "no scene " + std::string(name)};
        // The text is parsed again on each call, so each load gets objects of its own.
        return library_.buildSceneFromText(it->second, std::string(name) + ".json");
    }

private:
    // The transparent comparison lets the lookups take a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> texts_;
    std::vector<std::string> names_;
    // The folder need not exist, as the library is only asked to build scenes from text passed in.
    ContentLibrary library_{"/nonexistent"};
};

class LifecycleTest : public EngineTest {
protected:
    LifecycleTest() { registerLifecycleClasses(); }
};

// Creation order differs from start order, and two classes appear twice so that the
// stable order among equals shows.
constexpr const char* orderedSceneText = R"({"objects": [
    {"name": "Alpha", "components": [{"type": "EngTestStartsLast", "label": "alpha-last"}]},
    {"name": "Beta",
     "components": [{"type": "EngTestStartsFirst", "label": "beta-first"}, {"type": "EngTestStartsSecond", "label": "beta-second"}],
     "children": [{"name": "Child", "components": [
        {"type": "EngTestStartsLast", "label": "child-last"}, {"type": "EngTestStartsFirst", "label": "child-first"}]}]},
    {"name": "Gamma",
     "components": [{"type": "EngTestStartsThird", "label": "gamma-third"}, {"type": "EngTestStartsSecond", "label": "gamma-second"}]}
]})";

// Builds the same tree as the scene text, with the same labels in the same order, so one expected
// list serves both. The objects belong to no world yet, so nothing wakes while they are put
// together.
std::vector<std::unique_ptr<GameObject>> handBuiltOrderedScene()
{
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::make_unique<GameObject>("Alpha"));
    roots.back()->addComponent<StartsLast>("alpha-last");
    roots.push_back(std::make_unique<GameObject>("Beta"));
    roots.back()->addComponent<StartsFirst>("beta-first");
    roots.back()->addComponent<StartsSecond>("beta-second");
    auto child = std::make_unique<GameObject>("Child");
    child->addComponent<StartsLast>("child-last");
    child->addComponent<StartsFirst>("child-first");
    // Child is attached after Beta's own components were added, and its components wake after
    // Beta's and before Gamma's.
    roots.back()->addLooseChild(std::move(child));
    roots.push_back(std::make_unique<GameObject>("Gamma"));
    roots.back()->addComponent<StartsThird>("gamma-third");
    roots.back()->addComponent<StartsSecond>("gamma-second");
    return roots;
}

// One way of bringing the ordered scene into a world; the test expects the same journal from each.
struct SceneEntry {
    const char* name;
    std::function<void(World&)> enter;
};

const SceneEntry sceneEntries[] = {
    {"AddRootsOfHandBuiltObjects", [](World& world) { world.addRoots(handBuiltOrderedScene()); }},
    {"AddRootsOfParsedText",
     [](World& world) {
         ContentLibrary library("/nonexistent");
         BuiltScene scene = library.buildSceneFromText(orderedSceneText, "Ordered.json");
         // A failed ASSERT leaves only this lambda, so the test itself goes on and then fails on
         // its journal as well.
         ASSERT_TRUE(scene.ok()) << scene.error;
         world.addRoots(std::move(scene.roots));
     }},
    {"LoadSceneNowFromASource",
     [](World& world) {
         TextScenes scenes;
         scenes.add("Ordered", orderedSceneText);
         world.setSceneSource(&scenes);
         ASSERT_EQ(world.loadSceneNow("Ordered"), std::nullopt);
         // The source is local to this lambda, so the world lets go of it before it is destroyed.
         world.setSceneSource(nullptr);
     }},
};

void PrintTo(const SceneEntry& e, std::ostream* out) { *out << e.name; }

class SceneEntryTest : public LifecycleTest, public ::testing::WithParamInterface<SceneEntry> {};

TEST_P(SceneEntryTest, AllAwakeAtOnceThenStartByStartOrderBeforeAnyUpdate)
{
    GetParam().enter(world);
    // No frame has run yet, so all of this happened inside the call. Each component is enabled
    // right after it wakes, a parent's components come before its children's, and start order
    // plays no part: child-last wakes before child-first.
    const std::vector<std::string> awoken = {
        "alpha-last.awake",   "alpha-last.enable",  "beta-first.awake",  "beta-first.enable",
        "beta-second.awake",  "beta-second.enable", "child-last.awake",  "child-last.enable",
        "child-first.awake",  "child-first.enable", "gamma-third.awake", "gamma-third.enable",
        "gamma-second.awake", "gamma-second.enable",
    };
    EXPECT_EQ(journal(), awoken);

    journal().clear();
    frame();
    // Starts are sorted by their order: -10 for beta-first and child-first, 0 for beta-second and
    // gamma-second, 20 for gamma-third, 30 for the two "last" ones. Equal numbers keep their
    // waking order. The updates then go back to the waking order, and none runs before the last
    // start.
    const std::vector<std::string> firstFrame = {
        "#1",
        "beta-first.start",
        "child-first.start",
        "beta-second.start",
        "gamma-second.start",
        "gamma-third.start",
        "alpha-last.start",
        "child-last.start",
        "alpha-last.update",
        "beta-first.update",
        "beta-second.update",
        "child-last.update",
        "child-first.update",
        "gamma-third.update",
        "gamma-second.update",
    };
    EXPECT_EQ(only({"awake", "enable", "start", "update"}), firstFrame);

    journal().clear();
    frame();
    // Only the frame marker may be left, since the second frame must not wake or start anything
    // again.
    EXPECT_TRUE(only({"awake", "enable", "start"}) == std::vector<std::string>{"#2"}) << "started twice";
}

INSTANTIATE_TEST_SUITE_P(, SceneEntryTest, ::testing::ValuesIn(sceneEntries),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LifecycleTest, RequestedLoadWakesAtFrameEndAndStartsNextFrame)
{
    TextScenes scenes;
    scenes.add("Ordered", orderedSceneText);
    world.setSceneSource(&scenes);
    recorded("old");
    // Only asks for the load. The switch happens at the end of the next frame, so "old" still gets
    // its start, update and late update in that frame.
    world.loadScene("Ordered");
    frame();
    // The second argument names events to leave out, so the list does not depend on whether a
    // fixed step falls into the frame.
    EXPECT_EQ(eventsOf("old", {"fixed"}), (std::vector<std::string>{"awake", "enable", "start", "update", "late", "disable", "destroy"}));
    // The old scene ends before the new one wakes.
    const auto& j = journal();
    const auto destroyed = std::find(j.begin(), j.end(), "old.destroy");
    const auto firstAwake = std::find(j.begin(), j.end(), "alpha-last.awake");
    EXPECT_LT(destroyed, firstAwake);
    EXPECT_EQ(frameOf("gamma-second.awake"), 1);
    // -1 means the line is not in the journal yet: the new scene woke at the end of frame 1, too
    // late for that frame's starts.
    EXPECT_EQ(frameOf("alpha-last.start"), -1);
    frame();
    EXPECT_EQ(frameOf("alpha-last.start"), 2);
    EXPECT_EQ(world.activeSceneName(), "Ordered");
    world.setSceneSource(nullptr);
}

TEST_F(LifecycleTest, KeptObjectRunsOnThroughASceneSwitch)
{
    TextScenes scenes;
    scenes.add("First", R"({"objects": [{"name": "Old", "components": [{"type": "EngTestRecorder", "label": "old"}]},
                                                {"name": "Keeper", "components": [{"type": "EngTestRecorder", "label": "keeper"}]}]})");
    scenes.add("Second", R"({"objects": [{"name": "New", "components": [{"type": "EngTestRecorder", "label": "new"}]}]})");
    world.setSceneSource(&scenes);
    ASSERT_EQ(world.loadSceneNow("First"), std::nullopt);
    frame();
    // Must be called before the next load, which removes the objects of the old scene that are not
    // kept.
    world.keepAcrossScenes(*world.find("Keeper"));
    ASSERT_EQ(world.loadSceneNow("Second"), std::nullopt);
    // Checked before any frame runs, so the old object has to be gone by the time loadSceneNow
    // returns.
    EXPECT_EQ(world.find("Old"), nullptr);
    EXPECT_NE(world.find("Keeper"), nullptr);
    frame();
    EXPECT_EQ(eventsOf("old"), (std::vector<std::string>{"awake", "enable", "start", "update", "late", "disable", "destroy"}));
    // One update and late pair belongs to each scene. A second awake or start, or a disable in
    // between, would mean the switch had restarted the object.
    EXPECT_EQ(eventsOf("keeper", {"fixed"}), (std::vector<std::string>{"awake", "enable", "start", "update", "late", "update", "late"}));
    world.setSceneSource(nullptr);
}

// Where, in frame 2, a copy gets made, and the frame it must start in.
struct CopyMoment {
    const char* name;
    // Compared with the event the spawner records, so it has to be spelled exactly like the
    // journal's event name.
    const char* event;
    int startFrame;
};

void PrintTo(const CopyMoment& m, std::ostream* out) { *out << m.name; }

class CopyMomentTest : public LifecycleTest, public ::testing::WithParamInterface<CopyMoment> {};

// Starts run once a frame, after the fixed steps. A copy made in a fixed step still catches them
// in frame 2, while one made in update, routine or late update waits for frame 3.
const CopyMoment copyMoments[] = {
    {"DuringFixedUpdate", "fixed", 2}, // starts run after the fixed steps
    {"DuringUpdate", "update", 3},
    {"DuringRoutine", "routine", 3},
    {"DuringLateUpdate", "late", 3},
};

TEST_P(CopyMomentTest, CopyAwakesDuringTheCallAndStartsBeforeItsFirstStep)
{
    const CopyMoment& moment = GetParam();
    GameObject original("Bullet");
    // Differs from the place given to the copy, so a pose leaking either way between the two would
    // show.
    original.transform().setLocalPosition({5.0f, 5.0f, 5.0f});
    Recorder& originalRecorder = original.addComponent<Recorder>("bullet");
    int originalCalls = 0;
    // The callback is not copied, so any call counted here would mean that the original itself had
    // run.
    originalRecorder.act = [&](Recorder&, std::string_view) { ++originalCalls; };

    Spawner& spawner = addRecorder<Spawner>(world.createObject("Spawner"), "spawner");
    GameObject* copy = nullptr;
    spawner.act = [&](Recorder& self, std::string_view event) {
        // Started in frame 1, so the routine records its line in frame 2, where the "routine" row
        // needs it.
        if (event == "start") self.startRoutine(spawner.nextFrame());
        // Allows one copy only, and only in frame 2. Without the frame check the update and late
        // rows would copy in frame 1 already.
        if (copy || event != moment.event || self.world().time().frameCount() != 2) return;
        copy = &self.world().instantiate(original, {1.0f, 2.0f, 3.0f}, fromEulerDegrees({0.0f, 90.0f, 0.0f}));
        self.record("spawned");
    };
    // Frames of 0.02 seconds bring a fixed step into frame 2 for the "fixed" row.
    frames(4, 0.02f);
    ASSERT_NE(copy, nullptr);

    // Awoken inside the call.
    const auto& j = journal();
    const auto at = std::find(j.begin(), j.end(), "spawner." + std::string(moment.event) + "");
    const std::vector<std::string> around = {"bullet.awake", "bullet.enable", "spawner.spawned"};
    // Looks for the three lines directly one after another. As "spawned" is recorded right after
    // instantiate returns, awake and enable must have run inside that call.
    const auto spawned = std::search(j.begin(), j.end(), around.begin(), around.end());
    ASSERT_NE(spawned, j.end()) << "awake and enable did not run inside instantiate";
    EXPECT_LT(at, spawned);
    EXPECT_EQ(frameOf("bullet.awake"), 2);

    const std::vector<std::string> copyEvents = eventsOf("bullet");
    // The next check reads the third entry, so the test stops here if there are fewer.
    ASSERT_GE(copyEvents.size(), 3u);
    EXPECT_EQ(copyEvents[2], "start") << "a step ran before start";
    EXPECT_EQ(frameOf("bullet.start"), moment.startFrame);
    // The same frame as the start: a copy updates for the first time in the frame it starts in.
    EXPECT_EQ(frameOf("bullet.update"), moment.startFrame);
    EXPECT_EQ(std::count(j.begin(), j.end(), "bullet.start"), 1);

    // The loose original never runs and keeps its pose; the copy has its own.
    EXPECT_EQ(originalCalls, 0);
    EXPECT_EQ(original.world(), nullptr);
    EXPECT_EQ(original.transform().localPosition(), Vec3(5.0f, 5.0f, 5.0f));
    Recorder* copied = copy->getComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &originalRecorder);
    EXPECT_EQ(copied->label, "bullet");
    EXPECT_EQ(copy->world(), &world);
    const Vec3 position = copy->transform().position();
    EXPECT_NEAR(glm::distance(position, Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    // A turn of 90 degrees about the y axis takes forward to the right axis, which shows that the
    // copy received the rotation too.
    EXPECT_NEAR(glm::distance(copy->transform().forward(), axis::right), 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(, CopyMomentTest, ::testing::ValuesIn(copyMoments),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LifecycleTest, CopyOfAnObjectInTheWorldLeavesTheOriginalAlone)
{
    Recorder& original = recorded("original");
    GameObject& part = world.createObject("Part", &original.gameObject());
    addRecorder(part, "part");
    // Zero-length frames start everything without any fixed step, so the lists below hold no
    // "fixed" entries.
    frames(2, 0.0f);
    std::vector<std::string> originalSaw; // `act` stays with the original
    original.act = [&](Recorder&, std::string_view event) { originalSaw.emplace_back(event); };

    GameObject& copy = world.instantiate(original.gameObject());
    // Making the copy must not send the original any event. The front() in the message is
    // evaluated only when the check fails, which is when the list has an entry.
    EXPECT_TRUE(originalSaw.empty()) << "original got " << originalSaw.front();
    Recorder* copied = copy.getComponent<Recorder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &original);
    EXPECT_FALSE(copied->hasStarted());
    // The copy woke under the label "original", so its awake and enable lines stand under that
    // name and the events listed for "copy" begin with start.
    copied->label = "copy";
    frame(0.0f);

    EXPECT_EQ(originalSaw, (std::vector<std::string>{"update", "late"}));
    EXPECT_EQ(original.label, "original");
    EXPECT_EQ(eventsOf("copy"), (std::vector<std::string>{"start", "update", "late"}));
    ASSERT_EQ(copy.childCount(), 1u);
    // The child is copied along with its parent; sharing it would leave one part with two parents.
    EXPECT_NE(&copy.child(0), &part);
    EXPECT_EQ(original.gameObject().childCount(), 1u);
    // Both parts keep the label "part", so their starts are counted together: one for the original
    // and one for the copy.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "part.start"), 2) << "the copied part starts too";
}

TEST_F(LifecycleTest, CopyAwakeSeesThePlaceItWasPutAt)
{
    GameObject original("Bullet");
    original.addComponent<PlaceReporter>();
    // Clears what an earlier awake may have left. The value differs from the target place, so the
    // check fails if the copy never wakes.
    PlaceReporter::seenInAwake = Vec3(-1.0f);
    // The place has to be set before awake runs. Moving the copy afterwards would let it see the
    // wrong position when it wakes.
    world.instantiate(original, {7.0f, 0.0f, 2.0f}, identityRotation);
    EXPECT_EQ(PlaceReporter::seenInAwake, Vec3(7.0f, 0.0f, 2.0f));
}

TEST_F(LifecycleTest, CopyUnderAnInactiveParentSleepsUntilTheParentWakes)
{
    GameObject& shelf = world.createObject("Shelf");
    shelf.setActive(false);
    GameObject original("Bullet");
    original.addComponent<Recorder>("bullet");

    // The copy itself is switched on, but its parent is not, so it misses even the awake that a
    // copy otherwise gets inside this call.
    world.instantiate(original, &shelf);
    frames(2);
    EXPECT_TRUE(eventsOf("bullet").empty()) << "got " << eventsOf("bullet").front();
    // Awake and enable follow from this switch, and the next frame adds the start and the first
    // steps.
    shelf.setActive(true);
    frame();
    EXPECT_EQ(eventsOf("bullet"), (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

// Picks which of two nested objects is switched off; the expected events are the same for both.
struct InactiveCase {
    const char* name;
    bool parentInactive; // else the object itself
};

void PrintTo(const InactiveCase& c, std::ostream* out) { *out << c.name; }

class InactiveTest : public LifecycleTest, public ::testing::WithParamInterface<InactiveCase> {};

const InactiveCase inactiveCases[] = {
    {"InactiveItself", false},
    {"UnderAnInactiveParent", true},
};

TEST_P(InactiveTest, NothingRunsUntilActivatedAndDeactivationStopsIt)
{
    const InactiveCase& c = GetParam();
    ContentLibrary library("/nonexistent");
    // Exactly one of the two is "false", so switching that object on is enough to wake the leaf.
    const std::string holderActive = c.parentInactive ? "false" : "true";
    const std::string leafActive = c.parentInactive ? "true" : "false";
    BuiltScene scene = library.buildSceneFromText(
        R"({"objects": [{"name": "Holder", "active": )" + holderActive + R"(, "children": [
            {"name": "Leaf", "active": )" + leafActive + R"(, "components": [{"type": "EngTestRecorder", "label": "leaf"}]}]}]})",
        "Inactive.json");
    ASSERT_TRUE(scene.ok()) << scene.error;
    // These references stay valid when the roots move into the world, because moving the vector
    // hands over the pointers and leaves the objects where they are.
    GameObject& holder = *scene.roots[0];
    GameObject& leaf = holder.child(0);
    GameObject& switched = c.parentInactive ? holder : leaf;
    world.addRoots(std::move(scene.roots));

    frames(3);
    EXPECT_TRUE(eventsOf("leaf").empty()) << "got " << eventsOf("leaf").front();

    switched.setActive(true);
    // Both events come from the switch itself, before any frame has run.
    EXPECT_EQ(eventsOf("leaf"), (std::vector<std::string>{"awake", "enable"}));
    frame();
    EXPECT_EQ(eventsOf("leaf"), (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));

    journal().clear();
    switched.setActive(false);
    frames(2);
    // A single disable and no steps over two frames, so switching off takes effect within the
    // call.
    EXPECT_EQ(eventsOf("leaf"), (std::vector<std::string>{"disable"}));

    journal().clear();
    switched.setActive(true);
    frame();
    // Switching back on enables again but brings no second awake or start, as those come once in a
    // component's life.
    EXPECT_EQ(eventsOf("leaf"), (std::vector<std::string>{"enable", "update", "late"})) << "woken or started twice";
}

INSTANTIATE_TEST_SUITE_P(, InactiveTest, ::testing::ValuesIn(inactiveCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LifecycleTest, SwitchedOffBeforeItsFirstStartStartsOnceWhenBackOn)
{
    GameObject& object = world.createObject("Object");
    object.setActive(false);
    // Added to an inactive object, so it does not wake until the object is switched on.
    addRecorder(object, "late-riser");
    object.setActive(true);
    // Goes off again before a frame could run the start, so the start is still owed when the frame
    // comes and must be skipped.
    object.setActive(false);
    frame();
    EXPECT_EQ(eventsOf("late-riser"), (std::vector<std::string>{"awake", "enable", "disable"}));
    // The owed start is made up in the next frame, once, while awake does not come again.
    object.setActive(true);
    frames(2);
    EXPECT_EQ(eventsOf("late-riser", {"fixed"}),
              (std::vector<std::string>{"awake", "enable", "disable", "enable", "start", "update", "late", "update", "late"}));
}

TEST_F(LifecycleTest, ObjectSwitchedOffInAwakeWakesNoFurther)
{
    auto object = std::make_unique<GameObject>("Object");
    Recorder& first = object->addComponent<Recorder>("first");
    object->addComponent<Recorder>("second");
    // The object is built outside the world so that this callback is in place before anything
    // wakes. Switching the object off in the first component's awake means that this component is
    // never enabled, gets no disable either, and the second one is not woken at all.
    first.act = [](Recorder& self, std::string_view event) {
        if (event == "awake") self.gameObject().setActive(false);
    };
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::move(object));
    world.addRoots(std::move(roots));
    frames(2);
    EXPECT_EQ(eventsOf("first"), (std::vector<std::string>{"awake"}));
    EXPECT_TRUE(eventsOf("second").empty()) << "got " << eventsOf("second").front();
}

TEST_F(LifecycleTest, CopyOfAnInactiveOriginalSleepsUntilActivated)
{
    GameObject original("Bullet");
    original.addComponent<Recorder>("bullet");
    original.setActive(false);
    // The copy takes over the switched-off state. It has no parent here, so only its own state can
    // keep it asleep.
    GameObject& copy = world.instantiate(original);
    frame();
    EXPECT_TRUE(eventsOf("bullet").empty());
    // Wakes the copy alone; the original stays outside the world, so each event in the list
    // appears just once.
    copy.setActive(true);
    frame();
    EXPECT_EQ(eventsOf("bullet"), (std::vector<std::string>{"awake", "enable", "start", "update", "late"}));
}

} // namespace
} // namespace cd::enginetest
