/*
 * Checks the buttons that pay a reward after a number of completed levels. Each button compares
 * the stored progress with its own level and the stored claim, and shows one of three looks.
 * GetReward() pays in the ready state, stores the claim under "LevelReward" plus the level, and
 * fills a window shared by the buttons. The scene text is assembled from rewardObjects() and
 * rewardWindow, and results are read from the store, the pool and the objects' active flags. The
 * reward sentences are also tested without a scene.
 */
#include "meta/PlayerRewardsButton.h"

#include "meta/MetaScene.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// A reward button for `level` completed levels with the given kind fields, its three
// looks, and the shared reward-claimed window.
std::string rewardObjects(const std::string& name, int level, const std::string& kind)
{
    // `kind` is pasted in as raw JSON fields, so it must hold at least one field and no trailing
    // comma. The look paths are built from `name`, so names must differ within a scene. The
    // window's paths are fixed, so a later claim overwrites what an earlier one showed.
    return R"({"name": ")" + name + R"(", "components": [{"type": "PlayerRewardsButton", "RewardOnThisLevel": )" + std::to_string(level) +
           ", " + kind + R"(, "ThisIsLocked": ")" + name + R"(/Locked", "ThisIsClaimed": ")" + name +
           R"(/Claimed", "ReadyToClaim": ")" + name + R"(/Ready", "RewardClaimedWindow": "Window", "RewardText": "Window/Text",
              "GoldIcon": "Window/Gold", "EnergyIcon": "Window/Energy", "MaxEnergyIcon": "Window/MaxEnergy"}],
        "children": [{"name": "Locked", "active": false}, {"name": "Claimed", "active": false}, {"name": "Ready", "active": false}]})";
}

// The window is hidden but its three icons are active, so a claim has to switch off the ones that
// do not apply. The text "authored" makes an untouched label recognisable.
const char* const rewardWindow = R"({"name": "Window", "active": false, "children": [
    {"name": "Text", "components": [{"type": "Text", "text": "authored"}]},
    {"name": "Gold"}, {"name": "Energy"}, {"name": "MaxEnergy"}]})";

class RewardsTest : public ::testing::Test {
protected:
    // `buttons` must not be empty, because a comma and the window follow it. Progress and claims
    // are stored before the call.
    void open(const std::string& buttons, const std::string& language = "English")
    {
        game.addScene("Rewards", metaScene(buttons + "," + rewardWindow, language));
        ASSERT_EQ(game.load("Rewards"), "");
        game.step();
    }
    PlayerRewardsButton& button(std::string_view name) { return game.component<PlayerRewardsButton>(name); }
    // Joins the names of the active looks. Two at once would read "LockedReady" and none would be
    // empty, so comparing with a single name also proves that the others are off.
    std::string looks(const std::string& name)
    {
        std::string shown;
        for (const char* look : {"Locked", "Claimed", "Ready"})
            if (game.object(name + "/" + look).activeSelf()) shown += look;
        return shown;
    }
    // Works like looks(), with the icons' own flags, so the result does not depend on whether the
    // window is open.
    std::string icons()
    {
        std::string shown;
        for (const char* icon : {"Gold", "Energy", "MaxEnergy"})
            if (game.object(std::string("Window/") + icon).activeSelf()) shown += icon;
        return shown;
    }
    std::string windowText() { return game.component<Text>("Window/Text").text; }

    GameHarness game;
};

TEST_F(RewardsTest, ARewardIsLockedThenReadyThenClaimedForGood)
{
    // The lock is decided first: with 9 levels the reward is locked even if a claim is stored.
    // Reaching the level exactly is enough, and a negative count behaves like no progress.
    const struct {
        int completed;
        int stored;
        const char* look;
    } cases[] = {{9, 0, "Locked"}, {10, 0, "Ready"}, {25, 0, "Ready"}, {10, 1, "Claimed"}, {9, 1, "Locked"}, {-4, 0, "Locked"}};
    for (const auto& c : cases) {
        // Each row gets its own harness, so a claim stored by one row cannot reach the next. The
        // helpers above read the fixture's game, which is why the looks are gathered again here.
        GameHarness fresh;
        fresh.write("CompletedNumberOfLevels", c.completed);
        fresh.write("LevelReward10", c.stored);
        fresh.addScene("Rewards", metaScene(rewardObjects("R10", 10, R"("goldReward": true, "goldAmount": 250)") + "," + rewardWindow));
        ASSERT_EQ(fresh.load("Rewards"), "");
        fresh.step();
        std::string shown;
        for (const char* look : {"Locked", "Claimed", "Ready"})
            if (fresh.object(std::string("R10/") + look).activeSelf()) shown += look;
        EXPECT_EQ(shown, c.look) << c.completed << " levels, stored " << c.stored;
        // Written after the load, so GetReward() must work from the balance as it stands at the
        // press. A ready button gives 7 + 250 = 257, and the other looks pay nothing and keep the
        // window shut.
        fresh.write("Coins", 7);
        fresh.component<PlayerRewardsButton>("R10").GetReward();
        EXPECT_EQ(fresh.read("Coins"), std::string(c.look) == "Ready" ? 257 : 7);
        EXPECT_EQ(fresh.shown("Window"), std::string(c.look) == "Ready");
    }
}

TEST_F(RewardsTest, ClaimingACoinRewardPaysOnceStoresTheClaimAndSurvivesARestart)
{
    game.write("CompletedNumberOfLevels", 10);
    game.write("Coins", 40);
    open(rewardObjects("R10", 10, R"("goldReward": true, "goldAmount": 250)"));
    button("R10").GetReward();
    EXPECT_TRUE(game.shown("Window"));
    EXPECT_EQ(icons(), "Gold");
    EXPECT_EQ(windowText(), "250 Coins!");
    EXPECT_EQ(game.read("Coins"), 290);
    EXPECT_EQ(game.component<Text>("Coins").text, "290");
    EXPECT_EQ(game.read("LevelReward10"), 1);
    EXPECT_EQ(looks("R10"), "Claimed");

    // Another press on a claimed button must leave 290. Paying again would give 540.
    button("R10").GetReward();
    EXPECT_EQ(game.read("Coins"), 290);

    // The stored claim alone decides the look after a restart, as the scene is described exactly
    // as before.
    game.restartGame();
    open(rewardObjects("R10", 10, R"("goldReward": true, "goldAmount": 250)"));
    EXPECT_EQ(looks("R10"), "Claimed");
}

TEST_F(RewardsTest, EnergyAndMaximumEnergyRewardsStayWithinThePool)
{
    storePool(game, 4, 5);
    game.write("CompletedNumberOfLevels", 30);
    open(rewardObjects("Energy", 5, R"("energyReward": true, "energyAmount": 2)") + "," +
         rewardObjects("Slots", 20, R"("increaseMaximumEnergyReward": true, "maxEnergyAmount": 1)"));
    // 4 + 2 would be 6, but the pool holds 5. The window still names the reward's amount, 2, and
    // not the single unit that fitted.
    button("Energy").GetReward();
    EXPECT_EQ(pool(game).currentEnergy(), 5);
    EXPECT_EQ(icons(), "Energy");
    EXPECT_EQ(windowText(), "2 Energy!");

    // The new slot arrives filled: the maximum goes from 5 to 6 and the energy with it. The "/6"
    // label is expected without a separate refresh, and the energy icon of the previous claim must
    // be off again.
    button("Slots").GetReward();
    EXPECT_EQ(pool(game).maximum(), 6);
    EXPECT_EQ(pool(game).currentEnergy(), 6);
    EXPECT_EQ(game.component<Text>("LivesFull").text, "/6");
    EXPECT_EQ(icons(), "MaxEnergy");
    EXPECT_EQ(windowText(), "Maximum energy increased by 1");
}

TEST_F(RewardsTest, TheFirstKindSetCountsAndAButtonWithNoneStillClaims)
{
    game.write("CompletedNumberOfLevels", 30);
    game.write("Coins", 0);
    // "Both" sets two kinds and pays just the coins, because gold is looked at before energy.
    // "None" gives an amount without a kind, so the 50 coins are not paid, yet its claim is
    // stored.
    open(rewardObjects("Both", 5, R"("goldReward": true, "goldAmount": 50, "energyReward": true, "energyAmount": 3)") + "," +
         rewardObjects("None", 6, R"("goldAmount": 50)"));
    button("Both").GetReward();
    EXPECT_EQ(game.read("Coins"), 50);
    EXPECT_EQ(icons(), "Gold");
    button("None").GetReward();
    EXPECT_EQ(game.read("Coins"), 50);
    EXPECT_EQ(game.read("LevelReward6"), 1);
    EXPECT_EQ(looks("None"), "Claimed");
}

TEST(RewardTexts, EachLanguageWritesItsOwnWordsAroundTheAmount)
{
    // These functions take the amount and the language name and need no scene. Expected texts are
    // compared character by character, accents included.
    const struct {
        const char* language;
        const char* coins;
        const char* energy;
        const char* slots;
    } cases[] = {
        {"English", "250 Coins!", "3 Energy!", "Maximum energy increased by 2"},
        {"Turkish", "250 Altın!", "3 Enerji!", "Maksimum enerji sayısı 2 arttı!"},
        {"German", "250 Münzen!", "3 Energie!", "Maximale Energie erhöht um 2"},
        {"Italian", "250 Monete!", "3 Energia!", "Energia massima aumentata di 2"},
        {"Spanish", "250 Monedas!", "3 Energía!", "Energía máxima aumentada en 2"},
        {"French", "250 Or!", "3 Énergie!", "Énergie maximale augmentée de 2"},
        {"Portuguese", "250 Moedas!", "3 Energia!", "Energia máxima aumentada em 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(coinRewardText(250, c.language), c.coins);
        EXPECT_EQ(energyRewardText(3, c.language), c.energy);
        EXPECT_EQ(maximumEnergyRewardText(2, c.language), c.slots);
    }
    // An unknown language gives an empty optional and no English fallback, so the caller has to
    // decide what happens to its label.
    EXPECT_EQ(coinRewardText(250, "Brasil"), std::nullopt);
}

TEST_F(RewardsTest, ALanguageOutsideTheTableLeavesTheWindowTextButStillPays)
{
    game.write("CompletedNumberOfLevels", 10);
    // The missing sentence must not stop the payment. No balance was stored, so it starts at 0 and
    // ends at 250.
    open(rewardObjects("R10", 10, R"("goldReward": true, "goldAmount": 250)"), "Klingon");
    button("R10").GetReward();
    EXPECT_EQ(windowText(), "authored");
    EXPECT_EQ(game.read("Coins"), 250);
}

} // namespace
} // namespace cd::test
