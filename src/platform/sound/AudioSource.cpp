/*
 * Plays one clip at a time for a game object through the backend of its world's AudioSystem. Both
 * play and playDelayed first cancel a waiting start; startVoice then replaces the current voice,
 * at once or when the delay has passed. Two ids carry the state, voice_ for the sound and delayed_
 * for the waiting routine, and 0 means none. Without a world or an AudioSystem nothing sounds, but
 * settings are still kept.
 */
#include "platform/sound/AudioSource.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/sound/AudioSystem.h"
#include "platform/sound/ClipCatalog.h"

#include <algorithm>

namespace cd {

namespace {

constexpr float minPitch = 0.05f;
constexpr float maxPitch = 4.0f;

std::string knownClips()
{
    std::string list;
    for (const SoundClipInfo& c : soundClips) list += (list.empty() ? "" : ", ") + std::string(c.name);
    return list;
}

} // namespace

FieldError FieldCodec<SoundClipName>::decode(const Value& v, SoundClipName& out, DecodeContext&)
{
    // Null and empty text both mean no clip; an unknown name fails and leaves `out` as it was.
    if (v.isNull()) {
        out.name.clear();
        return std::nullopt;
    }
    if (!v.isString()) return detail::expected("a clip name", v);
    if (!v.asString().empty() && !findSoundClip(v.asString())) return "unknown clip \"" + v.asString() + "\" (known: " + knownClips() + ")";
    out.name = v.asString();
    return std::nullopt;
}

void AudioSource::describe(ClassBuilder<AudioSource>& c)
{
    c.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("loop", &AudioSource::loop_)
        .field("playOnAwake", &AudioSource::playOnAwake_)
        .operation("Play", &AudioSource::play)
        .operation("PlayDelayed", &AudioSource::playDelayed)
        .operation("Stop", &AudioSource::stop);
}

void registerSoundComponents() { ComponentRegistry::instance().add<AudioSource>("AudioSource"); }

AudioBackend* AudioSource::backend() const
{
    World* w = gameObject().world();
    AudioSystem* system = w ? w->service<AudioSystem>() : nullptr;
    return system ? &system->backend() : nullptr;
}

void AudioSource::onEnable()
{
    // Scene values are not clamped by the loader.
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    // A scene pitch of 0 becomes 0.05, and 10 becomes 4.
    pitch_ = std::clamp(pitch_, minPitch, maxPitch);
    if (playOnAwake_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play()
{
    cancelDelay();
    startVoice();
}

void AudioSource::startVoice()
{
    AudioBackend* out = backend();
    if (!out) return;
    if (voice_) out->stop(voice_);
    // Cleared before the check below, so an empty clip or a disabled source leaves no old id
    // behind.
    voice_ = 0;
    if (clip_.name.empty() || !isActiveAndEnabled()) return;
    voice_ = out->play(clip_.name, {volume_, pitch_, loop_});
}

void AudioSource::playDelayed(float seconds)
{
    // Negated so that NaN, like zero or a negative delay, plays at once.
    if (!(seconds > 0.0f)) {
        play();
        return;
    }
    cancelDelay();
    // The old sound ends now, not when the delay is over.
    if (AudioBackend* out = backend(); out && voice_) out->stop(voice_);
    voice_ = 0;
    if (isActiveAndEnabled()) delayed_ = startRoutine(playAfter(seconds));
}

Routine AudioSource::playAfter(float seconds)
{
    co_await WaitSeconds{seconds};
    // Cleared first because this routine is about to end: a later cancelDelay must not stop it by
    // its old id.
    delayed_ = 0;
    startVoice();
}

void AudioSource::cancelDelay()
{
    if (delayed_) stopRoutine(delayed_);
    delayed_ = 0;
}

void AudioSource::stop()
{
    cancelDelay();
    if (AudioBackend* out = backend(); out && voice_) out->stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const
{
    // A delayed start counts as playing before it has a voice.
    if (delayed_) return true;
    const AudioBackend* out = backend();
    return out && voice_ && out->isPlaying(voice_);
}

bool AudioSource::setClip(std::string_view name)
{
    // Stops even if the name is unchanged or unknown; the new clip needs another play to be heard.
    stop();
    if (name.empty() || findSoundClip(name)) {
        clip_.name = std::string(name);
        return true;
    }
    clip_.name.clear();
    if (World* w = gameObject().world()) w->log().warning("AudioSource on \"" + gameObject().name() + "\": unknown clip \"" + std::string(name) + "\"; it plays nothing");
    return false;
}

void AudioSource::setVolume(float volume)
{
    // Kept even with no voice, so the next play uses it.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* out = backend(); out && voice_) out->setVolume(voice_, volume_);
}

void AudioSource::setPitch(float pitch)
{
    pitch_ = std::clamp(pitch, minPitch, maxPitch);
    if (AudioBackend* out = backend(); out && voice_) out->setPitch(voice_, pitch_);
}

std::vector<AudioSource*> AudioSource::all(const World& world)
{
    std::vector<AudioSource*> found;
    world.forEachObject([&](GameObject& o) {
        for (AudioSource* s : o.getComponents<AudioSource>()) found.push_back(s);
    });
    return found;
}

} // namespace cd
