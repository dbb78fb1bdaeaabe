#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class AudioSource;

// Plays its own object's audio source once, `delay` seconds after the scene starts.
// Sources of scenes loaded after the sound manager are out of the manager's reach, so
// this one honours the sound switch itself.
class SoundController : public Component {
public:
    Ref<AudioSource> audioSource; // the source on this object, taken at start
    float delay = 0.0f;

    static void describe(ClassBuilder<SoundController>& c);

protected:
    void start() override;
};

} // namespace cd
