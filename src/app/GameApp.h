#pragma once

#include "app/AutoPlayer.h"
#include "platform/engine/ScreenShape.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cd {

// When the process began, as near as it can tell: now, less the CPU time the process has
// used. Called first thing in main, that time is the dynamic loading and start-up before
// main, which wait on nothing.
std::chrono::steady_clock::time_point processStartTime();

struct GameOptions {
    std::optional<std::string> scene;     // default: first scene of the build list
    std::filesystem::path contentRoot;    // default: the built-in content
    std::filesystem::path dataDir;        // default: the user's data folder
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 0;
    std::optional<std::filesystem::path> screenshot; // PNG of the last frame (windowed, fixed clock)
    bool stats = false;                              // frame times and draw calls at exit
    bool autoplay = false;                           // the bot plays the level
    BotSkill skill;                                  // how well it plays
    ScreenShape screen;                              // the window's size and insets, or a headless run's screen
    std::string leaderboardUrl;                      // the leaderboard server; empty: the offline board
    std::optional<std::filesystem::path> record;     // write the run's inputs and state hashes here
    std::optional<std::filesystem::path> replay;     // play this recording and check it comes out the same
    // When the process started, for the time to the first frame.
    std::chrono::steady_clock::time_point launchedAt = processStartTime();
};

// The user's data folder: $XDG_DATA_HOME/copperdrake, else ~/.local/share/copperdrake.
std::filesystem::path defaultDataDir();

// The user's cache folder: $XDG_CACHE_HOME/copperdrake, else ~/.cache/copperdrake; empty
// without either (nothing is cached then).
std::filesystem::path defaultCacheDir();

// Runs the game with these options and returns the process exit code:
// 0 done, 1 content failed to load (or a replay did not load or came out otherwise),
// 2 a bad value in the options.
int runGame(const GameOptions& options);

} // namespace cd
