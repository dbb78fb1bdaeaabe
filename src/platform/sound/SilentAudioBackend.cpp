/*
 * Simulates sound playback without a device: requests are appended to calls_, while playing_ holds
 * the voices that would still be heard. play() gives each voice a lifetime from the clip's catalog
 * length and pitch, and update() counts it down. A voice leaves playing_ through stop() or by
 * running out, so non-looping voices end only if update() is called.
 */
#include "platform/sound/AudioBackend.h"

#include "platform/sound/ClipCatalog.h"

#include <algorithm>
#include <iterator>

namespace cd {

VoiceId SilentAudioBackend::play(std::string_view clip, const VoiceSettings& settings)
{
    const VoiceId voice = next_++;
    calls_.push_back({Call::Kind::Play, voice, std::string(clip), settings.volume, settings.pitch, settings.loop});
    const SoundClipInfo* known = findSoundClip(clip);
    const double seconds = known ? known->seconds : 0.0;
    // Lifetime is in real seconds: a 2 s clip at pitch 0.5 lasts 4 s. The 0.01 floor prevents
    // division by zero. A clip not in the catalog gets 0 s, so unless looping it ends at the next
    // unpaused update.
    playing_[voice] = Voice{std::string(clip), settings, seconds / double(std::max(settings.pitch, 0.01f))};
    return voice;
}

void SilentAudioBackend::stop(VoiceId voice)
{
    auto it = playing_.find(voice);
    // Recorded even for a voice that has already ended, with an empty clip name; the name must be
    // read before the erase.
    calls_.push_back({Call::Kind::Stop, voice, it == playing_.end() ? std::string() : it->second.clip});
    if (it != playing_.end()) playing_.erase(it);
}

void SilentAudioBackend::setVolume(VoiceId voice, float volume)
{
    auto it = playing_.find(voice);
    if (it == playing_.end()) return;
    it->second.settings.volume = volume;
    calls_.push_back({Call::Kind::Volume, voice, it->second.clip, volume, it->second.settings.pitch, it->second.settings.loop});
}

void SilentAudioBackend::setPitch(VoiceId voice, float pitch)
{
    auto it = playing_.find(voice);
    if (it == playing_.end()) return;
    // What is left of the clip plays at the new rate.
    it->second.remaining *= double(it->second.settings.pitch) / double(std::max(pitch, 0.01f));
    // Stored only after the rescale above, which needs the old pitch: 3 s left at pitch 1 becomes
    // 1.5 s at pitch 2.
    it->second.settings.pitch = pitch;
    calls_.push_back({Call::Kind::Pitch, voice, it->second.clip, it->second.settings.volume, pitch, it->second.settings.loop});
}

bool SilentAudioBackend::isPlaying(VoiceId voice) const { return playing_.contains(voice); }

void SilentAudioBackend::setPaused(bool paused)
{
    if (paused == paused_) return;
    paused_ = paused;
    calls_.push_back({paused ? Call::Kind::Pause : Call::Kind::Resume, 0, std::string()});
}

void SilentAudioBackend::update(float unscaledSeconds)
{
    if (paused_) return;
    for (auto it = playing_.begin(); it != playing_.end();) {
        Voice& v = it->second;
        if (!v.settings.loop) v.remaining -= double(unscaledSeconds);
        // Looping voices never expire here; erase returns the next iterator, keeping the walk
        // valid.
        it = !v.settings.loop && v.remaining <= 0.0 ? playing_.erase(it) : std::next(it);
    }
}

int SilentAudioBackend::playCount(std::string_view clip) const
{
    // Counts recorded plays, including voices that have since ended.
    return int(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.kind == Call::Kind::Play && c.clip == clip; }));
}

int SilentAudioBackend::playingCount(std::string_view clip) const
{
    return int(std::count_if(playing_.begin(), playing_.end(), [&](const auto& e) { return e.second.clip == clip; }));
}

float SilentAudioBackend::volumeOf(VoiceId voice) const
{
    auto it = playing_.find(voice);
    return it == playing_.end() ? 0.0f : it->second.settings.volume;
}

} // namespace cd
