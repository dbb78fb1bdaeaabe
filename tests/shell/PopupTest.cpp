/*
 * Checks how opening and closing interface panels through a popup controller acts on the rest of
 * the game. The scene is built from JSON text, loaded into the harness and stepped one frame; the
 * tests then call the controller directly and look at panel visibility, the level manager's hold
 * flag, the coin text, the number of button sounds and the log. A level and a menu differ in one
 * manager object and in the controller's mainMenu field.
 */
#include "shell/Popup.h"

#include "audio/SoundManagerScene.h"
#include "core/GameManager.h"
#include "core/LevelInPlayScene.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// Two panels and a popup controller, in a level (with its level manager) or in a menu
// (with the coin display on "GameManager").
std::string popupScene(bool mainMenu)
{
    // Either text is spliced into the objects array between commas supplied below, so it must be
    // one or more complete JSON objects with no comma at either end.
    const std::string manager = mainMenu ? R"({"name": "GameManager", "components": [{"type": "CoinController", "coinText": "Canvas/Coins"}]})"
                                         : levelInPlayObjects;
    // Both panels start inactive, so a panel that is later shown was switched on by the
    // controller.
    return R"({"objects": [)" + soundManagerObject() + "," + manager + R"(,
        {"name": "Popups", "components": [{"type": "Popup", "mainMenu": )" + (mainMenu ? "true" : "false") + R"(}]},
        {"name": "Canvas", "children": [{"name": "Coins", "components": [{"type": "Text"}]},
            {"name": "Shop", "active": false}, {"name": "Settings", "active": false}]}]})";
}

class PopupTest : public ::testing::Test {
protected:
    void open(bool mainMenu)
    {
        game.addScene("Scene", popupScene(mainMenu));
        ASSERT_EQ(game.load("Scene"), "");
        game.step();
    }
    Popup& popup() { return game.component<Popup>("Popups"); }

    GameHarness game;
};

TEST_F(PopupTest, InALevelAnOpenPanelHoldsTheGameAndClosingReleasesIt)
{
    open(false);
    GameManager& level = game.component<GameManager>("GameManager");
    // If the hold were already set here, the check after opening would pass without the popup
    // doing anything.
    ASSERT_FALSE(level.gameOnHold);

    popup().OpenPopup(&game.object("Canvas/Shop"));
    EXPECT_TRUE(game.shown("Canvas/Shop"));
    EXPECT_TRUE(level.gameOnHold);
    EXPECT_EQ(game.audio->playCount("Button"), 1);

    popup().ClosePopup(&game.object("Canvas/Shop"));
    EXPECT_FALSE(game.shown("Canvas/Shop"));
    EXPECT_FALSE(level.gameOnHold);
    // The count runs on from the opening: one sound for that and one for the close.
    EXPECT_EQ(game.audio->playCount("Button"), 2);
}

TEST_F(PopupTest, ClosingOneOfTwoOpenPanelsReleasesTheHold)
{
    open(false);
    GameManager& level = game.component<GameManager>("GameManager");
    popup().OpenPopup(&game.object("Canvas/Shop"));
    popup().OpenPopup(&game.object("Canvas/Settings"));
    popup().ClosePopup(&game.object("Canvas/Settings"));
    EXPECT_TRUE(game.shown("Canvas/Shop"));
    // The hold is a plain flag, not a count of open panels: closing Settings clears it while Shop
    // is still on screen.
    EXPECT_FALSE(level.gameOnHold);
}

TEST_F(PopupTest, InAMenuClosingAPanelRefreshesTheCoinDisplay)
{
    // Stored before the scene loads, so the first frame already shows 10.
    game.write("Coins", 10);
    open(true);
    EXPECT_EQ(game.component<Text>("Canvas/Coins").text, "10");
    popup().OpenPopup(&game.object("Canvas/Shop"));
    // This changes only the store. No frame is stepped before the text is read again, so the move
    // from 10 to 35 has to come from the ClosePopup call itself.
    game.write("Coins", 35); // bought something in the shop
    popup().ClosePopup(&game.object("Canvas/Shop"));
    EXPECT_EQ(game.component<Text>("Canvas/Coins").text, "35");
    EXPECT_FALSE(game.shown("Canvas/Shop"));
    EXPECT_EQ(game.audio->playCount("Button"), 2);
    EXPECT_FALSE(game.log.contains("GameManager")); // a menu has no level manager to miss
}

TEST(Popup, APopupWithoutTheSoundManagerIsLoggedAndStillWorksTheHold)
{
    GameHarness game;
    game.addScene("Level001", std::string(R"({"objects": [)") + levelInPlayObjects + R"(,
        {"name": "Popups", "components": [{"type": "Popup"}]}, {"name": "Shop", "active": false}]})");
    ASSERT_EQ(game.load("Level001"), "");
    game.step();
    // The JSON leaves mainMenu out, and the hold below still works, so a popup behaves as a level
    // popup by default.
    Popup& popup = game.component<Popup>("Popups");
    popup.OpenPopup(&game.object("Shop"));
    EXPECT_TRUE(game.component<GameManager>("GameManager").gameOnHold);
    popup.ClosePopup(&game.object("Shop"));
    EXPECT_FALSE(game.component<GameManager>("GameManager").gameOnHold);
    EXPECT_TRUE(game.log.contains("Popup on \"Popups\": no active object \"SoundManager\" in the scene"));
}

} // namespace
} // namespace cd::test
