/*
 * Brings levels to their end by setting the manager's public counters or by playing throws, then
 * checks panels, flags and stored results. Tests that write numberOfWeapons and numberOfEnemies
 * load a scene with enemies and stock, so the first frame decides nothing and the next game.step()
 * acts on the written values. Tests with a throw count time from the lift: a 2 s hold-off, then
 * the loss or, with one enemy left, an offer of 4 s plus 5.99 s. No second offer follows an
 * accepted one.
 */
#include "LevelFixture.h"

namespace cd::test {
namespace {

// Visible star objects in a fixed order, joined by spaces; a one-star result shows none of the
// four and gives "".
std::string shownStarObjects(const GameHarness& game)
{
    std::string shown;
    for (const char* star : {"SecondStar", "SecondSplash", "ThirdStar", "ThirdSplash"})
        if (game.shown("Canvas/LevelCompleted/" + std::string(star))) shown += (shown.empty() ? "" : " ") + std::string(star);
    return shown;
}

TEST_F(LevelTest, ALevelWithoutEnemiesIsWonInItsFirstFrameWithTheFullStock)
{
    // Three axes meet threeStars = 3, and the step inside loadLevel is the frame that decides the
    // win.
    loadLevel({.axe = 3, .enemies = 0, .threeStars = 3});
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted"));
    EXPECT_EQ(manager().levelCompletedWithXStars, 3);
    EXPECT_TRUE(manager().gameOnHold);
    EXPECT_TRUE(manager().isEndingUIShowed);
    // Level003 gives the key "Level3", without the zeros; its number, 3, is also stored as the
    // highest level won.
    EXPECT_EQ(game.read("Level3"), 3);
    EXPECT_EQ(game.read("CompletedNumberOfLevels"), 3);
}

TEST_F(LevelTest, StarResultFollowsTheWeaponsLeft)
{
    struct Case {
        int weaponsLeft;
        int stars;
        const char* starObjects;
    };
    // threeStars 3, twoStars 1.
    for (const Case c : {Case{4, 3, "SecondStar SecondSplash ThirdStar ThirdSplash"}, Case{3, 3, "SecondStar SecondSplash ThirdStar ThirdSplash"},
                         Case{2, 2, "SecondStar SecondSplash"}, Case{1, 2, "SecondStar SecondSplash"}, Case{0, 1, ""}}) {
        // Loaded afresh for each case, so flags and panels of the last win are gone. Two enemies
        // and five axes keep the first frame undecided.
        loadLevel({.axe = 5, .enemies = 2, .twoStars = 1, .threeStars = 3});
        manager().numberOfWeapons = c.weaponsLeft;
        manager().numberOfEnemies = 0;
        game.step();
        EXPECT_EQ(manager().levelCompletedWithXStars, c.stars) << c.weaponsLeft << " left";
        EXPECT_EQ(shownStarObjects(game), c.starObjects) << c.weaponsLeft << " left";
        EXPECT_TRUE(game.shown("Canvas/LevelCompleted"));
    }
}

// The best result and the highest level won only ever go up, and they are in the store
// file after the game is closed and opened again.
TEST_F(LevelTest, BestResultIsKeptInTheStoreAndNeverGoesDown)
{
    struct Case {
        const char* scene;
        int storedStars, storedCompleted, weaponsLeft;
        const char* starsKey;
        int starsAfter, completedAfter;
    };
    // threeStars 3, twoStars 1: 0 left is one star, 1 or 2 two stars, 3 three.
    const Case cases[] = {
        {"Level003", 0, 0, 1, "Level3", 2, 3},   // first win
        {"Level003", 2, 3, 0, "Level3", 2, 3},   // a worse replay
        {"Level003", 2, 3, 3, "Level3", 3, 3},   // a better one
        {"Level002", 0, 5, 0, "Level2", 1, 5},   // an earlier level after level 5
        {"Level100", 1, 99, 3, "Level100", 3, 100},
    };
    for (const Case& c : cases) {
        game.write(c.starsKey, c.storedStars);
        game.write("CompletedNumberOfLevels", c.storedCompleted);
        loadLevel({.axe = 3, .enemies = 1, .twoStars = 1, .threeStars = 3}, c.scene);
        manager().numberOfWeapons = c.weaponsLeft;
        manager().numberOfEnemies = 0;
        game.step();
        // Reopening the game before the reads shows that the values reached the store file and not
        // only memory.
        game.restartGame();
        EXPECT_EQ(game.read(c.starsKey), c.starsAfter) << c.scene << " with " << c.weaponsLeft << " left";
        EXPECT_EQ(game.read("CompletedNumberOfLevels"), c.completedAfter) << c.scene;
    }
}

TEST_F(LevelTest, AStarResultKeyIsNotTheRewardKeyOfTheSameNumber)
{
    game.write("LevelReward7", 1);
    loadLevel({.axe = 3, .enemies = 0}, "Level007");
    EXPECT_EQ(game.read("Level7"), 3);
    EXPECT_EQ(game.read("LevelReward7"), 1);
}

TEST_F(LevelTest, TheLastWeaponCanStillWinDuringTheThrowHoldOff)
{
    loadLevel({.axe = 1, .enemies = 1});
    throwOnce();
    EXPECT_EQ(manager().numberOfWeapons, 0);
    // The 0.4 s of throwOnce plus 1.0 s are still inside the 2 s hold-off; the 1.5 s below go past
    // it.
    game.stepSeconds(1.0f);
    EXPECT_FALSE(manager().isEndingUIShowed); // out of weapons, but the axe may still be flying
    manager().numberOfEnemies = 0;            // it hits the last enemy
    game.stepSeconds(1.5f);
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted"));
    EXPECT_FALSE(game.shown("Canvas/SecondChance"));
    EXPECT_FALSE(manager().levelFailed);
    EXPECT_FALSE(manager().secondChanceIsActive);
}

TEST_F(LevelTest, TwoEnemiesAndNoWeaponLoseWhenTheHoldOffEndsWithoutAnOffer)
{
    loadLevel({.axe = 1, .enemies = 2});
    aimAndLift();
    // 1.9 s and then 2.1 s after the throw bracket the end of the 2 s hold-off. With two enemies
    // left the loss comes at once, with no offer.
    game.stepSeconds(1.9f);
    EXPECT_FALSE(manager().levelFailed);
    game.stepSeconds(0.2f);
    EXPECT_TRUE(manager().levelFailed);
    EXPECT_TRUE(game.shown("Canvas/LevelFailed"));
    EXPECT_TRUE(manager().gameOnHold);
    EXPECT_FALSE(game.shown("Canvas/SecondChance"));
    EXPECT_FALSE(manager().secondChanceIsActive);
}

// The one-enemy-left offer in scaled time: it opens when the 2 s hold-off of the missed
// last throw ends, its digit appears 4 s later and counts 5 down to 0 over 5.99 s, and
// the level is lost the frame after. A pause anywhere freezes all of it.
class SecondChanceTimeline : public LevelTest, public ::testing::WithParamInterface<float> {};

TEST_P(SecondChanceTimeline, OfferCountInAndCountDownRunInScaledTime)
{
    const float pauseAt = GetParam(); // scaled seconds after the throw; negative: no pause
    loadLevel({.axe = 1, .enemies = 1});
    aimAndLift();
    GameManager& gm = manager();
    // World time is scaled and stands still at time scale 0, so since() leaves the pause out and
    // the expected times are the same for all four parameters.
    const double thrownAt = game.world->time().time();
    auto since = [&] { return game.world->time().time() - thrownAt; };

    double offerAt = -1, digitAt = -1, endAt = -1, lostAt = -1;
    float firstFill = -1;
    std::string digits;
    bool paused = pauseAt < 0;
    // The loss is due about 12 s after the throw (2 + 4 + 5.99). The 20 s limit ends a run without
    // a loss; lostAt then stays -1 and fails below.
    while (lostAt < 0 && since() < 20.0) {
        if (!paused && since() >= pauseAt) {
            paused = true;
            game.world->time().setTimeScale(0.0f);
            const std::string digitBefore = label("Canvas/SecondChance/Digit");
            const float timerBefore = gm.secondChanceTimer, holdOffBefore = gm.weaponRecentlyUsedTimer;
            const bool offeredBefore = game.shown("Canvas/SecondChance"), countingBefore = gm.secondChanceTimerStarted;
            // 6 s is longer than each stage (2, 4 and 5.99 s), so a timer running in real time
            // would end during the pause and change a value compared below.
            game.stepSeconds(6.0f);
            EXPECT_EQ(label("Canvas/SecondChance/Digit"), digitBefore);
            EXPECT_EQ(gm.secondChanceTimer, timerBefore);
            EXPECT_EQ(gm.weaponRecentlyUsedTimer, holdOffBefore);
            EXPECT_EQ(game.shown("Canvas/SecondChance"), offeredBefore);
            EXPECT_EQ(gm.secondChanceTimerStarted, countingBefore);
            game.world->time().setTimeScale(1.0f);
        }
        game.step();
        const std::string digit = label("Canvas/SecondChance/Digit");
        if (offerAt < 0 && game.shown("Canvas/SecondChance")) offerAt = since();
        // Adds a digit only when it differs from the last one, so frames showing 5, 5, 4 give
        // "54". The scene authors the label as "?", which must have been blanked to " " by now or
        // it would lead the string.
        if (digit != " " && (digits.empty() || digits.back() != digit[0])) digits += digit;
        if (digitAt < 0 && digit != " ") {
            digitAt = since();
            firstFill = game.component<Image>("Canvas/SecondChance/Indicator").fillAmount;
        }
        if (offerAt >= 0 && endAt < 0 && !game.shown("Canvas/SecondChance")) endAt = since();
        if (lostAt < 0 && gm.levelFailed) lostAt = since();
    }
    const double frame = GameHarness::frameSeconds;
    EXPECT_NEAR(offerAt, 2.0 + frame, 1.5 * frame);
    EXPECT_TRUE(gm.secondChanceIsActive);
    EXPECT_NEAR(digitAt - offerAt, 4.0, 1.5 * frame);
    EXPECT_NEAR(firstFill, 1.0f, 0.01f);
    EXPECT_EQ(digits, "543210");
    EXPECT_NEAR(endAt - digitAt, 5.99, 1.5 * frame);
    // Half a frame of slack admits exactly one frame between the end of the offer and the loss,
    // not zero or two.
    EXPECT_NEAR(lostAt - endAt, frame, 0.5 * frame);
    EXPECT_TRUE(gm.secondChanceUsed);
    EXPECT_TRUE(game.shown("Canvas/LevelFailed"));
    EXPECT_EQ(label("Canvas/SecondChance/Digit"), " ");
}

std::string pauseName(const ::testing::TestParamInfo<float>& param)
{
    // Indexed by parameter position, so the order must match the Values list below.
    const char* const names[] = {"NoPause", "DuringTheHoldOff", "DuringTheCountIn", "DuringTheCountDown"};
    return names[param.index];
}

INSTANTIATE_TEST_SUITE_P(PauseAt, SecondChanceTimeline, ::testing::Values(-1.0f, 1.0f, 4.0f, 8.5f), pauseName);

// What a rewarded video does when it grants a weapon on the offer.
void grantWeaponAndAccept(GameManager& gm, PlayerWeapons& inventory)
{
    // The manager and the inventory hold separate counts, and both must rise; with numberOfWeapons
    // still 0, the manager would have no weapon to resume play with.
    gm.numberOfWeapons += 1;
    inventory.axe += 1;
    inventory.SelectAxe();
    gm.gameOnHold = false;
    gm.UseSecondChance();
}

class AcceptedSecondChance : public LevelTest, public ::testing::WithParamInterface<float> {};

TEST_P(AcceptedSecondChance, ResumesPlayAndRunningOutAgainLosesWithoutASecondOffer)
{
    const float acceptAfterOffer = GetParam();
    loadLevel({.axe = 1, .enemies = 1});
    aimAndLift();
    game.stepSeconds(2.1f);
    ASSERT_TRUE(game.shown("Canvas/SecondChance"));
    game.stepSeconds(acceptAfterOffer);
    grantWeaponAndAccept(manager(), weapons());
    game.step();
    EXPECT_FALSE(game.shown("Canvas/SecondChance"));
    EXPECT_FALSE(manager().isEndingUIShowed);
    EXPECT_FALSE(manager().secondChanceIsActive);
    EXPECT_FALSE(manager().gameOnHold);

    aimAndLift();
    game.stepSeconds(1.9f);
    EXPECT_FALSE(manager().levelFailed);
    game.stepSeconds(0.2f);
    EXPECT_TRUE(manager().levelFailed);
    // The count-down left running in the background changes nothing visible when it ends.
    game.stepSeconds(12.0f);
    // 12 s outlast the whole offer of 4 + 5.99 s, so for both parameters the old count-down has
    // ended by now.
    EXPECT_TRUE(game.shown("Canvas/LevelFailed"));
    EXPECT_FALSE(game.shown("Canvas/SecondChance"));
    EXPECT_FALSE(manager().secondChanceIsActive);
}

// 1 s is within the 4 s count-in; 6 s is about 2 s into the count-down.
INSTANTIATE_TEST_SUITE_P(AcceptedAfter, AcceptedSecondChance, ::testing::Values(1.0f, 6.0f),
                         [](const ::testing::TestParamInfo<float>& param) {
                             return std::string(param.index == 0 ? "DuringTheCountIn" : "DuringTheCountDown");
                         });

TEST_F(LevelTest, AWinAfterTheLateCountDownEndIsNotStoredASecondTime)
{
    loadLevel({.axe = 1, .enemies = 1});
    aimAndLift();
    game.stepSeconds(2.1f);
    ASSERT_TRUE(game.shown("Canvas/SecondChance"));
    game.stepSeconds(1.0f);
    grantWeaponAndAccept(manager(), weapons());
    manager().numberOfEnemies = 0; // the granted axe finds the last enemy
    game.step();
    ASSERT_TRUE(game.shown("Canvas/LevelCompleted"));
    // The one granted weapon left meets twoStars = 1 but not threeStars = 3, hence 2.
    ASSERT_EQ(game.read("Level3"), 2);
    // A second store of the win would raise this 0 back to 2, so it reveals whether the repeated
    // decision writes.
    game.write("Level3", 0);
    game.stepSeconds(12.0f); // the count-down ends and clears the ending flag; the win is decided again
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted"));
    EXPECT_EQ(game.read("Level3"), 0);
}

TEST_F(LevelTest, PlayerDeathShowsItsPanelOnceTheDecisionRuns)
{
    struct Case {
        const char* what;
        int enemies, weaponsLeft;
        bool lostPanelAlreadyUp;
        bool diedShown, failedShown, completedShown, offerShown;
    };
    // No throw is made, so no hold-off delays the decision and one frame is enough. Dying with no
    // weapons and two enemies left shows both panels; with one enemy left, neither the offer nor
    // the lost panel appears.
    const Case cases[] = {
        {"enemies and weapons left", 2, 3, false, true, false, false, false},
        {"the weapons run out in the same frame", 2, 0, false, true, true, false, false},
        {"the lost panel is already up", 2, 3, true, false, true, false, false},
        {"no enemy left: no win for a dead player", 0, 3, false, true, false, false, false},
        {"one enemy, no weapon: no offer for a dead player", 1, 0, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        loadLevel({.axe = 3, .enemies = 2});
        manager().numberOfEnemies = c.enemies;
        manager().numberOfWeapons = c.weaponsLeft;
        if (c.lostPanelAlreadyUp) game.object("Canvas/LevelFailed").setActive(true);
        player().KillPlayer();
        game.step();
        EXPECT_EQ(game.shown("Canvas/PlayerDied"), c.diedShown) << c.what;
        EXPECT_EQ(game.shown("Canvas/LevelFailed"), c.failedShown) << c.what;
        EXPECT_EQ(game.shown("Canvas/LevelCompleted"), c.completedShown) << c.what;
        EXPECT_EQ(game.shown("Canvas/SecondChance"), c.offerShown) << c.what;
        EXPECT_TRUE(!c.diedShown || manager().gameOnHold) << c.what;
    }
}

TEST_F(LevelTest, RestartPaysOneEnergyAndLoadsAFreshRunOfTheLevel)
{
    loadLevel({.axe = 2, .enemies = 2});
    throwOnce();
    ASSERT_EQ(manager().numberOfWeapons, 1);
    const GameManager* before = &manager();
    manager().RestartLevel();
    game.step(2);
    EXPECT_NE(&manager(), before);
    EXPECT_EQ(game.world->activeSceneName(), "Level003");
    EXPECT_EQ(manager().numberOfWeapons, 2);
    // 4 of 5: the spent energy outlives the reload of the scene that holds the pool.
    EXPECT_EQ(game.component<EnergyPool>("LifeSystem-Classic").currentEnergy(), 4);
}

TEST_F(LevelTest, RestartWithoutEnergyShowsThePanelAndKeepsTheRun)
{
    loadLevel({.axe = 2, .enemies = 2});
    // Emptied below so that the restart is refused. The reference can be kept over the later steps
    // because a refused restart does not reload the scene.
    EnergyPool& pool = game.component<EnergyPool>("LifeSystem-Classic");
    while (pool.currentEnergy() > 0) pool.consumeOne();
    throwOnce();
    const GameManager* before = &manager();
    manager().RestartLevel();
    game.step(2);
    EXPECT_EQ(&manager(), before);
    EXPECT_TRUE(game.shown("Canvas/NotEnoughEnergy"));
    EXPECT_EQ(manager().numberOfWeapons, 1);
    EXPECT_EQ(pool.currentEnergy(), 0);
}

TEST_F(LevelTest, StartGameReleasesTheHoldAndHidesTheDialogAfterItsExit)
{
    loadLevel({.axe = 1, .enemies = 1, .gameOnHold = true});
    EXPECT_TRUE(manager().gameOnHold);
    manager().StartGame();
    // Checked before a frame runs: the hold is released inside StartGame itself, while the
    // animator's state is read only after the next frame.
    EXPECT_FALSE(manager().gameOnHold);
    game.step();
    EXPECT_TRUE(game.component<Animator>("DialogBox").isInState("Leaving"));
    // Still shown after 1.4 s and hidden after 1.6 s, so the dialog goes about 1.5 s after
    // StartGame.
    game.stepSeconds(1.4f);
    EXPECT_TRUE(game.shown("DialogBox"));
    game.stepSeconds(0.2f);
    EXPECT_FALSE(game.shown("DialogBox"));
}

} // namespace
} // namespace cd::test
