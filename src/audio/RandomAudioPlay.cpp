/*
 * Keeps itself going: start() checks the fields and makes the first pick, and each pick schedules
 * the next. If either field is unset, start() returns before that first call, so no repeat is
 * scheduled.
 */
#include "audio/RandomAudioPlay.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"

#include <algorithm>

namespace cd {

void RandomAudioPlay::describe(ClassBuilder<RandomAudioPlay>& c)
{
    c.field("randomSound", &RandomAudioPlay::randomSound)
        .field("audioSources", &RandomAudioPlay::audioSources)
        .operation("PlayRandomClip", &RandomAudioPlay::PlayRandomClip);
}

void RandomAudioPlay::start()
{
    if (!randomSound) {
        reportUnsetField(*this, "randomSound");
        return;
    }
    if (audioSources.empty()) {
        reportUnsetField(*this, "audioSources");
        return;
    }
    // A short list is logged as an error but still plays: with two clips, `choices` below becomes
    // min(2, 3) = 2.
    if (audioSources.size() < std::size_t(clipsPickedFrom))
        world().log().error(detail::describeBinder(*this) + ": \"audioSources\" holds " + std::to_string(audioSources.size()) + " of the " +
                            std::to_string(clipsPickedFrom) + " clips it picks from; it picks from those");
    PlayRandomClip();
}

void RandomAudioPlay::PlayRandomClip()
{
    // A short list picks from what it has rather than past its end.
    const int choices = std::min(int(audioSources.size()), clipsPickedFrom);
    if (randomSound && choices > 0) {
        randomSound->setClip(audioSources[std::size_t(world().random().range(0, choices))].name);
        randomSound->play();
    }
    // Outside the test above, so the repeat goes on even when there was nothing to play this time.
    // The name matches the operation registered in describe().
    invoke("PlayRandomClip", repeatSeconds);
}

} // namespace cd
