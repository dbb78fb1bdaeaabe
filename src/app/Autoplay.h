#pragma once

#include "app/AutoPlayer.h"
#include "platform/engine/ScreenShape.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace cd {

class ContentLibrary;

struct AutoplayOptions {
    std::filesystem::path contentRoot; // default: the built-in content
    int firstLevel = 1;
    int lastLevel = 1;
    int tries = 1;              // seeds per level; the table then also shows the best stars
    std::uint64_t seed = 0;     // of the first try; each further try adds one
    double maxGameSeconds = 240.0;
    ScreenShape screen;         // the screen the interface lays out on and the camera frames
};

// One level played by the bot from a fresh store.
struct LevelRun {
    bool loaded = false;
    LevelOutcome outcome;
    double gameSeconds = 0.0;
    double wallMs = 0.0; // its load included
};

// Plays one level headless: its own world and systems, a silent backend, the bot, until
// the level ends or `maxGameSeconds` have passed. A load error is printed to stderr.
LevelRun playLevel(ContentLibrary& content, int level, std::uint64_t seed, double maxGameSeconds, ScreenShape screen = {});

// Plays each level of the range headless, from a fresh store each time, with the bot
// driving the touch input, and prints one row per level. Returns 0 when every try of
// every level was won, 1 if any was lost or did not finish, 2 for a level that would
// not load.
int runAutoplay(const AutoplayOptions& options);

// "7" or "1-25" into a range; false for anything else (a reversed range included).
bool parseLevelRange(const std::string& text, int& first, int& last);

} // namespace cd
