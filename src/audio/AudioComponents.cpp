/*
 * Ties each audio component class to the name that content uses for it; the strings are part of
 * the content format, so renaming a class must leave them alone.
 */
#include "audio/AudioComponents.h"

#include "audio/InGameMusicController.h"
#include "audio/RandomAudioPlay.h"
#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

void registerAudioComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<SoundManager>("SoundManager");
    registry.add<InGameMusicController>("InGameMusicController");
    registry.add<SoundController>("SoundController");
    registry.add<RandomAudioPlay>("RandomAudioPlay");
}

} // namespace cd
