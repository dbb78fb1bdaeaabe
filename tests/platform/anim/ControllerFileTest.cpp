/*
 * Checks how controller JSON is turned into controllers, how it is refused, and how the events in
 * its clips are matched against components. Broken texts go straight to the library, while the
 * file tests write into a temporary folder and load by name, directly or through a scene. The last
 * tests gather event names and validate them against the operations of the objects that carry the
 * animators. The controller library is one shared instance, so a test that changes its folder has
 * to put the old one back before the next test runs. Error texts are compared in full, which makes
 * their wording part of the contract.
 */
#include "AnimFixture.h"

#include "platform/anim/AnimationValidation.h"
#include "platform/scene/ContentLibrary.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace cd::animtest {
namespace {

// Broken files ----------------------------------------------------------------------

struct BrokenCase {
    // Used as the test's name suffix, so letters, digits and underscores only, and no duplicates.
    const char* name;
    // Each text holds a single mistake, so the expected message does not depend on the order in
    // which the loader checks things.
    const char* json;
    const char* message; // the expected tail after "Broken.json: "
};

// Needs no world or folder, because the controller text is passed in directly.
class BrokenController : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenController, FailsWithAMessageNamingTheFileThePlaceAndTheField)
{
    std::string error;
    // The third argument is the source name that opens the error message; no such file has to
    // exist.
    auto made = AnimatorControllerLibrary::instance().addFromText("Broken", GetParam().json, "Broken.json", error);
    EXPECT_FALSE(made);
    EXPECT_EQ(error, std::string("Broken.json: ") + GetParam().message);
}

// Messages lead from the outer list to the field, with an index and, where there is one, a name.
// Cases avoid a second mistake: TransitionToNowhere has an exit time so that only its target is
// wrong, and the track cases put a key at 1 s so that the clip has a length. NotJson contains the
// JSON parser's own wording and may change with that library; its column 13 is the closing brace
// right after the bracket in column 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenController,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"states\": [}", "not valid JSON: parse error at line 1, column 13: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        BrokenCase{"NoStates", "{}", "field \"states\" is missing (a controller needs at least one state)"},
        BrokenCase{"UnknownTopField", R"({"states": [{"name": "A"}], "stats": 1})",
                   "unknown field \"stats\" (expected \"parameters\", \"start\", \"states\", \"transitions\", \"clips\")"},
        BrokenCase{"StateFieldTypo", R"({"states": [{"name": "A", "lop": true}]})",
                   "states[0] \"A\": unknown field \"lop\" (expected \"name\", \"clip\", \"speed\", \"loop\")"},
        BrokenCase{"StateWithUnknownClip", R"({"states": [{"name": "A", "clip": "Thorw"}]})", "states[0] \"A\": field \"clip\": no clip \"Thorw\" in \"clips\""},
        BrokenCase{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1] \"A\": a second state of that name"},
        BrokenCase{"UnknownStart", R"({"start": "B", "states": [{"name": "A"}]})", "field \"start\": no state \"B\""},
        BrokenCase{"ParameterType", R"({"parameters": [{"name": "P", "type": "bool"}], "states": [{"name": "A"}]})",
                   "parameters[0] \"P\": field \"type\": expected \"float\", \"flag\" or \"trigger\", got \"bool\""},
        BrokenCase{"TriggerWithDefault", R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], "states": [{"name": "A"}]})",
                   "parameters[0] \"T\": field \"default\": a trigger starts unset and takes no default"},
        BrokenCase{"TransitionToNowhere", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}]})",
                   "transitions[0] (A -> Nowhere): field \"to\": no state \"Nowhere\""},
        BrokenCase{"TransitionWithNothingToWaitFor", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                   "transitions[0] (A -> B): a transition needs \"conditions\", an \"exitTime\", or both"},
        BrokenCase{"ConditionOnUnknownParameter",
                   R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]})",
                   "transitions[0] (A -> B): conditions[0]: field \"parameter\": no parameter \"Go\""},
        BrokenCase{"FlagConditionWithoutIs",
                   R"({"parameters": [{"name": "F", "type": "flag"}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "F"}]}]})",
                   "transitions[0] (A -> B): conditions[0]: parameter \"F\" is a flag: give \"is\": true or false"},
        BrokenCase{"FloatConditionWithBothTests",
                   R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "S", "greater": 1, "less": 2}]}]})",
                   "transitions[0] (A -> B): conditions[0]: parameter \"S\" is a float: give one of \"greater\" and \"less\""},
        BrokenCase{"KeyValueOfTwoNumbers",
                   R"({"states": [{"name": "A"}], "clips": {"C": {"tracks": [{"path": "", "property": "position", "keys": [{"time": 1, "value": [1, 2]}]}]}}})",
                   "clips \"C\": tracks[0]: keys[0]: field \"value\": expected a list of 3 numbers"},
        BrokenCase{"KeysOutOfOrder",
                   R"({"states": [{"name": "A"}], "clips": {"C": {"tracks": [{"path": "", "property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}]}}})",
                   "clips \"C\": tracks[0]: keys[1]: field \"time\": keys must be in time order (0.5 s comes after 1 s)"},
        BrokenCase{"UnknownProperty",
                   R"({"states": [{"name": "A"}], "clips": {"C": {"tracks": [{"path": "", "property": "colour", "keys": [{"time": 1, "value": [1, 1, 1]}]}]}}})",
                   "clips \"C\": tracks[0]: field \"property\": expected \"position\", \"rotation\" or \"scale\", got \"colour\""},
        BrokenCase{"EventPastTheEnd", R"({"states": [{"name": "A"}], "clips": {"C": {"length": 1, "events": [{"time": 1.5, "function": "Hit"}]}}})",
                   "clips \"C\": event \"Hit\" at 1.5 s lies past the clip's length of 1 s"},
        BrokenCase{"EventWithTwoArguments", R"({"states": [{"name": "A"}], "clips": {"C": {"length": 1, "events": [{"time": 0, "function": "F", "int": 1, "text": "a"}]}}})",
                   "clips \"C\": events[0]: an event passes at most one of \"int\", \"float\" and \"text\""},
        BrokenCase{"EventIntThatIsNotWhole", R"({"states": [{"name": "A"}], "clips": {"C": {"length": 1, "events": [{"time": 0, "function": "F", "int": 1.5}]}}})",
                   "clips \"C\": events[0]: field \"int\": expected a whole number, got a number"},
        BrokenCase{"ClipWithoutLength", R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {}}})",
                   "clips \"C\": the clip has no length: give \"length\", or a key or event after time 0"}),
    [](const auto& test) { return std::string(test.param.name); });

// Points the shared library at a private, empty folder for one test. Setup and cleanup sit in the
// constructor and destructor, so the folder is restored even when an assertion ends the test
// early.
class ControllerFiles : public AnimTest {
protected:
    ControllerFiles()
    {
        // The process id keeps parallel test runs apart, and the test name keeps apart the tests
        // within one process.
        folder = std::filesystem::temp_directory_path() / ("copperdrake-anim-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // Has to be read before setFolder replaces it, or the destructor would restore the
        // temporary folder.
        previous = AnimatorControllerLibrary::instance().folder();
        AnimatorControllerLibrary::instance().setFolder(folder);
    }
    ~ControllerFiles() override
    {
        // The library is turned away from the folder before the folder is deleted.
        // EveryControllerOfTheGameContentLoads relies on this, as it asserts the built-in folder.
        AnimatorControllerLibrary::instance().setFolder(previous);
        // With an error code, remove_all reports a failed deletion here instead of throwing, and
        // an exception leaving a destructor would end the whole test run.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following find. The name goes without its extension, just as find takes it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder / (name + ".json")) << text; }

    std::filesystem::path folder, previous;
};

TEST_F(ControllerFiles, AFileIsReadOnceAndABrokenOneNamesItsPath)
{
    write("Good", R"({"states": [{"name": "Idle"}]})");
    write("Bad", R"({"states": [{"name": "Idle", "speed": "fast"}]})");
    std::string error;
    auto first = AnimatorControllerLibrary::instance().find("Good", error);
    ASSERT_TRUE(first) << error;
    // Compares identity: a second reading of the file would produce a different controller object.
    EXPECT_EQ(AnimatorControllerLibrary::instance().find("Good", error), first);
    EXPECT_FALSE(AnimatorControllerLibrary::instance().find("Bad", error));
    // For a file, the message opens with its full path, where addFromText used the source name it
    // was given.
    EXPECT_EQ(error, (folder / "Bad.json").string() + ": states[0] \"Idle\": field \"speed\": expected a number, got text");
    // A missing file gets a different form of message: there is no file to blame, so it names the
    // controller asked for and the path that was tried.
    EXPECT_FALSE(AnimatorControllerLibrary::instance().find("Absent", error));
    EXPECT_EQ(error, "unknown animation controller \"Absent\" (no file " + (folder / "Absent.json").string() + ")");
    // The names come from the files present, sorted, and not from what has loaded: "Bad" is listed
    // although it failed, and "Absent" was not added by the failed lookup.
    EXPECT_EQ(AnimatorControllerLibrary::instance().names(), (std::vector<std::string>{"Bad", "Good"}));
}

// The scene loader puts object, component and field in front of the library's own message, so the
// tail is the same text that find gives for an absent file.
TEST_F(ControllerFiles, ASceneNamingAMissingControllerFailsToLoadAtTheField)
{
    write("Player", R"({"states": [{"name": "Idle"}]})");
    // This root serves the scene content only; the controller "Player" is found in the temporary
    // folder that the fixture gave the library.
    ContentLibrary content(COPPERDRAKE_TEST_FIXTURES "/content");
    const auto good = content.buildSceneFromText(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "controller": "Player"}]}]})", "Good.json");
    ASSERT_TRUE(good.ok()) << good.error;
    // Asserted because the next line indexes the first root.
    ASSERT_EQ(good.roots.size(), 1u);
    EXPECT_EQ(good.roots[0]->getComponent<Animator>()->controller()->name(), "Player");

    const auto bad = content.buildSceneFromText(R"({"objects": [{"name": "Hero", "components": [{"type": "Animator", "controller": "Playr"}]}]})", "Bad.json");
    EXPECT_EQ(bad.error, "Bad.json: object \"Hero\": component \"Animator\": field \"controller\": unknown animation controller \"Playr\" (no file " +
                              (folder / "Playr.json").string() + ")");
}

// Uses the plain fixture on purpose, since ControllerFiles would point the library at its
// temporary folder.
TEST_F(AnimTest, EveryControllerOfTheGameContentLoads)
{
    auto& library = AnimatorControllerLibrary::instance();
    // Guards the loop: with another folder, names could be empty and the test would pass without
    // loading anything.
    ASSERT_EQ(library.folder(), ContentLibrary::builtInRoot() / "animations");
    for (const std::string& name : library.names()) {
        std::string error;
        EXPECT_TRUE(library.find(name, error)) << error;
    }
}

// Event validation -------------------------------------------------------------------

// Declares two of the player's event functions, one of them with an argument.
class PlayerProbe : public Component {
public:
    void ThrowWeapon() {}
    // Takes a whole number, while the "PlaySound" event in the controller below passes text; this
    // is the mismatch that validation has to report.
    void PlaySound(int) {}
    // The member pointers carry the parameter types, so changing a signature above changes what
    // validation accepts.
    static void describe(ClassBuilder<PlayerProbe>& c) { c.operation("ThrowWeapon", &PlayerProbe::ThrowWeapon).operation("PlaySound", &PlayerProbe::PlaySound); }
};

// Mixes events that fit with events that do not. ThrowWeapon at 0.4 s matches, PlaySound has the
// wrong argument type, the two melee functions exist nowhere, MeleeAttackOn occurs twice, and the
// second ThrowWeapon passes a float to an operation without parameters.
const char* const playerEvents = R"({
  "states": [{"name": "Throw", "clip": "Throw"}, {"name": "Melee", "clip": "Melee"}],
  "clips": {
    "Throw": {"length": 1, "events": [{"time": 0.4, "function": "ThrowWeapon"}, {"time": 0.5, "function": "PlaySound", "text": "Hammer"}]},
    "Melee": {"length": 1, "events": [{"time": 0.2, "function": "MeleeAttackOn"}, {"time": 0.6, "function": "MeleeAttackOff"},
                                      {"time": 0.8, "function": "MeleeAttackOn"}, {"time": 0.9, "function": "ThrowWeapon", "float": 1}]}
  }
})";

// Six events shrink to four names. The order is alphabetical and not by time: MeleeAttackOff comes
// first although it fires after MeleeAttackOn.
TEST_F(AnimTest, EventFunctionsListsEachFunctionOnceInOrder)
{
    EXPECT_EQ(controller("PlayerEvents", playerEvents)->eventFunctions(),
              (std::vector<std::string>{"MeleeAttackOff", "MeleeAttackOn", "PlaySound", "ThrowWeapon"}));
}

TEST_F(AnimTest, ValidationReportsEveryEventNoComponentOnTheObjectTakes)
{
    // The registry is shared by the whole process, so the class goes in under a name that other
    // tests are unlikely to use.
    ComponentRegistry::instance().add<PlayerProbe>("AnimTestPlayerProbe");
    auto events = controller("PlayerEvents", playerEvents);
    // The tree is built by hand without a world; the root lives on the stack and owns its children
    // through the unique pointers moved into it.
    GameObject root("Level");
    auto player = std::make_unique<GameObject>("Player");
    player->addComponent<PlayerProbe>();
    player->addComponent<Animator>().setController(events);
    auto enemy = std::make_unique<GameObject>("Enemy");
    enemy->addComponent<Animator>().setController(controller("Enemy", R"({"states": [{"name": "A", "clip": "Attack"}],
        "clips": {"Attack": {"length": 1, "events": [{"time": 0.5, "function": "KillPlayer"}]}}})"));
    auto quiet = std::make_unique<GameObject>("Quiet");
    quiet->addComponent<Animator>(); // no controller: nothing to check
    // The enemy has to be attached before the next line moves the player away, because the local
    // player pointer is null from then on.
    player->addLooseChild(std::move(enemy));
    root.addLooseChild(std::move(player));
    root.addLooseChild(std::move(quiet));

    const auto problems = validateAnimationEvents(root);
    // Seven events give four problems, with a parent reported before its child and Throw before
    // Melee. MeleeAttackOn appears only for 0.2 s, since its repeat at 0.8 s in the same clip adds
    // no line. ThrowWeapon at 0.9 s is accepted as well: an argument that the operation does not
    // take is no problem.
    const std::vector<std::string> expected{
        "\"Level/Player\": controller \"PlayerEvents\" (PlayerEvents.json), clip \"Throw\", event \"PlaySound\" at 0.5 s: the operation \"PlaySound\" on this "
        "object takes a whole number, but the event passes text",
        "\"Level/Player\": controller \"PlayerEvents\" (PlayerEvents.json), clip \"Melee\", event \"MeleeAttackOn\" at 0.2 s: no component on this object has "
        "an operation \"MeleeAttackOn\"",
        "\"Level/Player\": controller \"PlayerEvents\" (PlayerEvents.json), clip \"Melee\", event \"MeleeAttackOff\" at 0.6 s: no component on this object has "
        "an operation \"MeleeAttackOff\"",
        "\"Level/Player/Enemy\": controller \"Enemy\" (Enemy.json), clip \"Attack\", event \"KillPlayer\" at 0.5 s: no component on this object has an "
        "operation \"KillPlayer\"",
    };
    EXPECT_EQ(problems, expected);
}

} // namespace
} // namespace cd::animtest
