#pragma once

#include "platform/sound/AudioBackend.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace cd {

// Plays through a silent stand-in while the real backend is made on a worker thread,
// then through that one. Opening a sound device takes from a few milliseconds to over a
// tenth of a second (with no sound card SDL waits for ALSA's device probe to stop), and
// no frame should wait for it. When the backend arrives, looping voices that still play
// move over to it with their volume and pitch; a one-shot already under way ends
// silently. If the opening gives nothing, everything stays silent.
//
// Destroying it waits for an opening still under way.
class DeferredAudioBackend final : public AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;

    // Runs `open` on a worker thread; what it makes takes over at the first update()
    // after it is done. Later calls are ignored.
    void openInBackground(Opener open);
    // Waits for an opening under way and lets its backend take over now.
    void finishOpening();
    // What plays now: the stand-in until an opened backend took over.
    const AudioBackend& current() const;

    std::string_view name() const override { return current().name(); }
    VoiceId play(std::string_view clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    void update(float unscaledSeconds) override;

private:
    struct Voice {
        AudioBackend* on = nullptr;
        VoiceId inner = 0;
        std::string clip;
        VoiceSettings settings;
    };

    void takeOver(std::unique_ptr<AudioBackend> opened);
    AudioBackend& target();
    Voice* find(VoiceId voice);

    SilentAudioBackend standIn_;
    std::unique_ptr<AudioBackend> opened_;
    std::future<std::unique_ptr<AudioBackend>> opening_; // its destructor waits for the worker
    bool openingStarted_ = false;
    bool paused_ = false;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

} // namespace cd
