#pragma once

namespace cd {

// Makes the component classes of shell/ known to the scene loader.
void registerShellComponents();

} // namespace cd
