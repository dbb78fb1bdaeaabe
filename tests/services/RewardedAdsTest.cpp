/*
 * Follows a rewarded video from the button that asks for it to what the player gets: a weapon in
 * the second-chance offer or units in the energy pool. Most of it runs on a small level with one
 * goblin and one axe, while the energy tests also use the menu and the store. The usual order is
 * to load, wait for the placement, bring up the offer, press and then call `watch` with the wanted
 * ending. Handlers share one SDK, so several can hear the same finished film, and the tests check
 * that the one that asked is the one that grants.
 */
#include "core/GameManager.h"
#include "core/PlayerWeapons.h"
#include "platform/packages/EnergyPool.h"
#include "services/RewardedAds.h"
#include "services/RewardedAdsEnergy.h"
#include "shell/LaunchController.h"
#include "services/RewardedVideoFixture.h"
#include "support/ScriptedFinger.h"
#include "world/EnemyController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cd::test {
namespace {

// A level on the shared base: one goblin that takes two hits, one axe.
const char* lastStandLevel = R"({"include": "LevelBase", "objects": [
  {"template": "MeadowGround", "name": "Ground"},
  {"template": "Goblin", "name": "Goblin", "position": [0, 0, 9], "rotation": [0, 180, 0],
   "components": [{"type": "EnemyController", "health": 2}]},
  {"name": "GameManager", "components": [{"type": "GameManager", "twoStars": 1, "threeStars": 2}, {"type": "PlayerWeapons", "axe": 1}]}
]})";

class RewardedAdsTest : public ::testing::Test {
protected:
    // Returns with the video already loaded. A test that needs it still loading has to load the
    // level by itself.
    void loadLevel()
    {
        game.addScene("Level007", lastStandLevel);
        ASSERT_EQ(game.load("Level007"), "");
        game.step();
        ads.waitUntilLoaded();
    }
    // The level's weapons used up with its one enemy left: the offer opens.
    void runOutOfWeapons()
    {
        // The stock is held twice, as a count for each kind and as the manager's total. Both are
        // cleared so that they agree when the manager looks on the next frame.
        weapons().axe = 0;
        manager().numberOfWeapons = 0;
        game.step();
        ASSERT_TRUE(game.shown("Canvas/SecondChance"));
    }
    // Call it once the video has been asked for. A finished film is waited out, a skipped one is
    // closed by its button, and a failed one has nothing to wait for. The last frame lets the
    // result take effect before the caller checks it.
    void watch(ShowResult outcome)
    {
        if (outcome == ShowResult::Failed) return game.step(); // the film never comes up
        ASSERT_TRUE(ads.filmShown());
        if (outcome == ShowResult::Finished) ads.watchToTheEnd();
        if (outcome == ShowResult::Skipped) ads.pressOnFilm("CloseButton");
        game.step();
    }
    int energy() const { return pool().currentEnergy(); }
    // Looked up at each call, so it finds the pool of whichever scene is loaded.
    EnergyPool& pool() const { return game.component<EnergyPool>("LifeSystem-Classic"); }
    void emptyThePool()
    {
        while (energy() > 0) pool().consumeOne();
    }
    // Counted, not just looked for, so a press that logs the line twice, or a second refusal,
    // shows up in the number.
    int notReadyLines() const
    {
        const auto& lines = game.log.lines();
        return int(std::count(lines.begin(), lines.end(), "Rewarded video is not ready at the moment! Please try again later!"));
    }
    GameManager& manager() const { return game.component<GameManager>("GameManager"); }
    // Sits on the same object as the manager, as the level text above sets it up.
    PlayerWeapons& weapons() const { return game.component<PlayerWeapons>("GameManager"); }
    RewardedAds& weaponVideo() const { return game.component<RewardedAds>("RewardedAds"); }

    // The fixture and the finger below are built on this harness, so it has to come first.
    GameHarness game;
    RewardedVideoFixture ads{game};
    ScriptedFinger finger{game};
};

TEST_F(RewardedAdsTest, AFinishedVideoForASwordGivesOneSwordAndEndsTheSecondChance)
{
    loadLevel();
    runOutOfWeapons();
    // Called directly because the offer's own button grants an axe, and this test wants another
    // kind.
    weaponVideo().ShowRewardedVideo("Sword");
    game.step();
    watch(ShowResult::Finished);

    EXPECT_EQ(weapons().sword, 1);
    EXPECT_EQ(weapons().WeaponOnUse, "Sword");
    EXPECT_FALSE(game.shown("Canvas/WeaponBar/SwordButton/Disabled"));
    EXPECT_EQ(game.component<Text>("Canvas/WeaponBar/SwordButton/Badge/Count").text, "1");
    // From 0 back to 1: the total has to follow the new sword, or the manager would still count
    // the player as out of weapons.
    EXPECT_EQ(manager().numberOfWeapons, 1);
    EXPECT_FALSE(manager().gameOnHold);
    EXPECT_TRUE(manager().secondChanceUsed);
    EXPECT_FALSE(manager().secondChanceIsActive);
    EXPECT_FALSE(game.shown("Canvas/SecondChance"));
    EXPECT_TRUE(game.shown("Player/Body/Torso/ArmR/ForearmR/HandR/Grip/Sword"));
}

TEST_F(RewardedAdsTest, ASkippedOrFailedVideoGrantsNothingAndLeavesTheOfferOpen)
{
    struct Case {
        ShowResult outcome;
        HouseVideoForcing forced;
        // Whether the log must carry the error line. A skip is the player's choice and leaves
        // none, a failure does.
        bool warned;
    };
    for (const Case& c : {Case{ShowResult::Skipped, HouseVideoForcing::None, false},
                          Case{ShowResult::Failed, HouseVideoForcing::Failure, true}}) {
        SCOPED_TRACE(int(c.outcome));
        game.log.clear();
        loadLevel();
        runOutOfWeapons();
        // The provider is found in the running scene, so the forcing is set after the level has
        // loaded.
        ads.provider().forced = c.forced;
        finger.press("Canvas/SecondChance/Panel/WatchButton");
        watch(c.outcome);
        EXPECT_EQ(weapons().axe, 0);
        EXPECT_EQ(manager().numberOfWeapons, 0);
        EXPECT_TRUE(manager().gameOnHold);
        // Still active and not yet used up, so the player can try for a video again.
        EXPECT_TRUE(manager().secondChanceIsActive);
        EXPECT_FALSE(manager().secondChanceUsed);
        EXPECT_TRUE(game.shown("Canvas/SecondChance"));
        EXPECT_EQ(game.log.contains("The ad did not finish due to an error."), c.warned);
    }
}

TEST_F(RewardedAdsTest, WithNoVideoReadyOnlyTheLogLineIsWritten)
{
    // Written out instead of `loadLevel()`, which would wait until the video was ready. Here the
    // button is pressed while it is still loading.
    game.addScene("Level007", lastStandLevel);
    ASSERT_EQ(game.load("Level007"), "");
    game.step();
    runOutOfWeapons();
    game.log.clear();
    finger.press("Canvas/SecondChance/Panel/WatchButton");
    // Compares the whole log, so any other line would fail the test as well.
    EXPECT_EQ(game.log.lines(), std::vector<std::string>{"Rewarded video is not ready at the moment! Please try again later!"});
    EXPECT_FALSE(ads.filmShown());
    EXPECT_TRUE(game.shown("Canvas/SecondChance"));
    EXPECT_EQ(game.world->time().timeScale(), 1.0f);
}

TEST_F(RewardedAdsTest, EachKindOfTheTableIsGrantedAndAnyOtherKindOnlyEndsTheSecondChance)
{
    struct Case {
        const char* kind;
        // Points at the count that must grow, and is null for a kind that grants no weapon.
        int PlayerWeapons::*count;
    };
    using P = PlayerWeapons;
    for (const Case& c : {Case{"Axe", &P::axe}, Case{"Hammer", &P::hammer}, Case{"Sword", &P::sword}, Case{"FrostAxe", &P::frostAxe},
                          Case{"Shield", &P::shield}, Case{"MeleeWeapon", &P::meleeWeapon}, Case{"FireAxe", nullptr}}) {
        SCOPED_TRACE(c.kind);
        loadLevel();
        runOutOfWeapons();
        weaponVideo().ShowRewardedVideo(c.kind);
        game.step();
        watch(ShowResult::Finished);
        // The total becomes 1 for FireAxe too, even though none of the counts grows, and the
        // second chance is spent either way.
        EXPECT_EQ(manager().numberOfWeapons, 1);
        EXPECT_TRUE(manager().secondChanceUsed);
        int granted = 0;
        // Adds up all seven counts, `fireAxe` among them. The level's axe was cleared before, so a
        // sum of 1 means that no second kind was granted along with the right one.
        for (int P::*kind : {&P::axe, &P::hammer, &P::sword, &P::frostAxe, &P::fireAxe, &P::shield, &P::meleeWeapon}) granted += weapons().*kind;
        EXPECT_EQ(granted, c.count ? 1 : 0);
        if (c.count) {
            EXPECT_EQ(weapons().*c.count, 1);
            EXPECT_EQ(weapons().WeaponOnUse, c.kind);
        }
    }
}

TEST_F(RewardedAdsTest, OneFinishedVideoGivesOnlyWhatItsOwnButtonAskedFor)
{
    loadLevel();
    emptyThePool();
    // One frame is enough for the handler to start listening, and hiding the panel again leaves
    // two handlers on the same SDK for the film that follows.
    game.object("Canvas/NotEnoughEnergy").setActive(true); // its energy handler now listens too
    game.step();
    game.object("Canvas/NotEnoughEnergy").setActive(false);
    runOutOfWeapons();

    finger.press("Canvas/SecondChance/Panel/WatchButton");
    watch(ShowResult::Finished);
    EXPECT_EQ(weapons().axe, 1);
    EXPECT_EQ(manager().numberOfWeapons, 1);
    // The energy handler heard this film finish as well, but it had not asked for it, so the pool
    // stays empty.
    EXPECT_EQ(energy(), 0);

    // Later the level is lost and the pool is empty: a video for energy gives energy only.
    weapons().axe = 0;
    // The second chance was spent on the first film, so running out again loses the level instead
    // of opening the offer.
    manager().numberOfWeapons = 0;
    game.stepSeconds(0.1f);
    ASSERT_TRUE(game.shown("Canvas/LevelFailed"));
    // Restarting costs energy, and with an empty pool it opens the energy panel in place of a new
    // level.
    finger.press("Canvas/LevelFailed/Panel/RestartButton");
    ASSERT_TRUE(game.shown("Canvas/NotEnoughEnergy"));
    ads.waitUntilLoaded(); // after the last film
    finger.press("Canvas/NotEnoughEnergy/WatchButton");
    watch(ShowResult::Finished);
    EXPECT_EQ(energy(), RewardedAdsEnergy::unitsGranted);
    EXPECT_FALSE(game.shown("Canvas/NotEnoughEnergy"));
    EXPECT_EQ(weapons().axe, 0);
    EXPECT_EQ(manager().numberOfWeapons, 0);
    // The level remains lost and on hold: a video for energy must not act as a second chance.
    EXPECT_TRUE(manager().gameOnHold);
    EXPECT_TRUE(manager().levelFailed);
}

TEST_F(RewardedAdsTest, TheMenusEnergyPanelGivesThreeUnitsAndClosesAfterAFinishedVideo)
{
    ASSERT_EQ(game.load("MainMenu"), "");
    game.step();
    emptyThePool();
    game.object("Canvas/NotEnoughEnergy").setActive(true); // as a level start without energy opens it
    game.step();

    // Straight after the panel first opens its video is still loading.
    finger.press("Canvas/NotEnoughEnergy/WatchButton");
    // One refusal so far, from the press just made.
    EXPECT_EQ(notReadyLines(), 1);
    EXPECT_FALSE(ads.filmShown());

    // The back key while the film plays closes the film, not the panel beneath it.
    ads.waitUntilLoaded();
    finger.press("Canvas/NotEnoughEnergy/WatchButton");
    ASSERT_TRUE(ads.filmShown());
    // The panel must still be open afterwards and the pool still empty, since a film closed by the
    // back key counts as skipped.
    game.input().pressBack();
    game.step(2);
    EXPECT_FALSE(ads.filmShown());
    EXPECT_TRUE(game.shown("Canvas/NotEnoughEnergy"));
    EXPECT_EQ(energy(), 0);

    ads.waitUntilLoaded();
    finger.press("Canvas/NotEnoughEnergy/WatchButton");
    watch(ShowResult::Finished);
    EXPECT_EQ(energy(), 3);
    EXPECT_FALSE(game.shown("Canvas/NotEnoughEnergy"));
}

// The energy store's video card, pressed by the finger: refused at full energy, and never
// past the maximum below it.
TEST_F(RewardedAdsTest, TheStoreRefusesAtFullEnergyAndItsVideoNeverFillsThePoolPastItsMaximum)
{
    ASSERT_EQ(game.load("EnergyStore"), "");
    game.step();
    ads.waitUntilLoaded();

    finger.press("Canvas/RewardedVideo/Watch");
    game.step();
    EXPECT_TRUE(game.shown("Canvas/EnergyFull"));
    EXPECT_FALSE(ads.filmShown());
    // The video was loaded before the press, and no such line in the log shows that the refusal
    // came from the full pool and not from a missing film.
    EXPECT_EQ(notReadyLines(), 0);

    game.object("Canvas/EnergyFull").setActive(false);
    // Leaves 4 of 5. Three units, as the menu's panel gives, would make 7, but the pool stops at
    // 5.
    pool().consumeOne();
    finger.press("Canvas/RewardedVideo/Watch");
    game.step();
    watch(ShowResult::Finished);
    EXPECT_EQ(energy(), 5);
    EXPECT_FALSE(game.shown("Canvas/EnergyFull"));
}

// A player out of weapons watches the film to the end, throws the weapon it gave and wins.
TEST_F(RewardedAdsTest, APlayerOutOfWeaponsWatchesTheFilmThrowsTheGrantedAxeAndWins)
{
    loadLevel();
    finger.press("Canvas/DialogBox/Panel/StartButton");
    // Time for the dialog to go and the level to begin before the first throw.
    game.stepSeconds(1.6f);
    // The goblin's position is lifted by 0.9 so that the throw goes for the body and not the feet.
    // The point is used again for the second throw, so the goblin must not have moved by then.
    const Vec3 goblin = game.object("Goblin").transform().position() + Vec3(0.0f, 0.9f, 0.0f);
    finger.throwAt(finger.aimThrough(goblin));
    game.stepSeconds(2.3f);
    // The first axe takes health from 2 to 1 and was the only one, so the offer opens by itself
    // here.
    ASSERT_EQ(game.component<EnemyController>("Goblin").health, 1);
    ASSERT_TRUE(game.shown("Canvas/SecondChance"));

    finger.press("Canvas/SecondChance/Panel/WatchButton");
    ASSERT_TRUE(ads.filmShown());
    game.stepSeconds(6.0f);
    EXPECT_EQ(ads.countdown(), "6");
    EXPECT_TRUE(game.shown("Canvas/SecondChance")); // beneath the film, held
    // 6.0 + 6.2 = 12.2 s, past the end of the twelve-second film.
    game.stepSeconds(6.2f);
    EXPECT_FALSE(ads.filmShown());
    EXPECT_FALSE(game.shown("Canvas/SecondChance"));
    EXPECT_EQ(weapons().axe, 1);

    finger.throwAt(finger.aimThrough(goblin));
    game.stepSeconds(2.3f);
    EXPECT_TRUE(game.component<EnemyController>("Goblin").isDead);
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted"));
    // The result is stored under "Level7", without the zeros of the scene's name.
    EXPECT_EQ(game.read("Level7"), 1);
}

// The SDK keeps the first identifier it is given and ignores any other, so every handler
// of the content must name the launch scene's.
TEST(RewardedVideoContent, EveryHandlerInTheContentNamesTheLaunchScenesGameIdentifier)
{
    GameHarness game;
    ASSERT_EQ(game.load("Launch"), "");
    // Copied, because the loop below loads other scenes and the controller belongs to this one.
    const std::string launchId = game.component<LaunchController>("Launch").gameId;
    ASSERT_FALSE(launchId.empty());
    int handlers = 0;
    for (const std::string& scene : game.content.sceneNames()) {
        ASSERT_EQ(game.load(scene), "") << scene;
        game.world->forEachObject([&](GameObject& o) {
            for (RewardedVideoHandler* handler : o.getComponents<RewardedVideoHandler>()) {
                ++handlers;
                EXPECT_EQ(handler->gameId, launchId) << scene << ": " << o.name();
                EXPECT_EQ(handler->myPlacementId, "rewardedVideo") << scene << ": " << o.name();
            }
        });
    }
    // Without this the test would pass if the search found no handlers at all.
    EXPECT_GT(handlers, 0);
}

} // namespace
} // namespace cd::test
