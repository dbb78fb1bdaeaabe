/*
 * Starts the object's own audio source after the configured delay, muting it first when the stored
 * sound switch says off.
 */
#include "audio/SoundController.h"

#include "platform/engine/SceneLookup.h"
#include "platform/sound/AudioSource.h"
#include "platform/store/SettingsStore.h"

namespace cd {

void SoundController::describe(ClassBuilder<SoundController>& c) { c.field("delay", &SoundController::delay); }

void SoundController::start()
{
    audioSource = getComponent<AudioSource>();
    if (!audioSource) {
        world().log().error(detail::describeBinder(*this) + ": no AudioSource on its own object");
        return;
    }
    // A stored 1 means sound is off, despite the key's name.
    if (world().store().read("SoundOn") == 1) audioSource->setVolume(0.0f);
    audioSource->playDelayed(delay);
}

} // namespace cd
