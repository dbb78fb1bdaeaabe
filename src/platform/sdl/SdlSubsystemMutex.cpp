/*
 * Creates the shared lock on first use, which C++ makes thread-safe.
 */
#include "platform/sdl/SdlSubsystem.h"

namespace cd {

std::mutex& sdlSubsystemMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace cd
