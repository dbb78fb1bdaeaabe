#pragma once

namespace cd {

// Makes the component classes of meta/ known to the scene loader.
void registerMetaComponents();

} // namespace cd
