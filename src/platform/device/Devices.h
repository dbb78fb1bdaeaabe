#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace cd {

class AudioBackend;
class Display;
class LeaderboardProvider;
class Log;
struct WindowSettings;

// SDL, GL and SDL_mixer live in two modules beside the game, loaded only when a run asks
// for a window or a sound device: SDL and SDL_mixer's codecs pull in some sixty
// libraries, and mapping them at every start cost a headless run about 20 ms. The sound
// module loads on the worker that opens the device, after the first frame.

// copperdrake-window.so: the window and its GL renderer.
struct WindowModule {
    // Null, and why, when there is no window or no usable GL. Linked shader programs are
    // kept in `shaderCache` if it is set.
    std::unique_ptr<Display> (*openDisplay)(Log& log, const WindowSettings& settings, std::string& error,
                                            const std::filesystem::path& shaderCache);
};

// copperdrake-sound.so: SDL2_mixer on the default device.
struct SoundModule {
    // One line in the log saying which device; null after a warning line when none opens
    // (the game then runs silent).
    std::unique_ptr<AudioBackend> (*openAudio)(Log& log);
};

// copperdrake-network.so: the network leaderboard over cpp-httplib, whose TLS, zlib and
// brotli libraries would add about a quarter of a millisecond to every start.
struct NetworkModule {
    // The leaderboard server at `url`, keeping its account in `folder`.
    std::unique_ptr<LeaderboardProvider> (*openLeaderboard)(const std::string& url, const std::filesystem::path& folder);
};

// Each loads its module beside the executable, once; later calls give the same. Null,
// and why, when it is missing or does not load.
const WindowModule* loadWindowModule(std::string& error);
const SoundModule* loadSoundModule(std::string& error);
const NetworkModule* loadNetworkModule(std::string& error);

// What the modules are called, and their one entry point each.
inline constexpr const char* windowModuleFile = "copperdrake-window.so";
inline constexpr const char* windowModuleEntry = "copperdrake_window_module";
inline constexpr const char* soundModuleFile = "copperdrake-sound.so";
inline constexpr const char* soundModuleEntry = "copperdrake_sound_module";
inline constexpr const char* networkModuleFile = "copperdrake-network.so";
inline constexpr const char* networkModuleEntry = "copperdrake_network_module";

} // namespace cd
