#pragma once

// Part of the device module: keeps SDL out of every header.

#include "platform/sound/AudioBackend.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cd {

class Log;

// Opens the default audio device through SDL2_mixer and loads every clip of the
// catalog from `folder`. Null, with `error` set and SDL's audio closed again, if no
// device opens. A clip whose file is missing is logged once and plays as silence.
//
// Each playing voice holds one mixer channel (more are allocated when all are busy).
// Pitch is done by resampling: a clip played at another pitch gets a resampled copy,
// kept for reuse, at the pitch rounded to 1/100.
std::unique_ptr<AudioBackend> openSdlMixerBackend(Log& log, const std::filesystem::path& folder, std::string& error);

// The same on the clips of soundFolder(), with one line in the log saying which device;
// null after a warning line when no device opens (the game then runs silent).
std::unique_ptr<AudioBackend> openDeviceAudioBackend(Log& log);

} // namespace cd
