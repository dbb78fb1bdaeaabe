/*
 * Checks that the settings screen, the stored switches and the sound manager agree. A stored 1
 * means off and 0 means on, for the sound and music keys alike. One test writes values before
 * loading and reads the looks, one presses the switches and reads store, looks and source volume,
 * and one restarts the game to see the stored choice applied again. The scene must be loaded
 * before settings(), looks() or volumeOf() is used, because their lookups throw on a missing
 * object.
 */
#include "shell/SettingsController.h"

#include "audio/SoundManager.h"
#include "audio/SoundManagerScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

std::string settingsScene()
{
    // Both Off looks start active, so a controller that changes nothing at its start would leave
    // "SoundOff MusicOff" showing.
    return R"({"objects": [)" + soundManagerObject() + R"(,
        {"name": "Settings", "components": [{"type": "SettingsController", "SoundOn": "SoundOn", "SoundOff": "SoundOff",
                                             "MusicOn": "MusicOn", "MusicOff": "MusicOff"}]},
        {"name": "SoundOn", "active": false}, {"name": "SoundOff"}, {"name": "MusicOn", "active": false}, {"name": "MusicOff"}]})";
}

class SettingsTest : public ::testing::Test {
protected:
    void open()
    {
        game.addScene("Settings", settingsScene());
        ASSERT_EQ(game.load("Settings"), "");
        game.step();
    }
    SettingsController& settings() { return game.component<SettingsController>("Settings"); }
    // The visible look of each switch, "SoundOn MusicOff" say.
    std::string looks()
    {
        std::string shown;
        for (const char* look : {"SoundOn", "SoundOff", "MusicOn", "MusicOff"})
            if (game.object(look).activeSelf()) shown += shown.empty() ? look : std::string(" ") + look;
        return shown;
    }

    float volumeOf(std::size_t entry) { return game.component<SoundManager>("SoundManager").sounds[entry].source->volume(); }

    GameHarness game;
};

TEST_F(SettingsTest, TheScreenShowsTheStoredSwitches)
{
    const struct {
        int sound, music;
        const char* shown;
    } cases[] = {{0, 0, "SoundOn MusicOn"}, {1, 0, "SoundOff MusicOn"}, {0, 1, "SoundOn MusicOff"}, {1, 1, "SoundOff MusicOff"}, {2, -1, "SoundOn MusicOn"}};
    for (const auto& c : cases) {
        // Each case gets its own game and temporary store, so no switch leaks into the next. In
        // the last case the values 2 and -1, neither 0 nor 1, both show as on.
        GameHarness fresh;
        fresh.write("SoundOn", c.sound);
        fresh.write("MusicOn", c.music);
        fresh.addScene("Settings", settingsScene());
        ASSERT_EQ(fresh.load("Settings"), "");
        fresh.step();
        std::string shown;
        for (const char* look : {"SoundOn", "SoundOff", "MusicOn", "MusicOff"})
            if (fresh.object(look).activeSelf()) shown += shown.empty() ? look : std::string(" ") + look;
        EXPECT_EQ(shown, c.shown) << c.sound << ", " << c.music;
    }
}

TEST_F(SettingsTest, EachSwitchTellsTheSoundManagerStoresItselfAndSwapsItsLook)
{
    const struct {
        void (SettingsController::*press)();
        const char* key;
        int stored;
        const char* shown;
        std::size_t entry; // of the sound registry: 0 the menu theme, 2 "Button"
        float volume;
    } cases[] = {
        {&SettingsController::TurnOffSound, "SoundOn", 1, "SoundOff MusicOn", 2, 0.0f},
        {&SettingsController::TurnOnSound, "SoundOn", 0, "SoundOn MusicOn", 2, 0.5f},
        {&SettingsController::TurnOffMusic, "MusicOn", 1, "SoundOn MusicOff", 0, 0.0f},
        {&SettingsController::TurnOnMusic, "MusicOn", 0, "SoundOn MusicOn", 0, 1.0f},
    };
    open();
    // The rows run in order on one open screen and build on each other: the music rows expect
    // "SoundOn" because the second row turned the sound back on.
    for (const auto& c : cases) {
        (settings().*c.press)();
        EXPECT_EQ(game.read(c.key), c.stored) << c.shown;
        EXPECT_EQ(looks(), c.shown);
        EXPECT_FLOAT_EQ(volumeOf(c.entry), c.volume) << c.shown;
    }
}

TEST_F(SettingsTest, MusicSwitchedOffStaysOffAfterARestart)
{
    open();
    settings().TurnOffMusic();
    // The restart builds a new world on the same store file, so only stored state can carry the
    // choice over.
    game.restartGame();
    open();
    EXPECT_EQ(looks(), "SoundOn MusicOff");
    EXPECT_FLOAT_EQ(volumeOf(0), 0.0f) << "the sound manager silenced the theme at its start";
}

} // namespace
} // namespace cd::test
