/*
 * Gives out voice ids of its own and maps each to a backend and that backend's id, so a caller's
 * id outlives a change of backend. Calls on a voice go to the backend recorded with it, while new
 * plays go to the current one. The worker only makes the backend; the switch itself happens inside
 * update() or finishOpening(), on their caller's thread.
 */
#include "platform/sound/DeferredAudioBackend.h"

#include <chrono>

namespace cd {

void DeferredAudioBackend::openInBackground(Opener open)
{
    // An empty opener returns before the flag is set, so it does not use up the one opening.
    if (openingStarted_ || !open) return;
    openingStarted_ = true;
    opening_ = std::async(std::launch::async, std::move(open));
}

void DeferredAudioBackend::finishOpening()
{
    // get() empties the future, so neither this nor update() can take over twice.
    if (opening_.valid()) takeOver(opening_.get());
}

const AudioBackend& DeferredAudioBackend::current() const
{
    if (opened_) return *opened_;
    return standIn_;
}

AudioBackend& DeferredAudioBackend::target()
{
    if (opened_) return *opened_;
    return standIn_;
}

DeferredAudioBackend::Voice* DeferredAudioBackend::find(VoiceId voice)
{
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId DeferredAudioBackend::play(std::string_view clip, const VoiceSettings& settings)
{
    AudioBackend& out = target();
    const VoiceId inner = out.play(clip, settings);
    if (!inner) return 0;
    const VoiceId voice = next_++;
    voices_[voice] = Voice{&out, inner, std::string(clip), settings};
    return voice;
}

void DeferredAudioBackend::stop(VoiceId voice)
{
    if (Voice* v = find(voice)) {
        v->on->stop(v->inner);
        voices_.erase(voice);
    }
}

void DeferredAudioBackend::setVolume(VoiceId voice, float volume)
{
    if (Voice* v = find(voice)) {
        v->settings.volume = volume;
        v->on->setVolume(v->inner, volume);
    }
}

void DeferredAudioBackend::setPitch(VoiceId voice, float pitch)
{
    if (Voice* v = find(voice)) {
        v->settings.pitch = pitch;
        v->on->setPitch(v->inner, pitch);
    }
}

bool DeferredAudioBackend::isPlaying(VoiceId voice) const
{
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.on->isPlaying(it->second.inner);
}

void DeferredAudioBackend::setPaused(bool paused)
{
    paused_ = paused;
    standIn_.setPaused(paused);
    if (opened_) opened_->setPaused(paused);
}

void DeferredAudioBackend::update(float unscaledSeconds)
{
    // A wait of zero seconds only asks whether the worker is done, so the frame does not block.
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) takeOver(opening_.get());
    standIn_.update(unscaledSeconds);
    standIn_.clearCalls(); // nobody reads them here, and a run without a device is long
    if (opened_) opened_->update(unscaledSeconds);
    // Forget voices that ended, so the table does not grow.
    std::erase_if(voices_, [](const auto& entry) { return !entry.second.on->isPlaying(entry.second.inner); });
}

void DeferredAudioBackend::takeOver(std::unique_ptr<AudioBackend> opened)
{
    if (!opened) return;
    opened_ = std::move(opened);
    // Comes before the loops are replayed, so loops moved during a pause start held.
    opened_->setPaused(paused_);
    for (auto& [id, v] : voices_) {
        if (v.on != &standIn_ || !v.settings.loop || !standIn_.isPlaying(v.inner)) continue;
        standIn_.stop(v.inner);
        v.on = opened_.get();
        // The loop starts again from its beginning under the same outer id.
        v.inner = opened_->play(v.clip, v.settings);
    }
}

} // namespace cd
