#pragma once

namespace cd {

// Makes the component classes of core/ known to the scene loader.
void registerCoreComponents();

} // namespace cd
