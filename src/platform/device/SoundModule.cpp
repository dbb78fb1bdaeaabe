// The sound module's entry point, built into copperdrake-sound.so with the SDL2_mixer
// backend; the platform code it calls resolves against the game.

#include "platform/device/Devices.h"
#include "platform/sound/SdlMixerBackend.h"

extern "C" __attribute__((visibility("default"))) const cd::SoundModule* copperdrake_sound_module()
{
    static const cd::SoundModule module{&cd::openDeviceAudioBackend};
    return &module;
}
