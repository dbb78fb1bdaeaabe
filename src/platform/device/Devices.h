#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace cd {

class AudioBackend;
class Display;
class Log;
struct WindowSettings;

// What a run with a window and sound gets from SDL, GL and the sound device. They live
// in a module of their own (platform/device/DeviceModule.cpp), loaded only when a run
// asks for them: SDL, SDL_mixer and its codecs pull in some sixty libraries, and mapping
// them took a headless start from about 5 to 25 ms.
struct Devices {
    // Null, and why, when there is no window or no usable GL. Linked shader programs are
    // kept in `shaderCache` if it is set.
    std::unique_ptr<Display> (*openDisplay)(Log& log, const WindowSettings& settings, std::string& error,
                                            const std::filesystem::path& shaderCache);
    // SDL2_mixer on the default device, with one line in the log saying which; null after
    // a warning line when no device opens (the game then runs silent). It can take a
    // tenth of a second, so a windowed run calls it on a worker.
    std::unique_ptr<AudioBackend> (*openAudio)(Log& log);
};

// Loads the device module beside the executable, once; later calls give the same. Null,
// and why, when it is missing or does not load.
const Devices* loadDevices(std::string& error);

// The module's one entry point, looked up by this name.
inline constexpr const char* deviceModuleEntry = "copperdrake_devices";
inline constexpr const char* deviceModuleFile = "copperdrake-devices.so";

} // namespace cd
