/*
 * Loads small scenes with a sound manager into the game harness and checks the sources it makes,
 * what it plays and how its switches change volumes. Volumes are read from the sources, and calls
 * and live voices from the silent audio backend. The stored SoundOn and MusicOn values have to be
 * written before the menu is loaded, because the manager applies them in its start. The last test
 * changes scenes to check that the manager is kept and copes with a recorded source that is gone.
 */
#include "audio/SoundManager.h"

#include "audio/SoundManagerScene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace cd::test {
namespace {

// The menu: the sound manager and one more source ("Ambience") that exists when the
// manager is created.
class SoundManagerTest : public ::testing::Test {
protected:
    // A fatal assertion in a helper leaves only the helper, so the calling test goes on after a
    // failed load.
    void loadMenu(const std::string& registry = fullRegistry)
    {
        game.addScene("Menu", R"({"objects": [)" + soundManagerObject(registry) + R"(,
            {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "EnemyHit03", "volume": 0.4}]}]})");
        ASSERT_EQ(game.load("Menu"), "");
        game.step(); // the manager's start
    }
    SoundManager& manager() { return game.component<SoundManager>("SoundManager"); }
    // "object:clip" -> volume, for every source of the menu.
    std::map<std::string, float> volumes()
    {
        // The object's name is part of the key because EnemyHit03 is used twice, by the manager
        // and by "Ambience"; keyed by clip alone, one would overwrite the other.
        std::map<std::string, float> found;
        for (AudioSource* s : AudioSource::all(*game.world)) found[s->gameObject().name() + ":" + s->clipName()] = s->volume();
        return found;
    }
    // The loop runs through all calls, so the latest play of the clip wins; 0 means it was never
    // played.
    VoiceId lastVoiceOf(std::string_view clip) const
    {
        VoiceId voice = 0;
        for (const auto& call : game.audio->calls())
            if (call.kind == SilentAudioBackend::Call::Kind::Play && call.clip == clip) voice = call.voice;
        return voice;
    }

    GameHarness game;
};

TEST_F(SoundManagerTest, EachEntryGetsASourceOfItsOwnWithItsClipVolumePitchAndLoop)
{
    loadMenu();
    ASSERT_EQ(manager().sounds.size(), 11u);
    for (const Sound& s : manager().sounds) {
        ASSERT_TRUE(s.source) << s.name;
        // The sources sit on the manager's own object, so they live as long as it does.
        EXPECT_EQ(&s.source->gameObject(), &manager().gameObject()) << s.name;
        EXPECT_EQ(s.source->clipName(), s.clip.name) << s.name;
    }
    // Every source present at creation is recorded, the scene's other one included.
    EXPECT_EQ(manager().audioSources.size(), 12u);

    manager().PlaySound("WeaponThrow01");
    manager().PlaySound("MainTheme");
    const auto& calls = game.audio->calls();
    // This has to be fatal, as the lines below index both calls.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].clip, "WeaponThrow01");
    EXPECT_FLOAT_EQ(calls[0].volume, 0.6f);
    EXPECT_FLOAT_EQ(calls[0].pitch, 1.2f);
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[1].clip, "Main_theme");
    EXPECT_TRUE(calls[1].loop);
}

// Expected volume of a group of sources; nullopt: as configured.
using Expect = std::optional<float>;
// One row of the table: the stored switches, an operation to call after the start (null for none),
// and the volume expected for each group of clips.
struct SwitchCase {
    const char* what;
    int soundOn, musicOn; // stored before the manager starts
    void (SoundManager::*operation)();
    Expect menuTheme, inGameMusic, hammerAndFrostAxe, everyOther;
};

class SwitchVolumeTest : public SoundManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchVolumeTest, TheSwitchesSetTheVolumesOfRecordedSourcesByClipName)
{
    const SwitchCase& c = GetParam();
    // Written before loadMenu, whose step runs the manager's start; later values would not be seen
    // there.
    game.write("SoundOn", c.soundOn);
    game.write("MusicOn", c.musicOn);
    loadMenu();
    // These repeat the volumes of fullRegistry and of "Ambience" and must be changed along with
    // them. The keys use clip names, so the entry MainTheme appears as Main_theme.
    const std::map<std::string, float> configured = {
        {"SoundManager:Main_theme", 0.8f},    {"SoundManager:InGameMusic", 0.3f},   {"SoundManager:Button", 0.7f},
        {"SoundManager:WeaponThrow01", 0.6f}, {"SoundManager:WeaponThrow02", 0.6f}, {"SoundManager:WeaponThrow03", 0.6f},
        {"SoundManager:EnemyHit02", 0.6f},    {"SoundManager:EnemyHit03", 0.6f},    {"SoundManager:Hammer", 0.9f},
        {"SoundManager:FrostAxe", 0.9f},      {"SoundManager:FireAxe", 0.9f},       {"Ambience:EnemyHit03", 0.4f}};
    if (c.operation) (manager().*c.operation)();

    std::map<std::string, float> expected;
    for (const auto& [source, volume] : configured) {
        // The colon makes the whole clip name count. Everything not named here, FireAxe and the
        // "Ambience" source included, falls under everyOther.
        const Expect& rule = source.ends_with(":Main_theme")                                   ? c.menuTheme
                             : source.ends_with(":InGameMusic")                                ? c.inGameMusic
                             : source.ends_with(":Hammer") || source.ends_with(":FrostAxe") ? c.hammerAndFrostAxe
                                                                                               : c.everyOther;
        // Zero is a rule of its own and means silent; only nullopt keeps the configured volume.
        // After TurnOnSound with sound stored as off, Main_theme stays at 0.8 while FireAxe is
        // expected at 0.5 and not at its configured 0.9.
        expected[source] = rule.value_or(volume);
    }
    // Comparing whole maps also fails on a source that is missing or one too many.
    EXPECT_EQ(volumes(), expected) << c.what;
}

// Turning a switch on does not bring back the registry's volumes but sets fixed ones: 1.0 for the
// menu theme, Hammer and FrostAxe, 0.1 for the in-game music and 0.5 for the rest.
INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchVolumeTest,
    ::testing::Values(
        SwitchCase{"fresh install: nothing runs at start", 0, 0, nullptr, {}, {}, {}, {}},
        SwitchCase{"only the value 1 means off", 2, -1, nullptr, {}, {}, {}, {}},
        SwitchCase{"SoundOn 1: all but the menu theme silent", 1, 0, nullptr, {}, 0.0f, 0.0f, 0.0f},
        SwitchCase{"MusicOn 1: both musics silent", 0, 1, nullptr, 0.0f, 0.0f, {}, {}},
        SwitchCase{"both off", 1, 1, nullptr, 0.0f, 0.0f, 0.0f, 0.0f},
        SwitchCase{"TurnOnSound after sound was off: the music at its own volume", 1, 0, &SoundManager::TurnOnSound, {}, 0.1f, 1.0f, 0.5f},
        SwitchCase{"TurnOnSound with music off: both musics stay silent", 1, 1, &SoundManager::TurnOnSound, 0.0f, 0.0f, 1.0f, 0.5f},
        SwitchCase{"TurnOnMusic after music was off", 0, 1, &SoundManager::TurnOnMusic, 1.0f, 0.1f, {}, {}},
        SwitchCase{"TurnOffSound", 0, 0, &SoundManager::TurnOffSound, {}, 0.0f, 0.0f, 0.0f},
        SwitchCase{"TurnOffMusic", 0, 0, &SoundManager::TurnOffMusic, 0.0f, 0.0f, {}, {}}));

TEST_F(SoundManagerTest, ASwitchReachesASoundThatIsAlreadyPlaying)
{
    loadMenu();
    manager().PlaySound("MainTheme");
    manager().PlaySound("FireAxe");
    // The voices are noted before the switches are used, so the checks follow the sounds already
    // playing and not new ones.
    const VoiceId theme = lastVoiceOf("Main_theme");
    const VoiceId fire = lastVoiceOf("FireAxe");

    manager().TurnOffMusic();
    manager().TurnOffSound();
    EXPECT_FLOAT_EQ(game.audio->volumeOf(theme), 0.0f);
    EXPECT_FLOAT_EQ(game.audio->volumeOf(fire), 0.0f);
    manager().TurnOnMusic();
    manager().TurnOnSound();
    // The theme was configured at 0.8 and the axe at 0.9, so these values can only come from the
    // switches.
    EXPECT_FLOAT_EQ(game.audio->volumeOf(theme), 1.0f);
    EXPECT_FLOAT_EQ(game.audio->volumeOf(fire), 0.5f);
    // Silencing sets the volume to zero without stopping the voice, so the theme carries on.
    EXPECT_TRUE(game.audio->isPlaying(theme));
}

TEST_F(SoundManagerTest, PlayAndStopUseTheFirstEntryOfThatExactName)
{
    // The two entries share a name but not a clip, which shows which one was played.
    loadMenu(R"([{"name": "Button", "clip": "Button", "volume": 0.2}, {"name": "Button", "clip": "Hammer"},
                 {"name": "MainTheme", "clip": "Main_theme", "loop": true}])");
    manager().PlaySound("Button");
    EXPECT_EQ(game.audio->playCount("Button"), 1);
    EXPECT_EQ(game.audio->playCount("Hammer"), 0);

    manager().PlaySound("MainTheme");
    ASSERT_EQ(game.audio->playingCount("Main_theme"), 1);
    manager().StopSound("MainTheme");
    EXPECT_EQ(game.audio->playingCount("Main_theme"), 0);
}

TEST_F(SoundManagerTest, ANameNoEntryCarriesDoesNothingAtAll)
{
    loadMenu();
    manager().PlaySound("MainTheme");
    // The theme's own play call is cleared away, so any call or log line found afterwards comes
    // from the loop.
    game.audio->clearCalls();
    game.log.clear();
    // The near misses show that case and a trailing space count; the theme still playing at the
    // end shows that StopSound did not match them either.
    for (const char* name : {"Nope", "maintheme", "MainTheme ", ""}) {
        manager().PlaySound(name);
        manager().StopSound(name);
    }
    EXPECT_TRUE(game.audio->calls().empty());
    EXPECT_TRUE(game.log.lines().empty());
    EXPECT_EQ(game.audio->playingCount("Main_theme"), 1);
}

TEST_F(SoundManagerTest, TheManagerOutlivesTheMenuAndItsSwitchesSkipWhatItsRecordLost)
{
    loadMenu();
    manager().PlaySound("MainTheme");
    SoundManager* first = &manager();
    // The next menu brings a copy of the manager and a source of its own.
    game.addScene("Shop", R"({"objects": [)" + soundManagerObject() + R"(,
        {"name": "Birds", "components": [{"type": "AudioSource", "clip": "EnemyHit02", "volume": 0.4}]}]})");
    ASSERT_EQ(game.load("Shop"), "");
    game.step();

    // The same address means that the first manager was kept and the shop's copy is gone.
    EXPECT_EQ(&manager(), first);
    EXPECT_EQ(game.world->findAllWithTag(untaggedTag).size(), 2u); // the kept manager and "Birds"
    EXPECT_EQ(game.audio->playingCount("Main_theme"), 1);
    // One play call in all, with the voice still live, means that the theme ran on through the
    // change and was not started again.
    EXPECT_EQ(game.audio->playCount("Main_theme"), 1);

    manager().TurnOffSound(); // "Ambience" went with the menu
    manager().TurnOnSound();
    // "Birds" came after the manager had recorded its sources, so the switches leave it at 0.4.
    EXPECT_FLOAT_EQ(game.component<AudioSource>("Birds").volume(), 0.4f);
    // Entry 2 is Button, configured at 0.7; 0.5 shows that the switches still reached the
    // manager's own sources.
    EXPECT_FLOAT_EQ(manager().sounds[2].source->volume(), 0.5f);
}

} // namespace
} // namespace cd::test
