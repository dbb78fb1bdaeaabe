#include "platform/sdl/SdlSubsystem.h"

#include <SDL.h>

#include <mutex>

namespace cd {

namespace {

std::mutex& subsystemMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

int initSdlSubsystem(std::uint32_t flags)
{
    std::lock_guard lock(subsystemMutex());
    return SDL_InitSubSystem(flags);
}

void quitSdlSubsystem(std::uint32_t flags)
{
    std::lock_guard lock(subsystemMutex());
    SDL_QuitSubSystem(flags);
}

} // namespace cd
