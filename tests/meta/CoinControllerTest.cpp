/*
 * Checks the label that shows the coin balance against what the store holds. A small shop scene is
 * loaded with a chosen balance, stepped, and its label read back. The label is filled at start and
 * again on an explicit UpdateCoinText call, not by watching the store.
 */
#include "meta/CoinController.h"

#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <optional>

namespace cd::test {
namespace {

// The label is authored as "-", so a "0" on screen proves the component wrote it.
const char* const shopScene = R"({"objects": [
    {"name": "GameManager", "components": [{"type": "CoinController", "coinText": "Coins"}]},
    {"name": "Coins", "components": [{"type": "Text", "text": "-"}]}]})";

TEST(CoinController, ShowsTheStoredBalanceWhenItStarts)
{
    // An empty optional leaves the key out of the store altogether, which must look the same as a
    // stored 0.
    const struct {
        std::optional<int> stored;
        const char* shown;
    } cases[] = {{std::nullopt, "0"}, {0, "0"}, {7, "7"}, {127, "127"}, {1000000, "1000000"}};
    for (const auto& c : cases) {
        // A new harness for each row keeps one row's balance from reaching the row without a
        // stored value.
        GameHarness game;
        if (c.stored) game.write("Coins", *c.stored);
        game.addScene("Shop", shopScene);
        ASSERT_EQ(game.load("Shop"), "");
        game.step();
        EXPECT_EQ(game.component<Text>("Coins").text, c.shown);
    }
}

TEST(CoinController, ShowsANewBalanceOnlyWhenAskedToRefresh)
{
    GameHarness game;
    game.write("Coins", 50);
    game.addScene("Shop", shopScene);
    ASSERT_EQ(game.load("Shop"), "");
    game.step();
    // The write goes straight to the store, behind the component's back. Five frames later the
    // label still says "50", so code that spends coins has to ask for the refresh itself.
    game.write("Coins", 20);
    game.step(5);
    EXPECT_EQ(game.component<Text>("Coins").text, "50");
    game.component<CoinController>("GameManager").UpdateCoinText();
    EXPECT_EQ(game.component<Text>("Coins").text, "20");
}

TEST(CoinController, ADisplayWithoutItsLabelIsLogged)
{
    GameHarness game;
    game.addScene("Shop", R"({"objects": [{"name": "GameManager", "components": [{"type": "CoinController"}]}]})");
    ASSERT_EQ(game.load("Shop"), "");
    game.step();
    EXPECT_TRUE(game.log.contains("CoinController on \"GameManager\": \"coinText\" is not set"));
}

} // namespace
} // namespace cd::test
