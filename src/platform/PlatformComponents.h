#pragma once

namespace cd {

// Registers every component class of the platform (physics, rendering, interface, input,
// animation, sound and the packages), so scene files may name them. Safe to call again.
void registerPlatformComponents();

} // namespace cd
