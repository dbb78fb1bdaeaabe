/*
 * Opens the SDL2_mixer audio backend on SDL's dummy driver and drives it through the AudioBackend
 * interface. The fixture opens one backend per test over the real sound folder; tests start clips
 * by name, keep the returned voice id, and use that id to poll, change or stop the voice. Id 0
 * means nothing was started. The last test opens its own backend on a folder that does not exist.
 */
#include "platform/engine/Log.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace cd {
namespace {

// SDL's dummy driver mixes in real time with no device, so the mixer backend runs headless.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log.setEchoToStderr(false);
        // SDL picks its driver when audio is initialised, so this has to be set before the backend
        // is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = openSdlMixerBackend(log, soundFolder(), error);
        // A skip in SetUp also keeps the test body from running, so the bodies can use backend
        // without a null check.
        if (!backend) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
    }
    void TearDown() override
    {
        backend.reset();
        unsetenv("SDL_AUDIODRIVER");
    }

    // Declared before backend, so it is destroyed after it.
    Log log;
    std::unique_ptr<AudioBackend> backend;
};

TEST_F(SdlMixerBackendTest, LoadsEveryClipAndPlaysAndStopsVoices)
{
    EXPECT_EQ(backend->name(), "SDL2_mixer");
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("cannot load"), std::string::npos) << line;
    const VoiceId music = backend->play("InGameMusic", {0.5f, 1.0f, true});
    const VoiceId click = backend->play("Button", {1.0f, 1.0f, false});
    ASSERT_NE(music, 0u);
    ASSERT_NE(click, 0u);
    EXPECT_TRUE(backend->isPlaying(music));
    backend->setVolume(music, 0.1f);
    backend->stop(music);
    EXPECT_FALSE(backend->isPlaying(music));
    // The 60 ms click ends by itself.
    for (int i = 0; i < 100 && backend->isPlaying(click); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(backend->isPlaying(click));
}

TEST_F(SdlMixerBackendTest, ManyVoicesAtOnceAndPitchedOnesAllGetAChannel)
{
    std::vector<VoiceId> voices;
    // The second value climbs from 0.8 to 1.19 over the 40 voices, so nearly all of them differ
    // from 1.0.
    for (int i = 0; i < 40; ++i) voices.push_back(backend->play("Hammer", {0.2f, 0.8f + 0.01f * float(i), false}));
    for (VoiceId v : voices) {
        EXPECT_NE(v, 0u);
        // Asked only after all 40 have started, so a voice that lost its channel to a later one
        // fails here.
        EXPECT_TRUE(backend->isPlaying(v));
    }
    EXPECT_EQ(backend->play("NoSuchClip", {}), 0u);
}

TEST(SdlMixerBackendFolder, AMissingSoundFolderIsOneLineAndEveryClipIsSilent)
{
    Log log;
    log.setEchoToStderr(false);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = openSdlMixerBackend(log, "/nonexistent/sounds", error);
    unsetenv("SDL_AUDIODRIVER");
    if (!backend) GTEST_SKIP() << error;
    EXPECT_TRUE(log.contains("audio: sound folder /nonexistent/sounds not found; every clip is silent"));
    EXPECT_EQ(backend->play("Hammer", {}), 0u);
}

} // namespace
} // namespace cd
