#pragma once

#include "platform/input/InputSystem.h"
#include "platform/store/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace cd {

// One input event and the frame it was pushed before (the world's frame count then).
struct RecordedInput {
    std::uint64_t frame = 0;
    InputSystem::Event event;
};

// The world's state hash after a frame.
struct RecordedHash {
    std::uint64_t frame = 0;
    std::uint64_t hash = 0;
};

// Everything a run needs to be played again exactly, and what it reached.
struct Replay {
    std::string contentVersion;
    std::uint64_t seed = 0;
    std::string scene;
    std::int64_t clockStart = 0; // the wall clock at the first frame, Unix seconds
    StoreValues storeAtStart;
    std::vector<RecordedInput> inputs; // in the order pushed
    std::vector<RecordedHash> hashes;  // in frame order
    std::uint64_t frames = 0;          // frames the run lasted
    StoreValues storeAtEnd;
};

// The file is text, one record a line, each line ending in a space and the 16 hex digits
// of its own checksum, so that a damaged line is found where it is:
//
//   copperdrake-replay 1
//   content 9f2c...      seed 7      scene Level016      clock 1798912345
//   store KEY VALUE      (the settings at the start, one line each)
//   input FRAME down|move|up|cancel POINTER X Y      or      input FRAME back|focus-lost
//   hash FRAME HASH
//   end FRAMES
//   final KEY VALUE      (the settings at the end)
std::string formatReplay(const Replay& replay);

// The replay in `text`, or the first problem: "byte N (line L): what is wrong".
struct ReplayParse {
    Replay replay;
    std::string error; // empty when it parsed
};
ReplayParse parseReplay(std::string_view text);

// Both return an error naming the file, or an empty string. The write goes through a
// temporary file beside it, so that a failed write leaves no half a replay.
std::string writeReplayFile(const std::filesystem::path& path, const Replay& replay);
std::string readReplayFile(const std::filesystem::path& path, Replay& replay);

} // namespace cd
