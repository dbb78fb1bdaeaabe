/*
 * Walks the menu scenes by tapping their buttons and checks where each tap leads, how many click
 * sounds it plays and what it costs in energy. The launch test follows the service objects across
 * a scene change, by address, to see that the originals survive. The build-list test works
 * differently: it builds scenes without running them and collects the destinations their buttons
 * name. The last test opens every listed menu in a harness of its own, so nothing carried over
 * from an earlier scene can hide a missing object.
 */
#include "MenuScenes.h"

#include "audio/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/packages/Advertising.h"
#include "platform/packages/Localization.h"
#include "platform/ui/Button.h"
#include "shell/GotoSceneButtonController.h"
#include "shell/LaunchController.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

namespace cd::test {
namespace {

// Objects already marked for removal can still be met while walking the world, so they are left
// out; otherwise a duplicate on its way out would count as a second copy.
int objectsNamed(const World& world, std::string_view name)
{
    int count = 0;
    world.forEachObject([&](GameObject& o) {
        if (o.name() == name && !o.isBeingRemoved()) ++count;
    });
    return count;
}

// The addresses taken in the launch scene are compared after the change: equal pointers prove that
// the first objects were kept, where equal names could just as well mean replacements.
TEST_F(MenuScenesTest, TheGameOpensTheLaunchSceneWhichOpensTheMainMenuAfterItsDelayKeepingItsServices)
{
    ASSERT_FALSE(game.scenes->buildList().empty());
    EXPECT_EQ(game.scenes->buildList().front(), "Launch") << "the app opens the first scene of the build list";
    open("Launch");
    const Advertising* ads = Advertising::of(*game.world);
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->isInitialized());
    EXPECT_FALSE(ads->gameId().empty());
    EXPECT_FALSE(ads->testMode());
    const SoundManager* sounds = &game.component<SoundManager>("SoundManager");
    const Localization* localization = Localization::of(*game.world);

    const float delay = game.component<LaunchController>("Launch").LoadTimer;
    // The limit also keeps the `delay - 0.1f` below positive.
    ASSERT_GT(delay, 0.5f) << "the splash stays up long enough to be seen";
    // The two waits straddle the delay: the first ends about a tenth of a second before it, the
    // second about a tenth after.
    game.stepSeconds(delay - 0.1f);
    EXPECT_EQ(scene(), "Launch");
    game.stepSeconds(0.2f);
    ASSERT_EQ(scene(), "MainMenu");
    // One frame in the new scene lets the duplicate services go before they are counted.
    game.step();

    // The main menu brings its own copies so that it opens on its own too; they go.
    for (const char* kept : {"SoundManager", "Localization", "Advertising"}) EXPECT_EQ(objectsNamed(*game.world, kept), 1) << kept;
    EXPECT_EQ(&game.component<SoundManager>("SoundManager"), sounds);
    EXPECT_EQ(Localization::of(*game.world), localization);
    EXPECT_EQ(Advertising::of(*game.world), ads);
    EXPECT_TRUE(sounds->menuMusicPlaying);
    // A count of two here would mean that the main menu started the theme again over the one
    // already playing.
    EXPECT_EQ(game.audio->playingCount("Main_theme"), 1);
}

TEST_F(MenuScenesTest, TheMainMenuTakesATapOnPlayRightAfterItsFirstFrame)
{
    // What the start-up benchmark counts as interactive: the first frame is out.
    ASSERT_EQ(game.load("MainMenu"), "");
    // A single frame, where open() would run two: the tap has to work at the earliest moment.
    game.step();
    press("Canvas/Play");
    EXPECT_EQ(clicks(), 1);
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Levels-Chapter-Main");
}

TEST_F(MenuScenesTest, PlayLeadsThroughTheOverviewIntoTheFirstChapterAndBackButtonsLeadOut)
{
    open("MainMenu");
    // Each row starts in the scene where the row before ended, so the order matters; the ASSERT on
    // `from` stops the walk at the first broken link instead of reporting all later rows.
    const struct {
        const char* button;
        const char* from;
        const char* to;
    } steps[] = {
        {"Canvas/Play", "MainMenu", "Levels-Chapter-Main"},
        {"Canvas/Chapters/Chapter01", "Levels-Chapter-Main", "Levels-Chapter-01"},
        {"Canvas/ListView", "Levels-Chapter-01", "Levels-Chapter-01-List"},
        {"Canvas/MapView", "Levels-Chapter-01-List", "Levels-Chapter-01"},
        {"Canvas/TopBar/Back", "Levels-Chapter-01", "Levels-Chapter-Main"},
        {"Canvas/TopBar/Back", "Levels-Chapter-Main", "MainMenu"},
    };
    int expectedClicks = 0;
    for (const auto& s : steps) {
        ASSERT_EQ(scene(), s.from);
        press(s.button);
        EXPECT_EQ(clicks(), ++expectedClicks) << s.button << " in " << s.from;
        EXPECT_TRUE(game.component<Animator>("CameraRig/Dolly").isInState("Leaving")) << s.button << " in " << s.from;
        // The change is bracketed in time: after 0.3 seconds the old scene must still be there,
        // after 0.5 the new one.
        game.stepSeconds(0.3f);
        EXPECT_EQ(scene(), s.from) << "the transition runs before " << s.to << " loads";
        game.stepSeconds(0.2f);
        EXPECT_EQ(scene(), s.to) << s.button << " in " << s.from;
        game.step();
    }
    EXPECT_EQ(energy(), 5) << "moving between menus is free";
    // The last row enters the main menu a second time, so a theme restarted on entry would count
    // two plays.
    EXPECT_EQ(game.audio->playCount("Main_theme"), 1) << "back in the main menu the theme plays on";
}

TEST_F(MenuScenesTest, EveryUnlockedChapterCardOpensItsOwnMap)
{
    // Progress is written before the overview opens. won(100) gives levels 1 to 100 three stars,
    // and the chapter flags are separate saved values that it does not set.
    won(100);
    game.write("Chapter01Completed", 1);
    game.write("Chapter02Completed", 1);
    game.write("Chapter03Completed", 1);
    game.write("Chapter04Completed", 1);
    for (int chapter = 2; chapter <= 4; ++chapter) {
        const std::string card = "Canvas/Chapters/Chapter0" + std::to_string(chapter);
        // Loaded again for every card, because the previous press has left the overview.
        open("Levels-Chapter-Main");
        EXPECT_FALSE(game.shown(card + "/Lock")) << card;
        press(card);
        game.stepSeconds(0.5f);
        EXPECT_EQ(scene(), "Levels-Chapter-0" + std::to_string(chapter)) << card;
    }
    EXPECT_EQ(energy(), 5) << "opening a map is free";
}

// Every scene change a menu button asks for, with the scene it names.
struct SceneChange {
    std::string where;
    std::string scene;
};

// Walks the object and its children depth first, extending the path with each name, as in
// "Canvas/Play". Destinations come from two places: click bindings for ChangeScene and the
// GotoSceneButtonController component. A binding whose argument is not a string is passed over,
// since get_if gives null for it.
void collectSceneChanges(const GameObject& object, const std::string& path, std::vector<SceneChange>& out)
{
    for (const Button* button : object.getComponents<Button>())
        for (const OperationBinding& binding : button->onClick)
            if (const auto* name = std::get_if<std::string>(&binding.argument); name && binding.operation == "ChangeScene")
                out.push_back({path, *name});
    if (const auto* go = object.getComponent<GotoSceneButtonController>()) out.push_back({path, go->GotoSceneName});
    for (std::size_t i = 0; i < object.childCount(); ++i) collectSceneChanges(object.child(i), path + "/" + object.child(i).name(), out);
}

TEST_F(MenuScenesTest, EverySceneAMenuButtonNamesIsInTheBuildList)
{
    const std::vector<std::string>& buildList = game.scenes->buildList();
    for (const char* menu : {"Launch", "MainMenu", "Levels-Chapter-Main", "Levels-Chapter-01", "Levels-Chapter-01-List"}) {
        BuiltScene built = game.content.buildScene(menu);
        ASSERT_TRUE(built.ok()) << built.error;
        std::vector<SceneChange> changes;
        for (const auto& root : built.roots) collectSceneChanges(*root, root->name(), changes);
        // EXPECT instead of ASSERT, so one run lists all the wrong destinations of a menu.
        for (const SceneChange& change : changes)
            EXPECT_NE(std::find(buildList.begin(), buildList.end(), change.scene), buildList.end())
                << menu << ": " << change.where << " leads to \"" << change.scene << "\", which the game does not have";
    }
}

TEST_F(MenuScenesTest, EachMenuSceneOpensOnItsOwnWithNothingMissing)
{
    for (const char* menu : {"Launch", "MainMenu", "Levels-Chapter-Main", "Levels-Chapter-01", "Levels-Chapter-01-List"}) {
        GameHarness fresh;
        ASSERT_EQ(fresh.load(menu), "") << menu;
        fresh.step(3);
        // A copy of the log, so filtering the expected reports leaves the harness's own lines
        // alone. Whatever remains fails the test, including harmless new messages.
        std::vector<std::string> lines = fresh.log.lines();
        // The services' reports of their start, which the launch scene's objects log.
        std::erase_if(lines, [](const std::string& line) {
            return line.starts_with("Advertising: initialised") || line == "Authentication successful" || line.starts_with("Username: ") ||
                   line == "Received 0 scores";
        });
        EXPECT_THAT(lines, ::testing::IsEmpty()) << menu;
    }
}

} // namespace
} // namespace cd::test
