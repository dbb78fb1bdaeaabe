#include "platform/device/Devices.h"

#include <dlfcn.h>

#include <mutex>

namespace cd {

namespace {

std::filesystem::path modulePath(std::string& error)
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "cannot find the executable's folder (/proc/self/exe: " + ec.message() + ")";
        return {};
    }
    return exe.parent_path() / deviceModuleFile;
}

struct LoadResult {
    const Devices* devices = nullptr;
    std::string error;
};

// Only the module beside the executable, by its full path: no search path can slip in
// another library. It stays loaded for the life of the process.
LoadResult loadOnce()
{
    LoadResult result;
    const auto path = modulePath(result.error);
    if (path.empty()) return result;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        result.error = why ? why : path.string() + ": does not load";
        return result;
    }
    using Entry = const Devices* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, deviceModuleEntry));
    if (!entry) {
        result.error = path.string() + ": has no \"" + deviceModuleEntry + "\"";
        return result;
    }
    result.devices = entry();
    return result;
}

} // namespace

const Devices* loadDevices(std::string& error)
{
    static std::once_flag once;
    static LoadResult result;
    std::call_once(once, [] { result = loadOnce(); });
    if (!result.devices) error = result.error;
    return result.devices;
}

} // namespace cd
