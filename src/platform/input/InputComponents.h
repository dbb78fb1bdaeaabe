#pragma once

namespace cd {

// Registers the input components (Touchpad, TouchZone, TapGesture, BackButtonBinding)
// with the component registry.
void registerInputComponents();

} // namespace cd
