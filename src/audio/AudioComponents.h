#pragma once

namespace cd {

// Makes the component classes of audio/ known to the scene loader.
void registerAudioComponents();

} // namespace cd
