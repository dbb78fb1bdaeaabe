#pragma once

#include "platform/sound/AudioBackend.h"

#include <filesystem>
#include <memory>

namespace cd {

class Log;

// Plays the clips of `folder` (NAME.wav for each name of ClipCatalog.h) through the page's
// Web Audio context. Browsers keep that context suspended until the first touch, click
// or key press; the backend resumes it then. Until then one-shot sounds are dropped
// and looping ones wait to start; while the page is hidden or the game holds its sound,
// the context sleeps.
// Without Web Audio it plays nothing, after one warning line.
std::unique_ptr<AudioBackend> openWebAudioBackend(const std::filesystem::path& folder, Log& log);

} // namespace cd
