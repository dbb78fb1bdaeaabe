#include "app/AutoPlayer.h"
#include "app/Autoplay.h"
#include "core/GameManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

TEST(Autoplay, ReadsALevelOrARangeAndRefusesAnythingElse)
{
    struct Case {
        const char* text;
        bool ok;
        int first, last;
    };
    for (const Case& c : {Case{"7", true, 7, 7}, Case{"1-25", true, 1, 25}, Case{"3-3", true, 3, 3}, Case{"25-1", false, 0, 0},
                          Case{"0", false, 0, 0}, Case{"1-", false, 0, 0}, Case{"a-b", false, 0, 0}, Case{"1-25x", false, 0, 0},
                          Case{"", false, 0, 0}}) {
        int first = 0, last = 0;
        EXPECT_EQ(parseLevelRange(c.text, first, last), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::pair(first, last), std::pair(c.first, c.last)) << c.text;
        }
    }
}

// The bot plays through the same input a finger uses: it has to start the level from
// the dialog, aim with drags on the touchpad and lift, and nothing else moves the game.
TEST(Autoplay, TheBotWinsALevelThroughTheTouchInputAlone)
{
    GameHarness game;
    game.addScene("Level042", R"({"include": "LevelBase", "objects": [
        {"name": "Ground", "tag": "Ground", "position": [0, 0, 8],
         "components": [{"type": "BoxCollider", "size": [30, 0.2, 30], "center": [0, -0.1, 0]}]},
        {"template": "Goblin", "name": "Near", "position": [-2, 0, 7], "rotation": [0, 180, 0]},
        {"template": "Goblin", "name": "Far", "position": [3, 0, 13], "rotation": [0, 180, 0]},
        {"name": "GameManager", "components": [{"type": "GameManager", "twoStars": 1, "threeStars": 3},
                                                {"type": "PlayerWeapons", "axe": 4}]}]})");
    ASSERT_EQ(game.load("Level042"), "");
    AutoPlayer bot(*game.world, *game.input, *game.ui);
    for (int frame = 0; frame < 60 * 30 && !bot.outcome().finished; ++frame) {
        bot.beforeFrame();
        game.step();
    }
    EXPECT_TRUE(bot.outcome().won);
    EXPECT_EQ(game.component<GameManager>("GameManager").numberOfEnemies, 0);
    EXPECT_EQ(game.read("Level42"), bot.outcome().stars);
    EXPECT_GE(bot.outcome().weaponsLeft, 1);
}

} // namespace
} // namespace cd::test
