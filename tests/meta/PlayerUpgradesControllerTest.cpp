/*
 * Checks the upgrade shop, where five abilities can each be raised through five ranks for coins.
 * The scene is generated from the ability prefixes, with one row per ability, a panel for missing
 * coins and a shared popup. On load the controller turns the stored ranks into marks, prices and
 * descriptions. A purchase checks rank and balance, stores both, refreshes the row and opens the
 * popup. The tests set ranks, coins and language before loading and then call the upgrade methods
 * directly. The description sentences are also tested without a scene.
 */
#include "meta/PlayerUpgradesController.h"

#include "meta/MetaScene.h"
#include "platform/packages/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// Each prefix serves as the name of the row's object, as the start of its JSON fields and, with
// "Rank" added, as the key of the stored rank. All of these must agree.
const char* const abilityPrefixes[] = {"ExtraAxes", "HammerRadius", "FrostAxeRadius", "AimHelper", "MaximumEnergy"};

// One row of the shop per ability (description, five marks, buy button with its label and
// icons), the not-enough-coins panel and the upgrade-completed popup.
std::string shopObjects()
{
    // The five prices are shared by all abilities: 100, 200, 400, 700 and 1000 coins for ranks 1
    // to 5. The field names are keys that the component reads, so they must keep their exact
    // spelling.
    std::string fields = R"("RequiredGoldForRank1": 100, "RequiredGoldForRank2": 200, "RequiredGoldForRank3": 400,
        "RequiredGoldForRank4": 700, "RequiredGoldForRank5": 1000, "NotEnoughCoins": "NoCoins",
        "UpdateCompletedWindow": "Done", "UpdatedAbilityDescription": "Done/Description", "UpdatedAbilitName": "Done/Name",
        "AxeUpdated": "Done/Axe", "HammerUpdated": "Done/Hammer", "FrostAxeUpdated": "Done/FrostAxe",
        "AimHelperUpdated": "Done/AimHelper", "MaximumEnergyUpdated": "Done/MaximumEnergy")";
    std::string rows;
    // The loop variable is a std::string, as the concatenations below would not compile with two
    // plain character pointers.
    for (const std::string p : abilityPrefixes) {
        fields += ", \"" + p + "Text\": \"" + p + "/Text\", \"" + p + "Button\": \"" + p + "/Buy\", \"" + p + "ButtonText\": \"" + p +
                  "/Buy/Label\", \"" + p + "ArrowIcon\": \"" + p + "/Buy/Arrow\", \"" + p + "CoinIcon\": \"" + p + "/Buy/Coin\"";
        std::string marks;
        // Marks are numbered from 1, like the ranks, and start hidden. The field on the shop and
        // the child object are written together, so the path and the name stay in step.
        for (int k = 1; k <= 5; ++k) {
            fields += ", \"" + p + "Rank" + std::to_string(k) + "\": \"" + p + "/Mark" + std::to_string(k) + "\"";
            marks += ", {\"name\": \"Mark" + std::to_string(k) + "\", \"active\": false}";
        }
        // Every row begins with a comma, since the rows are appended after the popup object. The
        // price label is authored as "100", and the description as "authored", which shows whether
        // the controller has written to it.
        rows += R"(, {"name": ")" + p + R"(", "children": [{"name": "Text", "components": [{"type": "Text", "text": "authored"}]},
            {"name": "Buy", "components": [{"type": "Button"}], "children": [
                {"name": "Label", "components": [{"type": "Text", "text": "100"}]}, {"name": "Arrow"}, {"name": "Coin"}]})" +
                marks + "]}";
    }
    // The popup's name object carries both a Text and a LocalizedText: the controller sets the
    // translation name, and the visible word follows the language.
    return R"({"name": "Shop", "components": [{"type": "PlayerUpgradesController", )" + fields + R"(}]},
        {"name": "NoCoins", "active": false},
        {"name": "Done", "active": false, "children": [
            {"name": "Description", "components": [{"type": "Text"}]},
            {"name": "Name", "components": [{"type": "Text"}, {"type": "LocalizedText"}]},
            {"name": "Axe"}, {"name": "Hammer"}, {"name": "FrostAxe"}, {"name": "AimHelper"}, {"name": "MaximumEnergy"}]})" +
           rows;
}

class ShopTest : public ::testing::Test {
protected:
    // Ranks, coins and pool must be stored before this call, because the row contents checked
    // after it come from the values found at load.
    void open(const std::string& language = "English")
    {
        game.addScene("Shop", metaScene(shopObjects(), language));
        ASSERT_EQ(game.load("Shop"), "");
        game.step();
    }
    PlayerUpgradesController& shop() { return game.component<PlayerUpgradesController>("Shop"); }
    std::string text(std::string_view path) { return game.component<Text>(path).text; }
    // Element 0 stands for Mark1. Returning all five flags catches a gap in the row, which a plain
    // count would miss.
    std::vector<bool> marks(const std::string& prefix)
    {
        std::vector<bool> shown;
        for (int k = 1; k <= 5; ++k) shown.push_back(game.shown(prefix + "/Mark" + std::to_string(k)));
        return shown;
    }
    // Reads the icons' own flags, so it also works while the popup is hidden. More than one active
    // icon would give a joined name that matches no single one.
    std::string popupIcon()
    {
        std::string shown;
        for (const char* icon : {"Axe", "Hammer", "FrostAxe", "AimHelper", "MaximumEnergy"})
            if (game.object(std::string("Done/") + icon).activeSelf()) shown += icon;
        return shown;
    }

    GameHarness game;
};

TEST_F(ShopTest, AFreshStoreShowsEveryRankZeroSentenceAndFillsTheHiddenPopupForVigor)
{
    open();
    EXPECT_EQ(text("ExtraAxes/Text"), "Start the level with an additional Axe!");
    EXPECT_EQ(text("MaximumEnergy/Text"), "Increases your total energy!");
    for (const std::string p : abilityPrefixes) {
        EXPECT_EQ(marks(p), std::vector<bool>(5, false)) << p;
        EXPECT_EQ(text(p + "/Buy/Label"), "100") << p << ": the authored label stays at rank 0";
    }
    // The popup is already filled while hidden. Its contents are those of the maximum energy
    // ability, the last of the five, and no purchase has been made.
    EXPECT_FALSE(game.shown("Done"));
    EXPECT_EQ(game.component<LocalizedText>("Done/Name").translationName, "Vigor");
    EXPECT_EQ(text("Done/Description"), "Increases your total energy!");
    EXPECT_EQ(popupIcon(), "MaximumEnergy");
}

TEST(UpgradeDescriptions, EachLanguageJoinsItsOwnLiteralsAroundTheAbilitysNumber)
{
    // Rank 0 has a sentence of its own without a highlighted number. From rank 1 on, axes and
    // energy show the rank itself, while the two radii and the aim show ten times the rank, so
    // hammer rank 3 reads 30. Spacing and the place of the percent sign differ between languages
    // and are compared exactly, as are the words, whichever language they are in.
    const struct {
        UpgradeAbility ability;
        int rank;
        const char* language;
        std::optional<std::string> expected;
    } cases[] = {
        {UpgradeAbility::ExtraAxes, 2, "English", "Start the level with <b><color=#00E1CC>2</color></b> additional Axes!"},
        {UpgradeAbility::ExtraAxes, 0, "Portuguese", "Commencez le niveau avec une hache supplémentaire!"},
        {UpgradeAbility::ExtraAxes, 5, "Spanish", "¡Comienza el nivel con <b><color=#00E1CC>5 </color></b> ejes adicionales!"},
        {UpgradeAbility::HammerRadius, 3, "German", "Erhöht den Explosionsradius von Hammer um <b><color=#00E1CC> %30%</color></b>."},
        {UpgradeAbility::HammerRadius, 1, "Turkish", "Çekicin patlama alanı <b><color=#00E1CC> %10</color></b> arttı."},
        {UpgradeAbility::HammerRadius, 0, "Italian", "Aumenta il raggio dell'esplosione di Hammer di 10%!"},
        {UpgradeAbility::FrostAxeRadius, 4, "French", "Augmente le rayon de gel de gelée hache de <b><color=#00E1CC>40%</color></b>."},
        {UpgradeAbility::FrostAxeRadius, 0, "Spanish", "Augmente le rayon de gel de frozen axe de 10%!"},
        {UpgradeAbility::AimHelper, 5, "Turkish", "Nişangahın uzunluğunu <b><color=#00E1CC>%50</color></b> arttı."},
        {UpgradeAbility::AimHelper, 2, "Portuguese", "Aumenta o alcance da sua mira em <b><color=#00E1CC>20%</color></b>."},
        {UpgradeAbility::MaximumEnergy, 1, "German", "Ihre Gesamtenergie wird um erhöht <b><color=#00E1CC>1</color></b>."},
        {UpgradeAbility::MaximumEnergy, 0, "Spanish", "¡Aumenta tu energía total!"},
        {UpgradeAbility::MaximumEnergy, 3, "Italian", "La tua energia totale aumenta di <b><color=#00E1CC>3</color></b>."},
        {UpgradeAbility::ExtraAxes, 1, "Brasil", std::nullopt},   // the button argument never reaches the package
        {UpgradeAbility::AimHelper, 1, "english", std::nullopt},  // compared exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(upgradeDescription(c.ability, c.rank, c.language), c.expected) << c.language << " rank " << c.rank;
}

TEST_F(ShopTest, StoredRanksShowTheirMarksTheNextPriceAndTheirDescription)
{
    game.write("ExtraAxesRank", 2);
    game.write("HammerRadiusRank", 3);
    game.write("AimHelperRank", 5);
    open("German");
    EXPECT_EQ(marks("ExtraAxes"), (std::vector<bool>{true, true, false, false, false}));
    // The label names the price of the next rank: at rank 2 that is rank 3, so 400.
    EXPECT_EQ(text("ExtraAxes/Buy/Label"), "400");
    EXPECT_EQ(text("HammerRadius/Text"), "Erhöht den Explosionsradius von Hammer um <b><color=#00E1CC> %30%</color></b>.");
    // Rank 5 is the last, so there is no next price. The label reads "Max", the button is disabled
    // and both icons disappear.
    EXPECT_EQ(text("AimHelper/Buy/Label"), "Max");
    EXPECT_FALSE(game.component<Button>("AimHelper/Buy").interactable);
    EXPECT_FALSE(game.shown("AimHelper/Buy/Arrow"));
    EXPECT_FALSE(game.shown("AimHelper/Buy/Coin"));
}

TEST_F(ShopTest, ALanguageOutsideTheTablesLeavesEveryDescriptionAsAuthored)
{
    game.write("ExtraAxesRank", 1);
    open("Klingon");
    // The controller leaves the label alone when there is no sentence for the language. Prices do
    // not depend on language, so the rank 1 row still shows 200.
    for (const std::string p : abilityPrefixes) EXPECT_EQ(text(p + "/Text"), "authored") << p;
    EXPECT_EQ(text("ExtraAxes/Buy/Label"), "200");
}

TEST_F(ShopTest, APurchaseAtEachBalanceEdge)
{
    // The first rank costs 100, so 99 is the last balance refused and 100 the first accepted,
    // leaving 0. A negative balance is refused like an empty one.
    const struct {
        int coins;
        bool bought;
    } cases[] = {{99, false}, {100, true}, {101, true}, {0, false}, {-5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        // A new harness for each row keeps the rank at 0, so the price is 100 every time.
        GameHarness fresh;
        fresh.write("Coins", c.coins);
        fresh.addScene("Shop", metaScene(shopObjects()));
        ASSERT_EQ(fresh.load("Shop"), "");
        fresh.step();
        fresh.component<PlayerUpgradesController>("Shop").UpgradeExtraAxes();
        EXPECT_EQ(fresh.read("ExtraAxesRank"), c.bought ? 1 : 0);
        EXPECT_EQ(fresh.read("Coins"), c.bought ? c.coins - 100 : c.coins) << "a refused purchase leaves the store as it was";
        EXPECT_EQ(fresh.shown("NoCoins"), !c.bought);
        EXPECT_EQ(fresh.shown("Done"), c.bought);
        // The label does not go below 0: a stored -5 stays in the store and is displayed as "0".
        EXPECT_EQ(fresh.component<Text>("Coins").text, std::to_string(std::max(0, c.bought ? c.coins - 100 : c.coins)));
    }
}

TEST_F(ShopTest, BuyingTheFifthRankShowsMaxAndThePopupForThatAbility)
{
    game.write("AimHelperRank", 4);
    // Exactly the price of rank 5, so the purchase succeeds and the balance ends at 0.
    game.write("Coins", 1000);
    open();
    shop().UpgradeAimHelper();
    EXPECT_EQ(game.read("AimHelperRank"), 5);
    EXPECT_EQ(game.read("Coins"), 0);
    EXPECT_EQ(text("AimHelper/Buy/Label"), "Max");
    EXPECT_FALSE(game.component<Button>("AimHelper/Buy").interactable);
    EXPECT_FALSE(game.shown("AimHelper/Buy/Arrow"));
    EXPECT_FALSE(game.shown("AimHelper/Buy/Coin"));
    EXPECT_EQ(marks("AimHelper"), std::vector<bool>(5, true));
    EXPECT_TRUE(game.shown("Done"));
    EXPECT_EQ(popupIcon(), "AimHelper");
    // Rank 5 times ten gives the 50%.
    EXPECT_EQ(text("Done/Description"), "Increases your aim range by <b><color=#00E1CC>50%</color></b>.");
    EXPECT_EQ(game.component<LocalizedText>("Done/Name").translationName, "Steady Hand");
    EXPECT_EQ(text("Coins"), "0");

    // 5000 covers any of the prices, so the refusal that follows can only come from the rank.
    game.write("Coins", 5000);
    shop().UpgradeAimHelper(); // past the last rank: nothing
    EXPECT_EQ(game.read("Coins"), 5000);
    EXPECT_EQ(game.read("AimHelperRank"), 5);

    shop().CloseUpdateCompletedPopup();
    EXPECT_FALSE(game.shown("Done"));
}

TEST_F(ShopTest, MaximumEnergyAddsASlotAndAUnitAtOnce)
{
    // A full pool goes from 5 of 5 to 6 of 6, and a partly empty one from 2 of 5 to 3 of 6. The
    // upgrade adds one unit and does not refill the pool.
    const struct {
        int energy, energyAfter;
    } cases[] = {{5, 6}, {2, 3}};
    for (const auto& c : cases) {
        GameHarness fresh;
        storePool(fresh, c.energy, 5);
        fresh.write("Coins", 100);
        fresh.addScene("Shop", metaScene(shopObjects()));
        ASSERT_EQ(fresh.load("Shop"), "");
        fresh.step();
        fresh.component<PlayerUpgradesController>("Shop").UpgradeMaximumEnergy();
        EXPECT_EQ(pool(fresh).maximum(), 6);
        EXPECT_EQ(pool(fresh).currentEnergy(), c.energyAfter);
        // The label is expected to be current straight after the purchase, without a step or a
        // separate refresh.
        EXPECT_EQ(fresh.component<Text>("LivesFull").text, "/6");
        EXPECT_EQ(fresh.read("MaximumEnergyRank"), 1);
    }
}

TEST_F(ShopTest, TheUpgradeNameFollowsALanguageChangeWhileThePopupIsOpen)
{
    game.write("Coins", 100);
    open();
    shop().UpgradeHammerRadius();
    // No frame runs between the change and the check, so the open popup's name has to be rewritten
    // within this call.
    Localization::of(*game.world)->setCurrentLanguage("German");
    EXPECT_EQ(text("Done/Name"), "Sturmlied");
}

} // namespace
} // namespace cd::test
