/*
 * Checks that a SoundController plays the AudioSource on its own object once its delay is over,
 * and at which volume for two stored values of SoundOn. An object without a source has to be
 * logged.
 */
#include "audio/SoundController.h"

#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

// The stored switch and the volume expected of the play: 0 keeps the source's 0.8, and 1 means off
// and gives 0.
struct SwitchCase {
    int soundOn;
    float volume;
};

class SoundControllerTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SoundControllerTest, PlaysItsSourceAfterTheDelayAndIsSilentWhenSoundIsOff)
{
    const SwitchCase& c = GetParam();
    GameHarness game;
    game.write("SoundOn", c.soundOn);
    game.addScene("Level001", R"({"objects": [{"name": "Horn", "components": [
        {"type": "AudioSource", "clip": "FireAxe", "volume": 0.8}, {"type": "SoundController", "delay": 0.5}]}]})");
    ASSERT_EQ(game.load("Level001"), "");

    // 0.45 s is short of the 0.5 s delay and the next step ends at 0.55 s, so the play has to fall
    // between the two checks.
    game.stepSeconds(0.45f);
    EXPECT_EQ(game.audio->playCount("FireAxe"), 0);
    game.stepSeconds(0.1f);
    ASSERT_EQ(game.audio->playCount("FireAxe"), 1);
    EXPECT_FLOAT_EQ(game.audio->calls().back().volume, c.volume) << "SoundOn " << c.soundOn;
}

INSTANTIATE_TEST_SUITE_P(Switch, SoundControllerTest, ::testing::Values(SwitchCase{0, 0.8f}, SwitchCase{1, 0.0f}));

TEST(SoundController, AnObjectWithoutASourceIsLogged)
{
    GameHarness game;
    game.addScene("Level001", R"({"objects": [{"name": "Horn", "components": [{"type": "SoundController", "delay": 0.5}]}]})");
    ASSERT_EQ(game.load("Level001"), "");
    game.stepSeconds(1.0f);
    EXPECT_TRUE(game.log.contains("SoundController on \"Horn\": no AudioSource on its own object"));
}

} // namespace
} // namespace cd::test
