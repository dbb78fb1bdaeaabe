#include "platform/sound/DeferredAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace cd {
namespace {

using Call = SilentAudioBackend::Call;

// The "device" is a recording silent backend, handed over by an opener the test releases.
class DeferredAudioBackendTest : public ::testing::Test {
protected:
    ~DeferredAudioBackendTest() override
    {
        if (!released) release.set_value(); // else the worker, and so the backend's end, would wait forever
    }
    void letItOpen()
    {
        release.set_value();
        released = true;
    }
    // Call at most once per test, because a promise gives out its future only once.
    void startOpening()
    {
        // The raw pointer is kept so tests can inspect the device after ownership has passed on.
        opened = new SilentAudioBackend();
        deferred.openInBackground([this, device = opened]() -> std::unique_ptr<AudioBackend> {
            release.get_future().wait();
            return std::unique_ptr<AudioBackend>(device);
        });
    }
    // Needs startOpening first, as `opened` is null until then. Returns copies in the order the
    // device was asked to play.
    std::vector<Call> devicePlays() const
    {
        std::vector<Call> plays;
        for (const Call& c : opened->calls())
            if (c.kind == Call::Kind::Play) plays.push_back(c);
        return plays;
    }

    std::promise<void> release;
    // Setting a promise twice throws, so the destructor has to know whether a test already did.
    bool released = false;
    SilentAudioBackend* opened = nullptr; // owned by `deferred` once it took over
    // Declared after the promise so that it is destroyed first, while the promise its opener waits
    // on still exists.
    DeferredAudioBackend deferred;
};

TEST_F(DeferredAudioBackendTest, UntilTheDeviceIsOpenVoicesPlaySilentlyAndNothingWaitsForIt)
{
    startOpening();
    const VoiceId music = deferred.play("Main_theme", {0.5f, 1.0f, true});
    const VoiceId click = deferred.play("Button", {1.0f, 1.0f, false});
    // Six frames make 100 ms, enough for the click to end but not the loop. A call that waited for
    // the device would hang here.
    for (int i = 0; i < 6; ++i) deferred.update(1.0f / 60.0f); // the opener is still blocked
    EXPECT_EQ(deferred.name(), "silent");
    EXPECT_TRUE(deferred.isPlaying(music));
    EXPECT_FALSE(deferred.isPlaying(click)); // its 60 ms have passed
}

TEST_F(DeferredAudioBackendTest, LoopsStillPlayingMoveToTheDeviceWithTheirVolumeAndPitchAndOneShotsDoNot)
{
    startOpening();
    const VoiceId music = deferred.play("Main_theme", {0.5f, 1.0f, true});
    const VoiceId hammer = deferred.play("Hammer", {1.0f, 1.0f, false});
    const VoiceId stopped = deferred.play("InGameMusic", {1.0f, 1.0f, true});
    // Changed after play, so the device must start with these current values and not the 0.5 and
    // 1.0 first given.
    deferred.setVolume(music, 0.25f);
    deferred.setPitch(music, 1.5f);
    deferred.stop(stopped);
    letItOpen();
    // The opener must be released before this, since the device is expected to be in place on
    // return.
    deferred.finishOpening();

    EXPECT_EQ(&deferred.current(), opened);
    const auto plays = devicePlays();
    // Fatal on mismatch, because plays[0] is read below.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Main_theme");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_TRUE(deferred.isPlaying(music));
    EXPECT_TRUE(deferred.isPlaying(hammer)); // ends on the stand-in, in its own time
    EXPECT_FALSE(deferred.isPlaying(stopped));

    // The same voice id now drives the device's voice.
    deferred.setVolume(music, 0.75f);
    EXPECT_FLOAT_EQ(opened->volumeOf(plays[0].voice), 0.75f);
    deferred.stop(music);
    EXPECT_FALSE(opened->isPlaying(plays[0].voice));
    EXPECT_FALSE(deferred.isPlaying(music));

    const VoiceId later = deferred.play("Button", {});
    EXPECT_EQ(opened->playCount("Button"), 1);
    EXPECT_TRUE(deferred.isPlaying(later));
}

TEST_F(DeferredAudioBackendTest, TheDeviceTakesOverAtTheFirstUpdateAfterItOpened)
{
    startOpening();
    letItOpen();
    // The worker finishes in its own time, so this polls, sleeping at most 500 * 2 ms = 1 s in
    // total.
    for (int i = 0; i < 500 && &deferred.current() != opened; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        deferred.update(0.002f);
    }
    EXPECT_EQ(&deferred.current(), opened);
}

TEST(DeferredAudioBackendNoDevice, WhenOpeningGivesNothingEverythingStaysSilentAndWorks)
{
    DeferredAudioBackend deferred;
    // An opener reports that there is no device by returning null.
    deferred.openInBackground([] { return std::unique_ptr<AudioBackend>(); });
    deferred.finishOpening();
    EXPECT_EQ(deferred.name(), "silent");
    const VoiceId music = deferred.play("Main_theme", {1.0f, 1.0f, true});
    deferred.update(1.0f);
    EXPECT_TRUE(deferred.isPlaying(music));
    deferred.stop(music);
    EXPECT_FALSE(deferred.isPlaying(music));
}

TEST_F(DeferredAudioBackendTest, APauseHoldsVoicesWhereTheyAreAndADeviceOpenedDuringItStartsPaused)
{
    startOpening();
    const VoiceId click = deferred.play("Button", {1.0f, 1.0f, false});
    deferred.setPaused(true);
    // Half a second, far beyond the click's 60 ms, so only the pause can keep it alive.
    for (int i = 0; i < 30; ++i) deferred.update(1.0f / 60.0f);
    EXPECT_TRUE(deferred.isPlaying(click)) << "a held voice does not run out";

    letItOpen();
    deferred.finishOpening();
    // The pause was set before the device existed, so the handover has to pass it on.
    EXPECT_TRUE(opened->paused());
    deferred.setPaused(false);
    EXPECT_FALSE(opened->paused());
    for (int i = 0; i < 30; ++i) deferred.update(1.0f / 60.0f);
    EXPECT_FALSE(deferred.isPlaying(click));
}

} // namespace
} // namespace cd
