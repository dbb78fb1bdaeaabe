#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

// One playing sound, as the backend knows it; 0 is no voice.
using VoiceId = std::uint64_t;

struct VoiceSettings {
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // playback rate: 2 is an octave up and half as long
    bool loop = false;
};

// Where AudioSources send their sound. Clip names are those of ClipCatalog.h.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    virtual VoiceId play(std::string_view clip, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // The SDL backend applies a new pitch from the next play; the silent one at once.
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Holds every voice where it is (a paused voice still counts as playing), and voices
    // that start while paused wait too; unpausing lets them all go on.
    virtual void setPaused(bool paused) = 0;
    // Once a frame with the frame's real time.
    virtual void update(float unscaledSeconds) { (void)unscaledSeconds; }
};

// Plays nothing and keeps every call, for headless runs, machines without an audio
// device, and tests. A voice ends when its clip's length (over its pitch) has passed in
// update() time, or when stopped; a looping voice plays until stopped.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Call {
        enum class Kind { Play, Stop, Volume, Pitch, Pause, Resume };
        Kind kind;
        VoiceId voice;
        std::string clip;
        float volume = 0.0f;
        float pitch = 0.0f;
        bool loop = false;
    };

    std::string_view name() const override { return "silent"; }
    VoiceId play(std::string_view clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    void update(float unscaledSeconds) override;

    bool paused() const { return paused_; }
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Plays of one clip so far, and how many of its voices are playing now.
    int playCount(std::string_view clip) const;
    int playingCount(std::string_view clip) const;
    // The volume the voice has now (0 once it has ended).
    float volumeOf(VoiceId voice) const;

private:
    struct Voice {
        std::string clip;
        VoiceSettings settings;
        double remaining = 0.0; // seconds of real time
    };
    std::vector<Call> calls_;
    std::map<VoiceId, Voice> playing_;
    VoiceId next_ = 1;
    bool paused_ = false;
};

} // namespace cd
