/*
 * Drives scene loading end to end through a World that takes its scenes from a ContentLibrary over
 * the test content folder. Tests load scenes by name or index, build them from inline JSON, or add
 * live objects, and then read the outcome back from Probe components. A scene built from text
 * comes back as a BuiltScene holding either an error or roots, and the roots reach the world only
 * through addRoots. The parameterised suite at the end feeds in one malformed text per case and
 * judges the message instead of the world.
 */
#include "platform/engine/World.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"
#include "platform/scene/SceneProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace cd::test {
namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    // Order matters here: Probe has to be registered before content naming it is built, and the
    // build list has to be read before a scene is asked for by index.
    void SetUp() override
    {
        // Runs again for each test while the registry is one shared instance, so registering the
        // same name repeatedly must be harmless.
        Probe::registerClass();
        log.setEchoToStderr(false);
        // A true result means failure, as with loadSceneNow below, so ASSERT_FALSE reads as "this
        // worked".
        ASSERT_FALSE(content.loadBuildList());
        world.setSceneSource(&content);
    }

    Log log;
    MemoryStore store;
    ContentLibrary content{COPPERDRAKE_TEST_FIXTURES "/content"};
    // Members are destroyed in reverse order, so the world goes before the content, store and log
    // it was given. Keep it last.
    World world{log, store};
};

// Relies on the Arena fixture: the objects, tags and numbers expected here come from its JSON and
// the files it pulls in, so a change there has to be matched here.
TEST_F(SceneLoaderTest, IncludesTemplatesAndOverridesMergeIntoOneScene)
{
    // The load yields an error text on failure and nothing on success; going on after a failure
    // would dereference null lookups below.
    ASSERT_FALSE(world.loadSceneNow("Arena"));
    EXPECT_EQ(world.activeSceneName(), "Arena");
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    // Fatal, because root(3) is read next. The order of the roots is checked too, with Manager
    // first and CrateB last.
    ASSERT_EQ(world.rootCount(), 4u);
    EXPECT_EQ(world.root(0).name(), "Manager");
    EXPECT_EQ(world.root(3).name(), "CrateB");

    auto* manager = world.find("Manager")->getComponent<Probe>();
    EXPECT_EQ(manager->count, 3);         // the including scene wins
    EXPECT_EQ(manager->label, "base");    // what it does not set stays as the base had it
    EXPECT_EQ(manager->target.get(), world.find("Player"));
    // spawn refers to a template, not to an object in the scene, so it is checked by its truth
    // value and name instead of against world.find.
    ASSERT_TRUE(manager->spawn);
    EXPECT_EQ(manager->spawn.name(), "Crate");

    GameObject* crateA = world.find("CrateA");
    auto* probeA = crateA->getComponent<Probe>();
    EXPECT_EQ(crateA->tag(), "Prop");
    EXPECT_EQ(crateA->transform().position(), Vec3(1, 0, 4));
    // Both crates show 7, the count written in the Crate template; an override replaces just the
    // fields it names.
    EXPECT_EQ(probeA->count, 7);
    EXPECT_EQ(probeA->target.get(), crateA->findChild("Lid")); // inside the copy, not the template
    // A reference from a component to itself has to be redirected in the copy as well, or it would
    // still point at the template's Probe.
    EXPECT_EQ(probeA->peer.get(), probeA);
    ASSERT_EQ(probeA->entries.size(), 1u);
    EXPECT_FLOAT_EQ(probeA->entries[0].weight, 2.5f);

    GameObject* crateB = world.find("CrateB");
    auto* probeB = crateB->getComponent<Probe>();
    EXPECT_EQ(crateB->tag(), "Crate");
    EXPECT_EQ(probeB->count, 7);
    EXPECT_FLOAT_EQ(probeB->speed, 9.5f);
    // An override for a component type the template already has must change that component. Adding
    // a second one would make this 2.
    EXPECT_EQ(crateB->getComponents<Probe>().size(), 1u);
    // findChild still finds the lid although it is inactive; otherwise this line would dereference
    // null.
    EXPECT_FALSE(crateB->findChild("Lid")->activeSelf());
    EXPECT_NE(crateB->findChild("Sticker"), nullptr);
    // Lid and Sticker. A third child would mean the lid had been added again instead of being
    // overridden.
    EXPECT_EQ(crateB->childCount(), 2u);
}

// The same redirection as in a scene load, but for a copy made at run time from the template that
// a component field holds.
TEST_F(SceneLoaderTest, CopiesOfATemplateReferToThemselves)
{
    ASSERT_FALSE(world.loadSceneNow("Arena"));
    // Bound by reference to the field inside Manager's Probe, so it is good only while Arena stays
    // loaded.
    const TemplateRef& crate = world.find("Manager")->getComponent<Probe>()->spawn;
    GameObject& copy = world.instantiate(crate.original(), Vec3(0, 0, 9), identityRotation);
    auto* probe = copy.getComponent<Probe>();
    EXPECT_EQ(probe->target.get(), copy.findChild("Lid"));
    EXPECT_EQ(probe->peer.get(), probe);
    EXPECT_EQ(probe->entries[0].name, "wood");
    EXPECT_EQ(copy.transform().position(), Vec3(0, 0, 9));
    // The original belongs to no world even after being copied, so it never takes part in the
    // scene itself.
    EXPECT_EQ(crate.original().world(), nullptr);
}

TEST_F(SceneLoaderTest, LaterLoadsReuseWhatWasAssembledAndEveryTemplateCopyStillRefersToItself)
{
    // Arena holds two copies of the crate; a scene that includes it adds two more of its
    // own, after Arena was assembled once and kept.
    const std::string around = R"({"include": "Arena", "objects": [
        {"template": "Crate", "name": "CrateC"}, {"name": "Shelf", "children": [{"template": "Crate", "name": "CrateD"}]}]})";
    // The first pass assembles Arena and the templates, the second works from what was kept. A
    // reference wrongly redirected into the kept objects could go unnoticed until then, hence the
    // load number in each message.
    for (int load = 0; load < 2; ++load) {
        ASSERT_FALSE(world.loadSceneNow("Arena"));
        BuiltScene built = content.buildSceneFromText(around, "scenes/Around.json");
        ASSERT_TRUE(built.ok()) << built.error;
        // The roots are moved out, so built has nothing more to give; each pass has to build its
        // own.
        world.addRoots(std::move(built.roots));
        int crates = 0;
        world.forEachObject([&](GameObject& o) {
            auto* probe = o.getComponent<Probe>();
            // Leaves out Manager and untagged objects, which may carry a Probe without being
            // crates. The tag is not compared with "Crate" because CrateA overrides it with
            // "Prop".
            if (!probe || o.tag() == "Untagged" || o.name() == "Manager") return;
            ++crates;
            EXPECT_EQ(probe->target.get(), o.findChild("Lid")) << o.name() << ", load " << load;
            EXPECT_EQ(probe->peer.get(), probe) << o.name() << ", load " << load;
        });
        // Two crates come from loading Arena and four from the added roots: Arena's two again
        // through the include, plus CrateC and CrateD. The second pass must give 6 again, not 12,
        // because loading Arena clears away what the first pass added.
        EXPECT_EQ(crates, 2 + 4) << "load " << load;
        // The world now holds two Managers and two Players, so this passes only if both lookups
        // settle on the pair that belongs together.
        EXPECT_EQ(world.find("Manager")->getComponent<Probe>()->target.get(), world.find("Player"));
    }
    // A broken template is refused each time, with the same message.
    const std::string broken = R"({"include": "Arena", "objects": [{"template": "BrokenField"}]})";
    // Built twice from the same text so that the second attempt meets whatever the first one left
    // in the library.
    const BuiltScene first = content.buildSceneFromText(broken, "scenes/Case.json");
    const BuiltScene second = content.buildSceneFromText(broken, "scenes/Case.json");
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(second.error, first.error);
}

TEST_F(SceneLoaderTest, AComponentMarkedDisabledStartsOffAndStaysOffInCopies)
{
    // "enabled" sits beside the component's own fields but is not one of them. The first object
    // uses it on a fresh component, the second as an override on a template's component.
    BuiltScene scene = content.buildSceneFromText(
        R"({"objects": [{"name": "Volume", "components": [{"type": "Probe", "enabled": false, "count": 2}]},
                        {"template": "Crate", "name": "Quiet", "components": [{"type": "Probe", "enabled": false}]}]})",
        "scenes/Case.json");
    ASSERT_TRUE(scene.ok()) << scene.error;
    world.addRoots(std::move(scene.roots));
    // Gives components the chance to start; without a step, hasStarted would be false for enabled
    // ones too and prove nothing.
    world.step(0.02f);

    auto* volume = world.find("Volume")->getComponent<Probe>();
    EXPECT_FALSE(volume->enabled());
    EXPECT_FALSE(volume->hasStarted());
    EXPECT_EQ(volume->count, 2);
    auto* quiet = world.find("Quiet")->getComponent<Probe>();
    EXPECT_FALSE(quiet->enabled());
    EXPECT_EQ(quiet->count, 7); // the template's fields stay

    // Copied while Volume is still off. Moving this below setEnabled would no longer test that the
    // disabled state is copied.
    GameObject& copy = world.instantiate(*world.find("Volume"), Vec3(0.0f), identityRotation);
    EXPECT_FALSE(copy.getComponent<Probe>()->enabled());
    // Being disabled only postpones the start: once switched on, the component starts in the next
    // step.
    volume->setEnabled(true);
    world.step(0.02f);
    EXPECT_TRUE(volume->hasStarted());
}

TEST_F(SceneLoaderTest, SceneLoadsByNameAndIndexWaitForTheEndOfTheFrame)
{
    ASSERT_FALSE(world.loadSceneNow("Arena"));
    // Only records the request. Index 1 is Second, and Arena stays active until the step finishes,
    // so code running in the current frame keeps its objects.
    world.loadScene(1);
    EXPECT_EQ(world.activeSceneName(), "Arena");
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_EQ(world.find("Manager"), nullptr);
    EXPECT_NE(world.find("Only"), nullptr);

    world.loadScene("Arena");
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "Arena");
    // Arena at 0 and Second at 1. The Broken scene used further down is not counted, yet it can be
    // asked for by name.
    EXPECT_EQ(world.sceneCountInBuildSettings(), 2);
}

TEST_F(SceneLoaderTest, ObjectsKeptAcrossScenesSurviveALoad)
{
    ASSERT_FALSE(world.loadSceneNow("Arena"));
    GameObject& keeper = world.createObject("Keeper");
    world.keepAcrossScenes(keeper);
    // Held as a Ref so that the test can ask whether the object is still alive; the plain
    // reference could not tell.
    Ref<GameObject> kept = &keeper;
    ASSERT_FALSE(world.loadSceneNow("Second"));
    EXPECT_TRUE(kept);
    EXPECT_EQ(world.find("Keeper"), &keeper);
    // Shows that the load really cleared the old scene, so Keeper's survival is due to
    // keepAcrossScenes.
    EXPECT_EQ(world.find("CrateA"), nullptr);
}

// Leaves a marker behind when it stops, as a dying enemy might leave loot.
class LeavesMarker : public Component {
protected:
    // Adds 64 objects while the world is still taking the old ones down. Any walk over the object
    // list at that moment has to cope with the list growing, and perhaps moving in memory, beneath
    // it.
    void onDisable() override
    {
        for (int i = 0; i < 64; ++i) world().createObject("Marker");
    }
};

TEST_F(SceneLoaderTest, ObjectsMadeWhileASceneUnloadsDoNotUpsetTheLoad)
{
    // The registry outlives this test, so the name stays registered for the tests that run after
    // it.
    ComponentRegistry::instance().add<LeavesMarker>("LeavesMarker");
    ASSERT_FALSE(world.loadSceneNow("Arena"));
    // Put on an object of the outgoing scene so that onDisable fires in the middle of the next
    // load.
    world.find("Player")->addComponent<LeavesMarker>();
    ASSERT_FALSE(world.loadSceneNow("Second"));
    EXPECT_EQ(world.find("Player"), nullptr);
    EXPECT_NE(world.find("Only"), nullptr);
}

// A scene has to be built in full before the current one is given up. Both routes are tried: the
// immediate load, which returns the error, and the deferred one, which has no caller left to
// return it to.
TEST_F(SceneLoaderTest, ABrokenSceneLeavesTheCurrentSceneWhole)
{
    ASSERT_FALSE(world.loadSceneNow("Second"));
    const auto error = world.loadSceneNow("Broken");
    ASSERT_TRUE(error);
    // The message narrows down from file to object, component and field before giving the reason,
    // so an author can find the spot without a debugger.
    EXPECT_NE(error->find("Broken.json: object \"Bad\": component \"Probe\": field \"target\": no object \"Nowhere\""), std::string::npos) << *error;
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_NE(world.find("Only"), nullptr);
    EXPECT_EQ(world.find("Half"), nullptr);
    // The world logs the failure as well as returning it; for a deferred load, the log is where it
    // can be seen.
    EXPECT_TRUE(log.contains("no object \"Nowhere\""));

    world.loadScene("Broken");
    // The deferred load is attempted, and refused, inside this step, which must still leave Second
    // in place.
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "Second");
    EXPECT_NE(world.find("Only"), nullptr);
}

TEST_F(SceneLoaderTest, OperationsAreCalledByNameWithTheirArgument)
{
    ASSERT_FALSE(world.loadSceneNow("Second"));
    GameObject& target = world.createObject("Target");
    auto& probe = target.addComponent<Probe>();
    EXPECT_TRUE(invokeOperation(target, "Hit"));
    EXPECT_TRUE(invokeOperation(target, "Add", 4));
    EXPECT_TRUE(invokeOperation(target, "Say", std::string("hi")));
    // An argument of the wrong type is refused rather than converted, and an unknown name gives
    // the same false.
    EXPECT_FALSE(invokeOperation(target, "Add", std::string("four")));
    EXPECT_FALSE(invokeOperation(target, "Missing"));
    // Comparing the whole list also proves that the two refused calls ran nothing.
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit", "Add 4", "Say hi"}));
}

// Time is counted in scaled seconds. 29 steps of 1/60 make 0.483 s, short of 0.5; 60 steps at
// scale 0 add nothing; two more bring 31/60 = 0.517 s. The 30th step lands on 0.5 itself, where
// rounding could decide either way, so the test takes one more.
TEST_F(SceneLoaderTest, InvokeCallsAnOwnOperationAfterScaledSeconds)
{
    GameObject& target = world.createObject("Target");
    auto& probe = target.addComponent<Probe>();
    probe.invoke("Hit", 0.5f);
    // An unknown operation does not fail at the call. It ends up in the log and must not disturb
    // the pending "Hit".
    probe.invoke("Missing", 0.1f);
    for (int i = 0; i < 29; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(probe.calls.empty());
    world.time().setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    EXPECT_TRUE(probe.calls.empty());
    world.time().setTimeScale(1.0f);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_EQ(probe.calls, std::vector<std::string>{"Hit"});
    EXPECT_TRUE(log.contains("invoke: \"Missing\""));
}

// One malformed scene and what its error has to say.
struct BrokenCase {
    // A short label, printed with each failed check because the suite runs one test body for every
    // case.
    const char* what;
    std::string text;
    std::vector<std::string> expected; // fragments of the one error message
};

// Yields well-formed JSON whatever the depth, so a refusal is about the nesting and not the
// syntax: depth 2 gives "numbers": [[]]. The lists would also be wrong for a list of whole
// numbers, so the depth has to be noticed before the fields are read.
std::string deeplyNested(int depth)
{
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": )" + std::string(std::size_t(depth), '[') +
           std::string(std::size_t(depth), ']') + "}]}]}";
}

// Takes content from the base fixture. Each case gets a fresh library, so nothing cached by one
// can influence another.
class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, IsRefusedWithAMessageNamingTheFileObjectComponentAndField)
{
    const BrokenCase& c = GetParam();
    // The path serves as the name used in messages; the scene itself comes from the text.
    BuiltScene scene = content.buildSceneFromText(c.text, "scenes/Case.json");
    ASSERT_FALSE(scene.ok()) << c.what;
    // An error and roots exclude each other: objects built before the fault was met must not be
    // handed out.
    EXPECT_TRUE(scene.roots.empty()) << c.what;
    // Fragments are looked for one by one, in no fixed order, so the wording between them may
    // change freely.
    for (const auto& fragment : c.expected)
        EXPECT_NE(scene.error.find(fragment), std::string::npos) << c.what << "\n  message: " << scene.error << "\n  missing: " << fragment;
}

// The opening of a scene with one Probe, left unclosed. A case appends its fields and then the
// closing }]}]} for component, list, object, list and scene.
const std::string probeOn = R"({"objects": [{"name": "A", "components": [{"type": "Probe", )";

// Nested objects are named by path, as in "A/B", and list items count from 0, so [1, "two"] fails
// at item 1. 3000000000 is a whole number but exceeds 2147483647, hence its own message. A fault
// is blamed on the file it is written in: a bad override names the scene, a bad template field
// names the template, though with the copy's object name.
INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"not JSON", R"({"objects": [)", {"scenes/Case.json: not valid JSON", "line 1"}},
        BrokenCase{"not an object", "[]", {"scenes/Case.json: a scene file is an object"}},
        BrokenCase{"unknown top-level key", R"({"objectz": []})", {"unknown key \"objectz\""}},
        BrokenCase{"object not an object", R"({"objects": [3]})", {"an object must be an object, got a whole number"}},
        BrokenCase{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"object \"A\": unknown key \"colour\""}},
        BrokenCase{"component without type", R"({"objects": [{"name": "A", "components": [{"count": 1}]}]})", {"object \"A\": a component has no \"type\""}},
        BrokenCase{"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", {"object \"A\": unknown component type \"Nope\""}},
        BrokenCase{"unknown field", probeOn + R"("cont": 1}]}]})", {"object \"A\": component \"Probe\": unknown field \"cont\""}},
        BrokenCase{"enabled not a flag", probeOn + R"("enabled": 1}]}]})", {"object \"A\": component \"Probe\": \"enabled\" must be true or false"}},
        BrokenCase{"text for a number", probeOn + R"("count": "x"}]}]})", {"scenes/Case.json: object \"A\": component \"Probe\": field \"count\": expected a whole number, got text"}},
        BrokenCase{"fraction for a whole number", probeOn + R"("count": 2.5}]}]})", {"field \"count\": expected a whole number"}},
        BrokenCase{"whole number out of range", probeOn + R"("count": 3000000000}]}]})", {"field \"count\": expected a 32-bit whole number"}},
        BrokenCase{"number for a flag", probeOn + R"("flag": 1}]}]})", {"field \"flag\": expected true or false"}},
        BrokenCase{"short vector", probeOn + R"("offset": [1, 2]}]}]})", {"field \"offset\": expected a list of 3 numbers"}},
        BrokenCase{"bad colour", probeOn + R"("tint": "#12"}]}]})", {"field \"tint\": expected a colour"}},
        BrokenCase{"missing reference", probeOn + R"("target": "Ghost"}]}]})", {"field \"target\": no object \"Ghost\" in the scene"}},
        BrokenCase{"reference without the component", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
                   {"field \"peer\": object \"B\" has no Probe"}},
        BrokenCase{"list item of the wrong type", probeOn + R"("numbers": [1, "two"]}]}]})", {"field \"numbers\": item 1: expected a whole number"}},
        BrokenCase{"record with an unknown field", probeOn + R"("entries": [{"nam": "x"}]}]}]})", {"field \"entries\": item 0: unknown field \"nam\""}},
        BrokenCase{"bad field deep in the hierarchy", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "speed": true}]}]}]})",
                   {"object \"A/B\": component \"Probe\": field \"speed\""}},
        BrokenCase{"bad position", R"({"objects": [{"name": "A", "position": [1, "y", 3]}]})", {"object \"A\": \"position\" must be a list of 3 numbers"}},
        BrokenCase{"missing template", R"({"objects": [{"template": "Nope"}]})", {"templates/Nope.json: file not found"}},
        BrokenCase{"template containing itself", R"({"objects": [{"template": "Loop"}]})", {"template \"Loop\" contains itself"}},
        BrokenCase{"template path outside the content", R"({"objects": [{"template": "../../etc/passwd"}]})", {"template name \"../../etc/passwd\" is not a valid content name"}},
        BrokenCase{"broken template behind a field", probeOn + R"("spawn": "BrokenField"}]}]})",
                   {"scenes/Case.json: object \"A\": component \"Probe\": field \"spawn\"", "BrokenField.json: object \"BrokenField\": component \"Probe\": field \"count\""}},
        BrokenCase{"bad override in a renamed template copy",
                   R"({"objects": [{"name": "Shelf", "children": [{"template": "Crate", "name": "Box", "components": [{"type": "Probe", "speed": "fast"}]}]}]})",
                   {"scenes/Case.json: object \"Shelf/Box\": component \"Probe\": field \"speed\": expected a number"}},
        BrokenCase{"bad field written in the template of a copy", R"({"objects": [{"template": "BrokenField", "name": "Copy"}]})",
                   {"templates/BrokenField.json: object \"Copy\": component \"Probe\": field \"count\""}},
        BrokenCase{"bad field written in an included scene", R"({"include": "Broken", "objects": [{"name": "Half", "components": [{"type": "Probe", "count": 2}]}]})",
                   {"scenes/Broken.json: object \"Bad\": component \"Probe\": field \"target\": no object \"Nowhere\" in the scene"}},
        BrokenCase{"missing included scene", R"({"include": "Nope", "objects": []})", {"scenes/Nope.json: file not found", "included from scenes/Case.json"}},
        BrokenCase{"nesting too deep", deeplyNested(200), {"nested more than"}}));

} // namespace
} // namespace cd::test
