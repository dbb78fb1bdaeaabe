/*
 * Checks the marker components that carry an object from scene to scene. The first marked object
 * claims its marker class's slot in the world and survives loads, and a later copy finds the slot
 * taken and removes itself. The tests load scenes that bring such copies, run a frame, then count
 * the roots by name and compare addresses to see who stayed. The slot is separate for each marker
 * class and each world, and is free again after a restart or once its holder is destroyed.
 */
#include "shell/DontDestroy.h"
#include "shell/DontDestroyAds.h"
#include "shell/DontDestroyLocalization.h"

#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// Scenes that each bring a "Keeper" with the marker, and a plain object of their own.
void addScenes(GameHarness& game, const std::string& marker)
{
    for (const char* scene : {"MainMenu", "Shop"})
        game.addScene(scene, R"({"objects": [{"name": "Keeper", "components": [{"type": ")" + marker + R"("}, {"type": "Text", "text": "fresh"}]},
            {"name": "Own"}]})");
}

// Counts instead of looking up by name, since a lookup would not reveal a second object of the
// same name.
int countRoots(const GameHarness& game, std::string_view name)
{
    int n = 0;
    for (std::size_t i = 0; i < game.world->rootCount(); ++i)
        if (game.world->root(i).name() == name) ++n;
    return n;
}

class PersistentMarkerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PersistentMarkerTest, TheFirstObjectSurvivesSceneLoadsAndALaterCopyRemovesItself)
{
    GameHarness game;
    addScenes(game, GetParam());
    ASSERT_EQ(game.load("MainMenu"), "");
    game.step();
    // Address and text are both remembered: a replacement built from the scene would read "fresh"
    // and not "kept".
    GameObject* first = &game.object("Keeper");
    game.component<Text>("Keeper").text = "kept";

    for (const char* next : {"Shop", "MainMenu", "Shop"}) {
        ASSERT_EQ(game.load(next), "");
        game.step();
        EXPECT_EQ(countRoots(game, "Keeper"), 1) << next;
        // The unmarked object is the control: one left over from the previous scene would make
        // this 2.
        EXPECT_EQ(countRoots(game, "Own"), 1) << next;
        EXPECT_EQ(&game.object("Keeper"), first) << next;
        EXPECT_EQ(game.component<Text>("Keeper").text, "kept") << next;
    }
}

INSTANTIATE_TEST_SUITE_P(Markers, PersistentMarkerTest, ::testing::Values("DontDestroy", "DontDestroyAds", "DontDestroyLocalization"));

TEST(PersistentMarker, EachMarkerClassKeepsAnObjectOfItsOwn)
{
    GameHarness game;
    game.addScene("MainMenu", R"({"objects": [{"name": "SoundManager", "components": [{"type": "DontDestroy"}]},
        {"name": "Ads", "components": [{"type": "DontDestroyAds"}]},
        {"name": "Localization", "components": [{"type": "DontDestroyLocalization"}]}]})");
    game.addScene("Empty", R"({"objects": []})");
    ASSERT_EQ(game.load("MainMenu"), "");
    ASSERT_EQ(game.load("Empty"), "");
    game.step();
    // The empty scene adds nothing, so these three are the survivors. With a slot shared between
    // the classes, only one would have stayed.
    EXPECT_EQ(game.world->rootCount(), 3u);
    EXPECT_EQ(DontDestroyAds::instance(*game.world), game.object("Ads").getComponent<DontDestroyAds>());
}

TEST(PersistentMarker, TheSlotBelongsToOneRunOfTheWorld)
{
    // Two games at once, and a game after another: each keeps its own first object.
    GameHarness a, b;
    for (GameHarness* game : {&a, &b}) {
        addScenes(*game, "DontDestroy");
        ASSERT_EQ(game->load("MainMenu"), "");
        game->step();
        EXPECT_EQ(countRoots(*game, "Keeper"), 1);
    }
    EXPECT_NE(DontDestroy::instance(*a.world), DontDestroy::instance(*b.world));
    a.restartGame();
    // The restarted world begins with an empty slot. Had the old claim lasted, the Keeper loaded
    // next would have removed itself.
    EXPECT_EQ(DontDestroy::instance(*a.world), nullptr);
    ASSERT_EQ(a.load("MainMenu"), "");
    a.step();
    EXPECT_EQ(countRoots(a, "Keeper"), 1);
}

TEST(PersistentMarker, AKeptObjectRemovedAnywayLeavesTheSlotToTheNextOne)
{
    GameHarness game;
    addScenes(game, "DontDestroy");
    ASSERT_EQ(game.load("MainMenu"), "");
    game.step();
    game.world->destroy(game.object("Keeper"));
    // Lets the removal take effect before the next scene brings its own Keeper, which must then
    // find the slot free.
    game.step();
    ASSERT_EQ(game.load("Shop"), "");
    game.step();
    EXPECT_EQ(countRoots(game, "Keeper"), 1);
    EXPECT_EQ(DontDestroy::instance(*game.world), game.object("Keeper").getComponent<DontDestroy>());
}

} // namespace
} // namespace cd::test
