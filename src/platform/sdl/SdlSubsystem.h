#pragma once

// Internal to the platform's SDL users (window, sound): keeps SDL out of the header.

#include <cstdint>
#include <mutex>

namespace cd {

// SDL counts its subsystems without a lock, and the audio device opens on a worker
// thread while the window's thread runs, so every init and quit of a subsystem goes
// through these two. Same meaning as SDL_InitSubSystem (0 on success) and SDL_QuitSubSystem.
int initSdlSubsystem(std::uint32_t flags);
void quitSdlSubsystem(std::uint32_t flags);

// The lock of those two. The window and the sound device come in modules of their own,
// each with its copy of the two functions, so the lock lives in the game itself.
std::mutex& sdlSubsystemMutex();

} // namespace cd
