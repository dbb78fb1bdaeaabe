/*
 * Steps a scene with a RandomAudioPlay component through simulated time and checks when it plays
 * and which clips it picks. birdsScene() builds the scene around a clip list, and playsByClip()
 * tallies the play calls that the silent backend recorded.
 */
#include "audio/RandomAudioPlay.h"

#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>

namespace cd::test {
namespace {

std::string birdsScene(const std::string& clips)
{
    // The clips are pasted in as they are, so the argument has to be a complete JSON array.
    return R"({"objects": [{"name": "Birds", "components": [{"type": "AudioSource"},
        {"type": "RandomAudioPlay", "randomSound": "Birds", "audioSources": )" +
           clips + "}]}]}";
}

std::map<std::string, int> playsByClip(const SilentAudioBackend& audio)
{
    std::map<std::string, int> plays;
    for (const auto& call : audio.calls())
        if (call.kind == SilentAudioBackend::Call::Kind::Play) ++plays[call.clip];
    return plays;
}

TEST(RandomAudioPlay, PlaysAtStartAndEveryTenSeconds)
{
    GameHarness game;
    game.addScene("Forest", birdsScene(R"(["EnemyHit02", "EnemyHit03", "Button"])"));
    ASSERT_EQ(game.load("Forest"), "");
    game.step();
    EXPECT_EQ(game.audio->calls().size(), 1u);
    game.stepSeconds(9.9f);
    EXPECT_EQ(game.audio->calls().size(), 1u);
    game.stepSeconds(25.0f); // 10, 20 and 30 s
    int plays = 0;
    for (const auto& [clip, n] : playsByClip(*game.audio)) plays += n;
    // The clock stands near 34.9 s: the play at the start and three more make four, and the next
    // is due at 40 s.
    EXPECT_EQ(plays, 4);
}

TEST(RandomAudioPlay, PicksAmongTheFirstThreeClipsOnly)
{
    GameHarness game;
    game.addScene("Forest", birdsScene(R"(["EnemyHit02", "EnemyHit03", "Button", "Hammer"])"));
    ASSERT_EQ(game.load("Forest"), "");
    // Ten minutes hold about 60 plays, some 20 for each clip if the picks are even, so asking for
    // more than 5 leaves a wide margin.
    game.stepSeconds(600.0f, 0.25f);
    const auto plays = playsByClip(*game.audio);
    EXPECT_EQ(plays.count("Hammer"), 0u);
    for (const char* clip : {"EnemyHit02", "EnemyHit03", "Button"}) EXPECT_GT(plays.count(clip) ? plays.at(clip) : 0, 5) << clip;
}

TEST(RandomAudioPlay, AShortListIsLoggedAndPlaysOnlyWhatItHas)
{
    GameHarness game;
    game.addScene("Forest", birdsScene(R"(["EnemyHit02"])"));
    ASSERT_EQ(game.load("Forest"), "");
    game.stepSeconds(60.0f, 0.25f);
    EXPECT_TRUE(game.log.contains("RandomAudioPlay on \"Birds\": \"audioSources\" holds 1 of the 3 clips it picks from"));
    // Six plays in 60 s is one for every ten seconds, so no turn may be lost to the two clips the
    // list lacks.
    EXPECT_EQ(playsByClip(*game.audio), (std::map<std::string, int>{{"EnemyHit02", 6}}));
}

} // namespace
} // namespace cd::test
