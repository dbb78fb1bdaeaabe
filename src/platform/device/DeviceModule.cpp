// The device module's entry point. Built into copperdrake-devices.so together with the
// window, the GL renderer and the SDL2_mixer backend; platform code it calls resolves
// against the executable.

#include "platform/device/Devices.h"
#include "platform/render/WindowDisplay.h"
#include "platform/sound/SdlMixerBackend.h"

namespace cd {

namespace {

std::unique_ptr<Display> openWindowDisplay(Log& log, const WindowSettings& settings, std::string& error,
                                           const std::filesystem::path& shaderCache)
{
    return WindowDisplay::open(log, settings, error, shaderCache);
}

} // namespace

} // namespace cd

extern "C" __attribute__((visibility("default"))) const cd::Devices* copperdrake_devices()
{
    static const cd::Devices devices{&cd::openWindowDisplay, &cd::openDeviceAudioBackend};
    return &devices;
}
