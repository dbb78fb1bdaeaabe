/*
 * Runs SDL's subsystem init and quit under one shared mutex, held until SDL's call returns.
 */
#include "platform/sdl/SdlSubsystem.h"

#include <SDL.h>

namespace cd {

int initSdlSubsystem(std::uint32_t flags)
{
    std::lock_guard lock(sdlSubsystemMutex());
    return SDL_InitSubSystem(flags);
}

void quitSdlSubsystem(std::uint32_t flags)
{
    std::lock_guard lock(sdlSubsystemMutex());
    SDL_QuitSubSystem(flags);
}

} // namespace cd
