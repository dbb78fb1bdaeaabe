/*
 * Plays the shared level base from its opening dialog to a throw, a win, a defeat and a pause. The
 * tests register a scene as Level001 that includes LevelDemo, tap buttons at the centre of their
 * current rectangles, let game time run and then read labels, visibility, component fields and
 * saved values. Saved values a test depends on are written before the scene loads. Waits between a
 * tap and a check matter, because dialogs, panels and scene changes take time to finish.
 */
#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/PlayerController.h"
#include "core/PlayerWeapons.h"
#include "platform/anim/Animator.h"
#include "platform/packages/EnergyPool.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The demo level under a level's name, as every level is played: the shared base plus a
// small arena with three enemies.
class LevelBaseTest : public ::testing::Test {
protected:
    // `extraObjects` is pasted between the brackets of a JSON array, so it must be comma-separated
    // objects without brackets of their own; empty text leaves an empty array. A failed ASSERT in
    // here returns from this helper, not from the test that called it.
    void load(const std::string& extraObjects = "")
    {
        game.addScene("Level001", R"({"include": "LevelDemo", "objects": [)" + extraObjects + "]}");
        ASSERT_EQ(game.load("Level001"), "");
        game.step();
    }
    // The rectangle is read at the moment of the call, so a panel that is still moving is tapped
    // where it stands now.
    void press(std::string_view path)
    {
        game.tap(game.canvasPoint(game.ui().rectOf(game.object(path)).center()));
    }
    std::string label(std::string_view path) const { return game.component<Text>(path).text; }
    GameManager& manager() const { return game.component<GameManager>("GameManager"); }
    PlayerWeapons& weapons() const { return game.component<PlayerWeapons>("GameManager"); }

    // Google Test builds a new fixture for each TEST_F, so stock, coins and energy changed in one
    // test do not reach the next.
    GameHarness game;
};

TEST_F(LevelBaseTest, TheBaseHoldsEveryObjectTheLevelBindsToAndStartsWithoutAComplaint)
{
    load();
    // The message after << is evaluated only when the expectation fails, which is why front() is
    // not called on an empty list.
    EXPECT_TRUE(game.complaints().empty()) << game.complaints().front();
    for (const char* path : {"Main Camera", "Sun", "Environment", "Player", "AimPosition", "Target", "MeleeTarget", "Canvas/Touchpad",
                             "Canvas/DialogBox", "Canvas/WeaponBar", "Canvas/TopBar/PauseButton"})
        EXPECT_NO_THROW(game.object(path)) << path;
    EXPECT_NO_THROW(game.component<PlayerController>("Player"));
    EXPECT_NO_THROW(game.component<EnergyPool>("LifeSystem-Classic"));
    EXPECT_EQ(manager().numberOfEnemies, 3);
    EXPECT_EQ(manager().numberOfWeapons, 7);
    EXPECT_TRUE(manager().gameOnHold); // until the dialog's start

    // The weapon bar shows the kinds in stock with their counts, the first one selected,
    // and the character holds it.
    EXPECT_EQ(label("Canvas/WeaponBar/AxeButton/Badge/Count"), "3");
    EXPECT_EQ(label("Canvas/WeaponBar/ShieldButton/Badge/Count"), "1");
    EXPECT_TRUE(game.shown("Canvas/WeaponBar/AxeButton/Selected"));
    EXPECT_FALSE(game.shown("Canvas/WeaponBar/SwordButton"));
    EXPECT_TRUE(game.shown("Player/Body/Torso/ArmR/ForearmR/HandR/Grip/Axe"));
    EXPECT_FALSE(game.shown("Player/Body/Torso/ArmR/ForearmR/HandR/Grip/Hammer"));

    const char* const played[] = {"Button",        "MainTheme",  "InGameMusic", "WeaponThrow01", "WeaponThrow02", "WeaponThrow03",
                                  "EnemyHit02",    "EnemyHit03", "Hammer",      "FrostAxe",      "FireAxe"};
    // The expected names are spelled out here rather than taken from the registry, so a sound that
    // is renamed or dropped there fails under its old name.
    const auto& sounds = game.component<SoundManager>("SoundManager").sounds;
    for (const char* name : played)
        EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; })) << name;
}

// The hold ends with the tap itself, while the dialog may take up to 1.6 seconds to disappear; the
// two are checked on either side of that wait.
TEST_F(LevelBaseTest, StartReleasesTheLevelAndAFingerOnThePadAimsAndThrowsTheSelectedWeapon)
{
    load();
    press("Canvas/DialogBox/Panel/StartButton");
    EXPECT_FALSE(manager().gameOnHold);
    game.stepSeconds(1.6f);
    EXPECT_FALSE(game.shown("Canvas/DialogBox"));

    const Vec3 aimBefore = game.object("AimPosition").transform().position();
    game.fingerDown(game.canvasPoint({540, 1300}));
    // A frame runs between touching and dragging, so the game sees the finger land before it sees
    // it move.
    game.step();
    // Canvas y grows downwards: going from (540, 1300) to (640, 1200) is a drag of 100 units right
    // and 100 up, which must raise both x and z of the aim.
    game.fingerMove(game.canvasPoint({640, 1200}));
    game.stepSeconds(0.3f);
    const Vec3 aim = game.object("AimPosition").transform().position();
    EXPECT_GT(aim.x, aimBefore.x);
    EXPECT_GT(aim.z, aimBefore.z);
    EXPECT_TRUE(game.shown("Target"));
    EXPECT_TRUE(game.component<ParticleSystem>("Player/WeaponSpawnPoint/AimLine").isPlaying());
    EXPECT_EQ(game.component<Animator>("Player").currentStateName(), "Aim");

    game.fingerUp(game.canvasPoint({640, 1200}));
    game.stepSeconds(0.4f); // past the throw's release
    // One throw takes one axe from the starting stock of three, and the badge has to follow the
    // count.
    EXPECT_EQ(weapons().axe, 2);
    EXPECT_EQ(label("Canvas/WeaponBar/AxeButton/Badge/Count"), "2");
    EXPECT_FALSE(game.shown("Target"));
}

TEST_F(LevelBaseTest, AWeaponButtonPutsItsKindInTheHandAndMarksIt)
{
    load();
    press("Canvas/DialogBox/Panel/StartButton");
    game.stepSeconds(1.6f);
    // No step follows this tap, so the selection marks and the model in the hand must have changed
    // by the time tap() returns.
    press("Canvas/WeaponBar/HammerButton");
    EXPECT_EQ(weapons().WeaponOnUse, "Hammer");
    EXPECT_TRUE(game.shown("Canvas/WeaponBar/HammerButton/Selected"));
    EXPECT_FALSE(game.shown("Canvas/WeaponBar/AxeButton/Selected"));
    EXPECT_TRUE(game.shown("Player/Body/Torso/ArmR/ForearmR/HandR/Grip/Hammer"));
    EXPECT_FALSE(game.shown("Player/Body/Torso/ArmR/ForearmR/HandR/Grip/Axe"));
}

// The extra objects reuse names from the included base to change what is there: the three enemies
// are switched off, which wins the level without a fight, and the manager gets known thresholds
// and coins. Seven coins lie between 5 and 8, and the second star is expected without the third.
TEST_F(LevelBaseTest, AWinShowsTheCompletedPanelWithItsStarsAndBanksTheLevelsCoins)
{
    game.write("Coins", 120);
    load(R"({"name": "EnemyLeft", "active": false}, {"name": "EnemyMiddle", "active": false}, {"name": "EnemyRight", "active": false},
            {"name": "GameManager", "components": [{"type": "GameManager", "twoStars": 5, "threeStars": 8, "coinCollectedOnThisLevel": 7}]})");
    game.step();
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted"));
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted/Panel/Stars/SecondStarIcon"));
    EXPECT_TRUE(game.shown("Canvas/LevelCompleted/Panel/Stars/SecondStarSplash"));
    EXPECT_FALSE(game.shown("Canvas/LevelCompleted/Panel/Stars/ThirdStarIcon"));
    // The saved result uses the plain level number, "Level1", unlike the padded scene name
    // "Level001". The coins add to the balance written before loading: 120 + 7 = 127.
    EXPECT_EQ(game.read("Level1"), 2);
    EXPECT_EQ(game.read("Coins"), 127);
    game.stepSeconds(1.0f);
    EXPECT_EQ(label("Canvas/LevelCompleted/Panel/Tally/Amount"), "+7");
}

TEST_F(LevelBaseTest, TheCompletedPanelLeadsToTheNextLevelForOneUnitOfEnergyOrToTheChapters)
{
    // A button of the completed panel, the scene it must lead to and the units of energy it costs.
    struct Case {
        const char* button;
        const char* arrivesIn;
        int energyPaid;
    };
    for (const Case& c : {Case{"NextLevelButton", "Level002", 1}, Case{"MapButton", "Levels-Chapter-Main", 0}}) {
        SCOPED_TRACE(c.button);
        // A separate harness per case keeps the first case's spent energy and changed scene out of
        // the second.
        GameHarness fresh;
        // One-object destinations make the arrival independent of what the real scenes contain.
        fresh.addScene("Level002", R"({"objects": [{"name": "Next"}]})");
        fresh.addScene("Levels-Chapter-Main", R"({"objects": [{"name": "Chapters"}]})");
        fresh.addScene("Level001", R"({"include": "LevelDemo", "objects": [
            {"name": "EnemyLeft", "active": false}, {"name": "EnemyMiddle", "active": false}, {"name": "EnemyRight", "active": false}]})");
        ASSERT_EQ(fresh.load("Level001"), "");
        fresh.step(2);
        ASSERT_TRUE(fresh.shown("Canvas/LevelCompleted"));
        EXPECT_TRUE(fresh.complaints().empty()) << fresh.complaints().front();
        // Read before the tap, so the check compares a difference and does not depend on how full
        // the pool starts.
        const int energy = fresh.component<EnergyPool>("LifeSystem-Classic").currentEnergy();
        fresh.stepSeconds(0.5f); // the panel pops in
        const std::string button = std::string("Canvas/LevelCompleted/Panel/") + c.button;
        fresh.tap(fresh.canvasPoint(fresh.ui().rectOf(fresh.object(button)).center()));
        EXPECT_EQ(fresh.component<EnergyPool>("LifeSystem-Classic").currentEnergy(), energy - c.energyPaid);
        fresh.stepSeconds(0.5f); // the scene-change transition
        EXPECT_EQ(fresh.world->activeSceneName(), c.arrivesIn);
    }
}

TEST_F(LevelBaseTest, TheDefeatedPanelOpensWithoutAComplaintAndItsMapButtonLeadsToTheChapters)
{
    game.addScene("Levels-Chapter-Main", R"({"objects": [{"name": "Chapters"}]})");
    load();
    press("Canvas/DialogBox/Panel/StartButton");
    game.stepSeconds(2.0f);
    // Killing the player directly spares the test from waiting for an enemy to reach him.
    game.component<PlayerController>("Player").KillPlayer();
    game.stepSeconds(0.5f);
    ASSERT_TRUE(game.shown("Canvas/PlayerDied"));
    EXPECT_TRUE(game.complaints().empty()) << game.complaints().front();
    press("Canvas/PlayerDied/Panel/MapButton");
    game.stepSeconds(0.5f);
    EXPECT_EQ(game.world->activeSceneName(), "Levels-Chapter-Main");
}

// The second tap arrives while the time scale is zero, so this also shows that the interface still
// answers when game time stands still.
TEST_F(LevelBaseTest, ThePauseButtonStopsTheClockUntilResume)
{
    load();
    press("Canvas/TopBar/PauseButton");
    EXPECT_TRUE(game.shown("Canvas/PausePanel"));
    EXPECT_EQ(game.world->time().timeScale(), 0.0f);
    press("Canvas/PausePanel/Panel/ResumeButton");
    EXPECT_FALSE(game.shown("Canvas/PausePanel"));
    EXPECT_EQ(game.world->time().timeScale(), 1.0f);
}

} // namespace
} // namespace cd::test
