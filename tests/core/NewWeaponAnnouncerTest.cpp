/*
 * Checks that a new weapon's panel is shown, and holds the level, only until its key is in the
 * store. Each scene has two panels with a key of their own; on start a panel either marks its key
 * and holds the game, or is removed because the key was already set. Closing goes from the button
 * through the popup object, which hides the panel and lets the level run.
 */
#include "core/NewWeaponAnnouncer.h"

#include "audio/SoundManagerScene.h"
#include "core/GameManager.h"
#include "core/LevelInPlayScene.h"
#include "platform/ui/Button.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// A level that announces the hammer and the frost axe, each panel closed by its button
// through the level's popup controller.
std::string announcingLevel()
{
    // The button hands its own panel's path to ClosePopup, so one popup object can serve both
    // panels.
    auto panel = [](const std::string& name, const std::string& key) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "NewWeaponAnnouncer", "PlayerPrefString": ")" + key +
               R"("}], "children": [{"name": "Close", "components": [{"type": "Button", "onClick": [
                   {"target": "Popups", "operation": "ClosePopup", "argument": "Canvas/)" +
               name + R"("}]}]}]})";
    };
    return R"({"objects": [)" + soundManagerObject() + "," + levelInPlayObjects + R"(,
        {"name": "Popups", "components": [{"type": "Popup"}]},
        {"name": "Canvas", "children": [)" +
           panel("HammerNews", "NewWeaponHammer") + "," + panel("FrostAxeNews", "NewWeaponFrostAxe") + "]}]}";
}

// Tells a removed object from a hidden one: a lookup that throws runtime_error means it is gone,
// while other exceptions still reach the test.
bool present(const GameHarness& game, const std::string& path)
{
    try {
        game.object(path);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(NewWeaponAnnouncer, TheFirstVisitMarksTheKeyAndHoldsTheLevelUntilThePanelCloses)
{
    GameHarness game;
    game.write("NewWeaponFrostAxe", 1); // announced in an earlier level
    game.addScene("Level007", announcingLevel());
    ASSERT_EQ(game.load("Level007"), "");
    game.step();
    GameManager& level = game.component<GameManager>("GameManager");

    EXPECT_EQ(game.read("NewWeaponHammer"), 1);
    EXPECT_TRUE(game.shown("Canvas/HammerNews"));
    EXPECT_FALSE(present(game, "Canvas/FrostAxeNews"));
    // The frost axe panel is already removed, so the hold comes from the hammer panel alone and
    // must end when that one closes.
    EXPECT_TRUE(level.gameOnHold);

    game.component<Button>("Canvas/HammerNews/Close").click();
    EXPECT_FALSE(game.shown("Canvas/HammerNews"));
    EXPECT_FALSE(level.gameOnHold);
}

TEST(NewWeaponAnnouncer, ASecondVisitRemovesThePanelAtOnceAndDoesNotHold)
{
    GameHarness game;
    game.addScene("Level007", announcingLevel());
    ASSERT_EQ(game.load("Level007"), "");
    game.step();
    game.restartGame(); // the announcement survives the game being closed
    ASSERT_EQ(game.load("Level007"), "");
    game.step();

    EXPECT_FALSE(present(game, "Canvas/HammerNews"));
    EXPECT_FALSE(present(game, "Canvas/FrostAxeNews"));
    EXPECT_FALSE(game.component<GameManager>("GameManager").gameOnHold);
}

} // namespace
} // namespace cd::test
