/*
 * Loads the window, sound and network modules with dlopen and hands out the function table that
 * each entry point returns. The public loaders share loadOnce, which runs loadBeside on the first
 * call and keeps the outcome in statics. A failure is kept too: later calls repeat its message and
 * do not try again.
 */
#include "platform/device/Devices.h"

#include "platform/engine/ExecutableFolder.h"

#include <dlfcn.h>

#include <mutex>

namespace cd {

namespace {

template <class Module>
struct Loaded {
    const Module* module = nullptr;
    std::string error;
};

// Only the file beside the executable, by its full path: no search path can slip in
// another library. It stays loaded for the life of the process.
template <class Module>
Loaded<Module> loadBeside(const char* file, const char* entryName)
{
    Loaded<Module> result;
    std::error_code ec;
    const auto folder = executableFolder(ec);
    if (ec) {
        result.error = std::string("cannot find the game's folder (/proc/self/exe: ") + ec.message() + ")";
        return result;
    }
    const auto path = folder / file;
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not at some
    // later call into the module.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        result.error = why ? why : path.string() + ": does not load";
        return result;
    }
    using Entry = const Module* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, entryName));
    if (!entry) {
        result.error = path.string() + ": has no \"" + entryName + "\"";
        return result;
    }
    result.module = entry();
    return result;
}

// The statics exist per Module type, not per file name, so two modules sharing one struct type
// would share one result. Threads that arrive during the first load wait for it in call_once.
template <class Module>
const Module* loadOnce(const char* file, const char* entryName, std::string& error)
{
    static std::once_flag once;
    static Loaded<Module> loaded;
    std::call_once(once, [&] { loaded = loadBeside<Module>(file, entryName); });
    if (!loaded.module) error = loaded.error;
    return loaded.module;
}

} // namespace

const WindowModule* loadWindowModule(std::string& error) { return loadOnce<WindowModule>(windowModuleFile, windowModuleEntry, error); }

const SoundModule* loadSoundModule(std::string& error) { return loadOnce<SoundModule>(soundModuleFile, soundModuleEntry, error); }

const NetworkModule* loadNetworkModule(std::string& error) { return loadOnce<NetworkModule>(networkModuleFile, networkModuleEntry, error); }

} // namespace cd
