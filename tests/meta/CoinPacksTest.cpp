/*
 * Checks that coin packs are paid out exactly once, whatever interrupts the purchase. Buy() opens
 * a confirmation sheet, ConfirmPurchase() records a pending purchase under a new id, and the grant
 * then adds the coins and stores that id as granted. A pending id above the granted one marks a
 * purchase that is still owed. The tests drive this through button calls, through stored ids left
 * by an earlier run, and through a scene where nothing receives the coins.
 */
#include "meta/StoreController.h"

#include "meta/MetaScene.h"
#include "platform/packages/Purchases.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The energy store's coin packs and the sandbox's confirmation sheet.
const char* const packObjects = R"(
    {"name": "Store", "components": [{"type": "StoreController"}]},
    {"name": "Purchases", "components": [{"type": "Purchases", "confirmationSheet": "Sheet", "sheetProduct": "Sheet/Coins", "sheetPrice": "Sheet/Price",
        "packs": [{"productId": "coins_small", "coins": 500, "price": "0.99 €"}, {"productId": "coins_large", "coins": 4000, "price": "4.99 €"}]}]},
    {"name": "Sheet", "active": false, "children": [{"name": "Coins", "components": [{"type": "Text"}]}, {"name": "Price", "components": [{"type": "Text"}]}]})";

// Values that a test wants in the store go in before open(), since loading the scene can already
// change them: an owed purchase is granted there.
class CoinPacksTest : public ::testing::Test {
protected:
    void open()
    {
        game.addScene("EnergyStore", metaScene(packObjects));
        ASSERT_EQ(game.load("EnergyStore"), "");
        game.step();
    }
    // Looked up on each call, so it refers to the scene loaded last and not to one from before a
    // restart.
    Purchases& purchases() { return game.component<Purchases>("Purchases"); }

    GameHarness game;
};

TEST_F(CoinPacksTest, TheSheetShowsThePackAndOnlyAConfirmationPaysIt)
{
    game.write("Coins", 20);
    open();
    // The argument is a zero-based index into the scene's packs, so 1 is the pack of 4000 coins.
    purchases().Buy(1);
    EXPECT_TRUE(game.shown("Sheet"));
    EXPECT_EQ(game.component<Text>("Sheet/Coins").text, "4000");
    EXPECT_EQ(game.component<Text>("Sheet/Price").text, "4.99 €");
    purchases().CancelPurchase();
    EXPECT_FALSE(game.shown("Sheet"));
    EXPECT_EQ(game.read("Coins"), 20);

    purchases().Buy(0);
    purchases().ConfirmPurchase();
    purchases().ConfirmPurchase(); // a second press of a sheet already gone
    EXPECT_FALSE(game.shown("Sheet"));
    // 20 plus 500. A second grant would have made it 1020.
    EXPECT_EQ(game.read("Coins"), 520);
    EXPECT_EQ(game.component<Text>("Coins").text, "520");
    // The cancelled sheet used up no id, so the first confirmed purchase has id 1.
    EXPECT_EQ(game.read(Purchases::grantedIdKey), 1);
    EXPECT_TRUE(game.log.contains("You received 500 coiins. Your total coins: 520"));
}

TEST_F(CoinPacksTest, APurchaseAKillLeftUngrantedIsGrantedAtTheNextStartAndNeverAgain)
{
    game.write("Coins", 100);
    // What a kill between the confirmation and the grant leaves behind.
    game.write(Purchases::lastIdKey, 3);
    // Pending 3 against granted 2 means that purchase 3 was confirmed but not paid.
    game.write(Purchases::pendingIdKey, 3);
    game.write(Purchases::pendingCoinsKey, 500);
    game.write(Purchases::grantedIdKey, 2);
    // The first start pays 100 + 500 = 600 and raises the granted id to 3. In the next two starts
    // both ids are 3, so the balance stays at 600.
    for (int start = 0; start < 3; ++start) {
        game.restartGame();
        open();
        EXPECT_EQ(game.read("Coins"), 600) << "start " << start;
        EXPECT_EQ(game.read(Purchases::grantedIdKey), 3);
    }
    purchases().Buy(0);
    purchases().ConfirmPurchase();
    EXPECT_EQ(game.read(Purchases::pendingIdKey), 4) << "ids go on from the last one";
    EXPECT_EQ(game.read("Coins"), 1100);
}

TEST(CoinPacks, WithNobodyToGrantItAConfirmedPurchaseWaitsAndNoSecondOneOverwritesIt)
{
    GameHarness game;
    game.write("Coins", 10);
    // A scene with the packs but without the store that receives the coins.
    game.addScene("Packs", std::string(R"({"objects": [)") + R"({"name": "Purchases", "components": [{"type": "Purchases",
        "packs": [{"productId": "coins_small", "coins": 500, "price": "0.99 €"}]}]}]})");
    ASSERT_EQ(game.load("Packs"), "");
    game.step();
    Purchases& purchases = game.component<Purchases>("Purchases");
    // With no listener set, the first purchase stays pending as id 1. The second attempt has to be
    // refused, because there is one pending slot and a new entry would replace the 500 coins still
    // owed.
    purchases.Buy(0);
    purchases.ConfirmPurchase();
    purchases.Buy(0);
    purchases.ConfirmPurchase();
    EXPECT_EQ(game.read(Purchases::pendingIdKey), 1);
    EXPECT_EQ(game.read(Purchases::grantedIdKey), 0);
    EXPECT_TRUE(game.log.contains("purchase 1 is not granted yet; \"coins_small\" was not bought"));

    // Setting the listener delivers the waiting purchase at once, with no step in between: 10 +
    // 500 = 510. The lambda holds `game` by reference, which outlives the scene's use of it here.
    purchases.setGrantListener([&](int coins) { game.write("Coins", game.read("Coins") + coins); });
    EXPECT_EQ(game.read("Coins"), 510);
    EXPECT_EQ(game.read(Purchases::grantedIdKey), 1);
}

TEST_F(CoinPacksTest, APackTheSceneDoesNotHaveIsLoggedAndOpensNothing)
{
    open();
    // The scene has two packs, at indices 0 and 1, so 2 is the first index past the end.
    purchases().Buy(2);
    EXPECT_FALSE(game.shown("Sheet"));
    EXPECT_TRUE(game.log.contains("Purchases on \"Purchases\": no coin pack 2"));
}

} // namespace
} // namespace cd::test
