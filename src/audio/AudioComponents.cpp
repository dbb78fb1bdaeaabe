#include "audio/AudioComponents.h"

#include "audio/SoundManager.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

void registerAudioComponents() { ComponentRegistry::instance().add<SoundManager>("SoundManager"); }

} // namespace cd
