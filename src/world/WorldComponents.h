#pragma once

namespace cd {

// Makes the component classes of world/ known to the scene loader.
void registerWorldComponents();

} // namespace cd
