#pragma once

namespace cd {

// Registers every component class the scene files may name: the platform's and the game's.
void registerGameComponents();

} // namespace cd
