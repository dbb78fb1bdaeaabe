// The window module's entry point, built into copperdrake-window.so with the window and
// the GL renderer; the platform code they call resolves against the game.

#include "platform/device/Devices.h"
#include "platform/render/WindowDisplay.h"

namespace {

std::unique_ptr<cd::Display> openWindowDisplay(cd::Log& log, const cd::WindowSettings& settings, std::string& error,
                                               const std::filesystem::path& shaderCache)
{
    return cd::WindowDisplay::open(log, settings, error, shaderCache);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const cd::WindowModule* copperdrake_window_module()
{
    static const cd::WindowModule module{&openWindowDisplay};
    return &module;
}
