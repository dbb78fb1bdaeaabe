/*
 * Tests AudioSource components without a sound device. The fixture hands a recording silent
 * backend to an AudioSystem tied to the world; sources in that world send their plays, volume
 * changes and stops to it, and world.step moves delayed plays and running voices forward. Tests
 * then read the recorded calls and counts. The last two tests do without the fixture, one to leave
 * the audio system out and one to look at the backend chosen for headless runs.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/ClipCatalog.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace cd {
namespace {

using Call = SilentAudioBackend::Call;

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
    {
        log.setEchoToStderr(false);
        registerSoundComponents();
        auto backend = std::make_unique<SilentAudioBackend>();
        // Taken before the move below empties the pointer. The audio system owns the backend, so
        // this is good only as long as audio lives.
        silent = backend.get();
        audio = std::make_unique<AudioSystem>(world, std::move(backend));
    }
    // The system works on the world, so it has to be gone before the world is destroyed.
    ~AudioSourceTest() override { audio.reset(); }

    AudioSource& source(const std::string& clip, const std::string& objectName = "Speaker")
    {
        AudioSource& s = world.createObject(objectName).addComponent<AudioSource>();
        // Not an ASSERT: googletest's fatal checks return without a value and so do not compile in
        // a function that returns one.
        EXPECT_TRUE(s.setClip(clip));
        return s;
    }
    void frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i) world.step(seconds);
    }

    Log log;
    MemoryStore store;
    World world{log, store};
    SilentAudioBackend* silent = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

// Volume and pitch set before play travel with the Play call, and only the change made during
// playback is recorded on its own. That leaves exactly three calls, all on one voice.
TEST_F(AudioSourceTest, TheSilentBackendRecordsPlaysVolumesAndStops)
{
    AudioSource& s = source("Hammer");
    s.setVolume(0.5f);
    s.setPitch(1.25f);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    s.setVolume(0.2f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    ASSERT_EQ(silent->calls().size(), 3u);
    const Call& play = silent->calls()[0];
    EXPECT_EQ(play.kind, Call::Kind::Play);
    EXPECT_EQ(play.clip, "Hammer");
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    EXPECT_FLOAT_EQ(play.pitch, 1.25f);
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(silent->calls()[1].kind, Call::Kind::Volume);
    EXPECT_FLOAT_EQ(silent->calls()[1].volume, 0.2f);
    EXPECT_EQ(silent->calls()[1].voice, play.voice);
    EXPECT_EQ(silent->calls()[2].kind, Call::Kind::Stop);
    EXPECT_EQ(silent->calls()[2].voice, play.voice);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClipOnANewVoice)
{
    AudioSource& s = source("WeaponThrow01");
    s.play();
    s.play();
    EXPECT_EQ(silent->playCount("WeaponThrow01"), 2);
    // Two plays were recorded but one voice is left: restarting stops the earlier voice rather
    // than layering a second on top.
    EXPECT_EQ(silent->playingCount("WeaponThrow01"), 1);
}

TEST_F(AudioSourceTest, AOneShotEndsAfterItsClipAndALoopPlaysOn)
{
    AudioSource& click = source("Button", "Click");
    AudioSource& music = source("InGameMusic", "Music");
    music.setLoop(true);
    click.play();
    music.play();
    frames(3); // 0.05 s of the 0.06 s click
    EXPECT_TRUE(click.isPlaying());
    // Five frames make 0.083 s, past the end of the click.
    frames(2);
    EXPECT_FALSE(click.isPlaying());
    frames(60 * 20);
    EXPECT_TRUE(music.isPlaying());
    // Entry 1 is the music because the click was played first.
    EXPECT_TRUE(silent->calls()[1].loop);
}

TEST_F(AudioSourceTest, PitchShortensTheClip)
{
    AudioSource& s = source("Button");
    s.setPitch(2.0f);
    s.play();
    frames(2); // 0.033 s: past the 0.03 s a doubled click lasts
    EXPECT_FALSE(s.isPlaying());
}

// At half speed 29 frames make 29/120 = 0.242 s, just under the 0.25 s delay, and the pause adds
// nothing. Two more frames give 31/120 = 0.258 s, one beyond the exact hit so that rounding cannot
// matter.
TEST_F(AudioSourceTest, PlayDelayedWaitsScaledTime)
{
    AudioSource& s = source("FireAxe");
    world.time().setTimeScale(0.5f);
    s.playDelayed(0.25f);
    EXPECT_TRUE(s.isPlaying()) << "a waiting play counts as playing";
    frames(29, 1.0f / 60.0f); // 0.24 s of scaled time
    EXPECT_EQ(silent->playCount("FireAxe"), 0);
    world.time().setTimeScale(0.0f);
    frames(60);
    EXPECT_EQ(silent->playCount("FireAxe"), 0) << "a pause holds the wait";
    world.time().setTimeScale(0.5f);
    frames(2);
    EXPECT_EQ(silent->playCount("FireAxe"), 1);
}

TEST_F(AudioSourceTest, StopOrDeactivatingCancelsADelayedPlay)
{
    AudioSource& stopped = source("Hammer", "Stopped");
    AudioSource& hidden = source("Hammer", "Hidden");
    stopped.playDelayed(0.1f);
    hidden.playDelayed(0.1f);
    stopped.stop();
    hidden.gameObject().setActive(false);
    // Half a second, far beyond the 0.1 s delay, so a play that was not cancelled would have shown
    // up.
    frames(30);
    EXPECT_EQ(silent->playCount("Hammer"), 0);
    EXPECT_FALSE(stopped.isPlaying());
}

// Playing starts as soon as addRoots enables the component, with no step in between. The fields
// must therefore be set by then, which the volume and loop of the first call confirm.
TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEachEnableAndDeactivatingStops)
{
    ContentLibrary content(COPPERDRAKE_TEST_FIXTURES "/content");
    auto built = content.buildSceneFromText(
        R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "Main_theme", "loop": true, "volume": 0.4, "playOnAwake": true}]}]})",
        "Menu.json");
    ASSERT_TRUE(built.ok()) << built.error;
    world.addRoots(std::move(built.roots));
    ASSERT_EQ(silent->playCount("Main_theme"), 1);
    EXPECT_FLOAT_EQ(silent->calls()[0].volume, 0.4f);
    EXPECT_TRUE(silent->calls()[0].loop);

    GameObject* music = world.find("Music");
    music->setActive(false);
    EXPECT_EQ(silent->playingCount("Main_theme"), 0);
    music->setActive(true);
    EXPECT_EQ(silent->playCount("Main_theme"), 2);
}

TEST_F(AudioSourceTest, ASceneNamingAnUnknownClipFailsToLoadAtTheField)
{
    ContentLibrary content(COPPERDRAKE_TEST_FIXTURES "/content");
    auto built = content.buildSceneFromText(R"({"objects": [{"name": "Sfx", "components": [{"type": "AudioSource", "clip": "Hamer"}]}]})", "Arena.json");
    // rfind with position 0 succeeds only at the very start, making this a prefix check. It stops
    // after the first known clip, so the rest of the list may change.
    EXPECT_EQ(built.error.rfind("Arena.json: object \"Sfx\": component \"AudioSource\": field \"clip\": unknown clip \"Hamer\" (known: WeaponThrow01, ", 0), 0u)
        << built.error;
}

TEST_F(AudioSourceTest, AnUnknownClipSetAtRunTimeIsLoggedAndPlaysNothing)
{
    AudioSource& s = source("Hammer");
    EXPECT_FALSE(s.setClip("Hamer"));
    // A refused name also drops the clip set before; the source does not fall back to "Hammer".
    EXPECT_EQ(s.clipName(), "");
    s.play();
    EXPECT_TRUE(silent->calls().empty());
    EXPECT_TRUE(log.contains("AudioSource on \"Speaker\": unknown clip \"Hamer\""));
}

TEST_F(AudioSourceTest, EverySourceIsListedOnActiveObjectsOrNot)
{
    AudioSource& a = source("Hammer", "A");
    GameObject& hiddenObject = world.createObject("Hidden");
    hiddenObject.setActive(false);
    AudioSource& hidden = hiddenObject.addComponent<AudioSource>();
    AudioSource& child = world.createObject("Child", &a.gameObject()).addComponent<AudioSource>();
    // The order follows the hierarchy, not creation: the child was made last but comes right after
    // its parent.
    EXPECT_EQ(audio->sources(), (std::vector<AudioSource*>{&a, &child, &hidden}));
    world.destroy(hiddenObject);
    // A destroyed object's source leaves the list at once, without waiting for a step.
    EXPECT_EQ(AudioSource::all(world), (std::vector<AudioSource*>{&a, &child}));
}

TEST_F(AudioSourceTest, VolumeAndPitchAreKeptInRange)
{
    AudioSource& s = source("Hammer");
    s.setVolume(3.0f);
    s.setPitch(-1.0f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    // Pitch has a floor above zero, so a clip's playing time, its length divided by pitch, stays
    // finite and positive.
    EXPECT_FLOAT_EQ(s.pitch(), 0.05f);
}

TEST_F(AudioSourceTest, OperationsReachTheSourceByName)
{
    AudioSource& s = source("Button");
    ASSERT_TRUE(invokeOperation(s.gameObject(), "Play"));
    EXPECT_EQ(silent->playCount("Button"), 1);
    ASSERT_TRUE(invokeOperation(s.gameObject(), "Stop"));
    ASSERT_TRUE(invokeOperation(s.gameObject(), "PlayDelayed", 0.05f));
    // Four frames are 0.067 s, past the 0.05 s delay. The count of 2 includes the first "Play".
    frames(4);
    EXPECT_EQ(silent->playCount("Button"), 2);
}

// No AudioSystem is attached to this world. Clip names are still checked and kept, but play finds
// nothing to play on.
TEST(AudioWithoutSystem, SourcesKeepTheirSettingsAndPlayNothing)
{
    Log log;
    log.setEchoToStderr(false);
    MemoryStore store;
    World world(log, store);
    registerSoundComponents();
    AudioSource& s = world.createObject("Lonely").addComponent<AudioSource>();
    EXPECT_TRUE(s.setClip("Hammer"));
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.clipName(), "Hammer");
}

TEST(AudioBackendChoice, AHeadlessRunIsSilentAndSaysSoInOneLine)
{
    Log log;
    log.setEchoToStderr(false);
    auto backend = headlessAudioBackend(log);
    EXPECT_EQ(backend->name(), "silent");
    // Compares the whole log, so a second line would fail as well.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"audio: silent (headless run)"});
}

} // namespace
} // namespace cd
