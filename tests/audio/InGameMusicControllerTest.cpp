/*
 * Loads small scenes and checks what an InGameMusicController does in its first frames. In the
 * first test the SoundManager comes from the menu scene and outlives it through its DontDestroy
 * component, so the level needs none of its own. In the second there is no manager, and the
 * controller has to log that without making an audio call.
 */
#include "audio/InGameMusicController.h"

#include "audio/SoundManager.h"
#include "audio/SoundManagerScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

TEST(InGameMusicController, EnteringALevelSwapsTheMenuThemeForTheInGameMusic)
{
    GameHarness game;
    game.addScene("MainMenu", R"({"objects": [)" + soundManagerObject() + "]}");
    game.addScene("Level001", R"({"objects": [{"name": "Music", "components": [{"type": "InGameMusicController"}]}]})");
    ASSERT_EQ(game.load("MainMenu"), "");
    game.step();
    SoundManager& manager = game.component<SoundManager>("SoundManager");
    manager.PlaySound("MainTheme"); // as the menu does
    // Set by hand because this scene has no menu code; otherwise the check that entering the level
    // clears it would prove nothing.
    manager.menuMusicPlaying = true;

    ASSERT_EQ(game.load("Level001"), "");
    game.step();
    EXPECT_EQ(game.audio->playingCount("Main_theme"), 0);
    EXPECT_EQ(game.audio->playingCount("InGameMusic"), 1);
    EXPECT_FALSE(manager.menuMusicPlaying);
    EXPECT_EQ(game.component<InGameMusicController>("Music").soundManager.get(), &manager);
}

TEST(InGameMusicController, ALevelWithoutTheSoundManagerLogsItByName)
{
    GameHarness game;
    game.addScene("Level001", R"({"objects": [{"name": "Music", "components": [{"type": "InGameMusicController"}]}]})");
    ASSERT_EQ(game.load("Level001"), "");
    game.step(3);
    EXPECT_TRUE(game.log.contains("InGameMusicController on \"Music\": no active object \"SoundManager\" in the scene"));
    EXPECT_TRUE(game.audio->calls().empty());
}

} // namespace
} // namespace cd::test
