/*
 * Drives a menu controller by pressing its bound operations and checks what a press costs and
 * where it leads. An accepted press acts in two stages: click and transition trigger, and for a
 * level the energy, change at once, while the scene changes about 0.4 seconds of stepped frames
 * later. The tests therefore look at the first group right after the press and at the scene name
 * after stepping. The last tests cover the music handover on arriving in a menu and a scene that
 * lacks objects the controller looks for.
 */
#include "NavigationFixture.h"

#include "shell/MenuController.h"

namespace cd::test {
namespace {

const std::string menuObject = R"({"name": "Menu", "components": [{"type": "MenuController", "anim": "Transition", "NotEnoughEnergy": "NotEnoughEnergy"}]})";

class MenuTest : public NavigationTest {
protected:
    void openMenu(const std::string& name = "Chapter01")
    {
        // Landing scenes go in first because addScene replaces the text under a name already
        // present. With openMenu("Shop") the menu scene overwrites the bare "Shop" landing scene;
        // in the other order the menu would be lost.
        addLandingScenes({"Level001", "Level003", "Level008", "Level010", "Level100", "Shop", "MainMenu"});
        loadScene(name, navigationScene(menuObject));
    }
};

struct StartCase {
    const char* what;
    int completed;
    int level;
    const char* loads; // "" when the press does nothing
};

// Lets GoogleTest print a case by its description; without it the struct would be shown as raw
// bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

class StartLevelTest : public MenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartLevelTest, APlayableLevelPaysOneUnitAndLoadsItsZeroPaddedSceneAndALockedOneDoesNothing)
{
    const StartCase& c = GetParam();
    // Stored before the scene loads, so the count is in place whenever the controller reads it.
    game.write("CompletedNumberOfLevels", c.completed);
    openMenu();
    press("Menu", "StartLevel", c.level);
    game.stepSeconds(0.5f);
    const bool plays = *c.loads != '\0';
    EXPECT_EQ(scene(), plays ? c.loads : "Chapter01") << c.what;
    // After a load the world no longer has the Transition and NotEnoughEnergy objects, and the
    // lookups below would throw, so only refused presses go on.
    if (plays) return;
    EXPECT_EQ(energy(), 5) << c.what;
    EXPECT_EQ(clicks(), 0) << c.what << ": a locked level gives no feedback";
    EXPECT_FALSE(transitionFired()) << c.what;
    EXPECT_FALSE(panelShown()) << c.what;
}

// A level is playable up to one past the completed count: with 7 won, level 8 loads and level 9 is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Unlocks, StartLevelTest,
    ::testing::Values(StartCase{"fresh install, level 1", 0, 1, "Level001"}, StartCase{"fresh install, level 2", 0, 2, ""},
                      StartCase{"the next level after 7", 7, 8, "Level008"}, StartCase{"replaying a won level", 7, 3, "Level003"},
                      StartCase{"two beyond the last won", 7, 9, ""}, StartCase{"two digits", 9, 10, "Level010"},
                      StartCase{"three digits", 99, 100, "Level100"}, StartCase{"everything won", 100, 100, "Level100"}),
    [](const ::testing::TestParamInfo<StartCase>& param) {
        // Test names must be unique, so no two cases may repeat the same pair of level and count;
        // the first case becomes "Level1After0Won".
        return "Level" + std::to_string(param.param.level) + "After" + std::to_string(param.param.completed) + "Won";
    });

TEST_F(MenuTest, TheLevelIsPaidAtThePressAndLoadsWhenTheTransitionHasRunItsFourTenths)
{
    openMenu();
    // setEnergy only consumes units, so it can lower the full pool from 5 to 1 but cannot raise
    // it.
    setEnergy(1);
    press("Menu", "StartLevel", 1);
    EXPECT_EQ(energy(), 0) << "paid before the wait";
    EXPECT_TRUE(transitionFired());
    EXPECT_EQ(clicks(), 1);
    game.step(23); // 0.383 s
    EXPECT_EQ(scene(), "Chapter01");
    EXPECT_EQ(energy(), 0);
    game.step(2); // 0.417 s
    EXPECT_EQ(scene(), "Level001");
}

TEST_F(MenuTest, WithNoEnergyAStartShowsThePanelAndPaysPlaysAndLoadsNothingButASceneChangeStillWorks)
{
    openMenu();
    setEnergy(0);
    press("Menu", "StartLevel", 1);
    game.stepSeconds(0.5f);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(scene(), "Chapter01");
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(transitionFired());

    press("Menu", "ChangeScene", std::string("Shop"));
    EXPECT_TRUE(transitionFired());
    EXPECT_EQ(clicks(), 1);
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Shop");
    EXPECT_EQ(energy(), 0);
}

TEST_F(MenuTest, EachSceneChangePressRunsItsOwnTransitionToTheSameScene)
{
    openMenu();
    press("Menu", "ChangeScene", std::string("Shop"));
    game.step();
    press("Menu", "ChangeScene", std::string("Shop"));
    EXPECT_EQ(clicks(), 2);
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Shop");
    EXPECT_EQ(energy(), 5);
}

TEST_F(MenuTest, OnceALevelStartIsPaidFurtherPressesNeitherPayAgainNorLeadElsewhere)
{
    openMenu();
    press("Menu", "StartLevel", 1);
    game.step();
    press("Menu", "StartLevel", 1);
    press("Menu", "ChangeScene", std::string("Shop"));
    // Of the three presses only the first counted: 5 - 1 leaves 4 units, with a single click.
    EXPECT_EQ(energy(), 4);
    EXPECT_EQ(clicks(), 1);
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Level001");
}

TEST_F(MenuTest, AStartOfALevelWithoutASceneTakesNoEnergyAndTheMenuStillAnswers)
{
    game.write("CompletedNumberOfLevels", 100);
    openMenu();
    press("Menu", "StartLevel", 101); // the next after the last: unlocked, but no "Level101" exists
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "Chapter01");
    EXPECT_EQ(energy(), 5);
    EXPECT_FALSE(transitionFired());
    EXPECT_TRUE(game.log.contains("MenuController: level 101 has no scene \"Level101\""));

    press("Menu", "ChangeScene", std::string("MainMenu")); // the back key's binding
    game.stepSeconds(0.5f);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(MenuTest, ArrivingInTheMainMenuSwapsTheInGameMusicForTheThemeOnce)
{
    loadScene("Level003", navigationScene(R"({"name": "Music", "components": [{"type": "InGameMusicController"}]})"));
    // The reference outlives the scene change below because the sound manager is kept across
    // scenes; comparing addresses afterwards shows that the same instance is still in use.
    auto& sound = game.component<SoundManager>("SoundManager");
    ASSERT_EQ(game.audio->playingCount("InGameMusic"), 1);
    ASSERT_FALSE(sound.menuMusicPlaying);

    // Each menu scene brings its own copy of the sound manager, which gives way to the kept one.
    loadScene("MainMenu", navigationScene(menuObject));
    EXPECT_EQ(&game.component<SoundManager>("SoundManager"), &sound);
    EXPECT_EQ(game.audio->playingCount("InGameMusic"), 0);
    EXPECT_EQ(game.audio->playingCount("Main_theme"), 1);
    EXPECT_TRUE(sound.menuMusicPlaying);

    // From one menu scene to the next while the theme plays: it is not restarted.
    loadScene("Options", navigationScene(menuObject));
    loadScene("MainMenu", navigationScene(menuObject));
    EXPECT_EQ(game.audio->playCount("Main_theme"), 1);
    EXPECT_EQ(game.audio->playingCount("Main_theme"), 1);
}

TEST_F(MenuTest, AMenuOutsideTheMainMenuLeavesTheMusicAlone)
{
    openMenu("Shop");
    EXPECT_EQ(game.audio->playCount("Main_theme"), 0);
    EXPECT_FALSE(game.component<SoundManager>("SoundManager").menuMusicPlaying);
}

TEST_F(MenuTest, AMenuWithoutItsSoundManagerOrEnergyPoolSaysSoAndShowsThePanelForALevel)
{
    addLandingScenes({"Level001"});
    // The menu names only its panel. Leaving out the transition, the sound manager and the energy
    // pool makes each missing piece log its own message, and the press must still be answered with
    // the panel.
    loadScene("Bare", R"({"objects": [{"name": "NotEnoughEnergy", "active": false},
        {"name": "Menu", "components": [{"type": "MenuController", "NotEnoughEnergy": "NotEnoughEnergy"}]}]})");
    EXPECT_TRUE(game.log.contains("MenuController on \"Menu\": no active object \"SoundManager\" in the scene")) << game.log.lines().front();
    EXPECT_TRUE(game.log.contains("no active object \"LifeSystem-Classic\" in the scene"));
    EXPECT_TRUE(game.log.contains("\"anim\" is not set"));
    press("Menu", "StartLevel", 1);
    game.stepSeconds(0.5f);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(scene(), "Bare");
}

} // namespace
} // namespace cd::test
