/*
 * Checks the ways coins turn into energy and the labels that show the pool. Each test stores a
 * pool and a balance, loads a scene built by metaScene(), and then calls the component methods
 * that buttons would call. Two purchase paths are covered: StoreController opens its panels
 * directly, while EnergyWithCoin closes its own panel or opens another through the popup
 * controller. The remaining tests follow the maximum label, the mirrored countdown and the text of
 * a full pool.
 */
#include "meta/EnergyWithCoin.h"
#include "meta/MaximumEnergyDisplay.h"
#include "meta/StoreController.h"
#include "meta/TimeToNextEnergy.h"
#include "meta/MetaScene.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The store and the buy button name different panels for missing coins, "NoCoins" and
// "BuyNoCoins", so a test can tell which of them reacted. The buy button is a child of the panel
// that it closes.
const char* const storeObjects = R"(
    {"name": "Store", "components": [{"type": "StoreController", "EnergyFullErrorPopup": "EnergyFull", "NotEnoughCoinsErrorPopup": "NoCoins"}]},
    {"name": "EnergyFull", "active": false}, {"name": "NoCoins", "active": false},
    {"name": "NotEnoughEnergy", "children": [
        {"name": "Buy", "components": [{"type": "EnergyWithCoin", "NotEnoughEnergy": "NotEnoughEnergy", "NotEnoughCoins": "BuyNoCoins"}]}]},
    {"name": "BuyNoCoins", "active": false})";

// Pool and coins must be stored before the load, because the scene takes its starting values from
// the store. It is a free function so that a table test can use it with a new harness for each
// row.
void openStore(GameHarness& game, int energy, int maximum, int coins)
{
    storePool(game, energy, maximum);
    game.write("Coins", coins);
    game.addScene("EnergyStore", metaScene(storeObjects));
    ASSERT_EQ(game.load("EnergyStore"), "");
    game.step();
}

class EnergyStoreTest : public ::testing::Test {
protected:
    void open(int energy, int maximum, int coins) { openStore(game, energy, maximum, coins); }
    StoreController& store() { return game.component<StoreController>("Store"); }
    EnergyWithCoin& buyButton() { return game.component<EnergyWithCoin>("NotEnoughEnergy/Buy"); }
    std::string coinsShown() { return game.component<Text>("Coins").text; }

    GameHarness game;
};

TEST(StoreController, ThreeUnitsForCoinsOnlyWhenAllThreeFitAndTheCoinsSuffice)
{
    // In the first row 2 + 3 = 5 just fits and 50 of 100 coins remain. In the third, 3 + 3 = 6
    // exceeds 5, so nothing is charged although the coins would suffice. At most one panel opens
    // per attempt.
    const struct {
        int energy, maximum, coins, price;
        int energyAfter, coinsAfter;
        bool fullPanel, coinsPanel;
    } cases[] = {
        {2, 5, 100, 50, 5, 50, false, false},  // fits exactly
        {0, 5, 50, 50, 3, 0, false, false},    // balance equal to the price
        {3, 5, 100, 50, 3, 100, true, false},  // three more would not fit
        {5, 5, 100, 50, 5, 100, true, false},
        {0, 5, 40, 50, 0, 40, false, true},    // one coin short of ten
        {3, 6, 49, 50, 3, 49, false, true},    // room checked first, then the coins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.energy << "/" << c.maximum << ", " << c.coins << " coins, price " << c.price);
        GameHarness game;
        openStore(game, c.energy, c.maximum, c.coins);
        game.component<StoreController>("Store").AddThreeEnergyWithCoins(c.price);
        EXPECT_EQ(pool(game).currentEnergy(), c.energyAfter);
        EXPECT_EQ(game.read("Coins"), c.coinsAfter);
        // The label must match the stored balance after a refusal as well as after a purchase.
        EXPECT_EQ(game.component<Text>("Coins").text, std::to_string(c.coinsAfter));
        EXPECT_EQ(game.shown("EnergyFull"), c.fullPanel);
        EXPECT_EQ(game.shown("NoCoins"), c.coinsPanel);
        EXPECT_EQ(game.audio->playCount("Button"), 0) << "the store's panels show without a click";
    }
}

TEST_F(EnergyStoreTest, AddingCoinsLogsTheGiftAndTheNewBalance)
{
    open(5, 5, 20);
    store().AddCoins(100);
    EXPECT_EQ(game.read("Coins"), 120);
    EXPECT_EQ(coinsShown(), "120");
    EXPECT_TRUE(game.log.contains("You received 100 coiins. Your total coins: 120"));
}

TEST_F(EnergyStoreTest, AddingEnergyAndRefillingStopAtTheMaximum)
{
    open(1, 5, 0);
    store().AddEnergy(2);
    EXPECT_EQ(pool(game).currentEnergy(), 3);
    EXPECT_TRUE(game.log.contains("Add Energy Here!"));
    // 3 + 9 would be 12, and the pool stops at 5.
    store().AddEnergy(9);
    EXPECT_EQ(pool(game).currentEnergy(), 5);
    // Takes the pool down to 4, as refilling a full pool would prove nothing.
    pool(game).consumeOne();
    store().RefillEnergy();
    EXPECT_EQ(pool(game).currentEnergy(), 5);
}

TEST_F(EnergyStoreTest, TheBuyEnergyButtonPaysAndClosesItsPanelOrOpensTheCoinsPanel)
{
    open(0, 5, 30);
    // The price equals the balance, which is enough: 30 - 30 leaves 0.
    buyButton().GiveThreeEnergy(30);
    EXPECT_EQ(pool(game).currentEnergy(), 3);
    EXPECT_EQ(game.read("Coins"), 0);
    EXPECT_EQ(coinsShown(), "0");
    EXPECT_FALSE(game.shown("NotEnoughEnergy"));
    EXPECT_TRUE(game.log.contains("30"));

    // The purchase hid the panel and the button inside it, so the panel is shown again before the
    // second press.
    game.object("NotEnoughEnergy").setActive(true);
    // Leaves 2 of 5 units, so three more would fit exactly and the empty balance is the one reason
    // left for a refusal.
    pool(game).consumeOne();
    buyButton().GiveThreeEnergy(30);
    EXPECT_TRUE(game.shown("BuyNoCoins"));
    EXPECT_TRUE(game.shown("NotEnoughEnergy"));
    EXPECT_EQ(pool(game).currentEnergy(), 2);
    EXPECT_EQ(game.read("Coins"), 0);
    EXPECT_EQ(game.audio->playCount("Button"), 1) << "the coins panel opens through the popup controller";
}

TEST_F(EnergyStoreTest, TheMaximumLabelShowsTheMaximumAtStartAndWhenAsked)
{
    open(2, 5, 0);
    EXPECT_EQ(game.component<Text>("LivesFull").text, "/5");
    // Adding a slot does not touch the label. It keeps "/5" until UpdateMaximumEnergy() is called,
    // so code that changes the maximum has to ask for the refresh.
    pool(game).addSlots(1);
    EXPECT_EQ(game.component<Text>("LivesFull").text, "/5");
    game.component<MaximumEnergyDisplay>("LivesFull").UpdateMaximumEnergy();
    EXPECT_EQ(game.component<Text>("LivesFull").text, "/6");
}

TEST(TimeToNextEnergy, MirrorsThePoolsTimeTextEveryFrame)
{
    GameHarness game;
    storePool(game, 2, 5);
    game.addScene("Menu", metaScene(R"({"name": "Mirror", "components": [{"type": "TimeToNextEnergy", "timeToNextLife": "Mirror", "originalTimeToNextLife": "PoolTime"}, {"type": "Text"}]})"));
    ASSERT_EQ(game.load("Menu"), "");
    game.step();
    const std::string first = game.component<Text>("PoolTime").text;
    // The countdown starts at 20:00 even though storePool() puts the next unit 3600 seconds ahead.
    EXPECT_EQ(first, "20:00");
    EXPECT_EQ(game.component<Text>("Mirror").text, first);
    game.clock.now += 61;
    // 1200 - 61 = 1139 seconds, which is 18:59. The second frame lets the mirror pick up a text
    // that the pool may write after the mirror's own update in the first.
    game.step(2);
    EXPECT_EQ(game.component<Text>("Mirror").text, "18:59");
}

TEST(EnergyPoolLabel, AFullPoolSaysSoInThePlayersLanguage)
{
    // No pool is stored for these rows, so the scene begins with a full one. A language without a
    // word of its own gets the English "FULL".
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"English", "FULL"}, {"German", "VOLL"}, {"Turkish", "DOLU"}, {"Klingon", "FULL"}};
    for (const auto& c : cases) {
        GameHarness game;
        game.addScene("Menu", metaScene("", c.language));
        ASSERT_EQ(game.load("Menu"), "");
        game.step();
        EXPECT_EQ(game.component<Text>("PoolTime").text, c.shown) << c.language;
    }
}

} // namespace
} // namespace cd::test
