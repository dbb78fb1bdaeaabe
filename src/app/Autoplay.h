#pragma once

#include "app/AutoPlayer.h"
#include "platform/engine/ScreenShape.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cd {

class ContentLibrary;

// A skill the bot plays at, by name.
struct NamedSkill {
    std::string name;
    BotSkill skill;
};

struct AutoplayOptions {
    std::filesystem::path contentRoot; // default: the built-in content
    int firstLevel = 1;
    int lastLevel = 1;
    int tries = 1;              // seeds per level and skill; more than one gives the rate table
    std::uint64_t seed = 0;     // of the first try; each further try adds one
    double maxGameSeconds = 240.0;
    std::vector<NamedSkill> skills{{"expert", BotSkill{}}};
    int workers = 1;            // processes the plays are spread over
    ScreenShape screen;         // the screen the interface lays out on and the camera frames
};

// One level played by the bot from a fresh store.
struct LevelRun {
    bool loaded = false;
    LevelOutcome outcome;
    double gameSeconds = 0.0;
    double wallMs = 0.0; // its load included
};

// Plays one level headless: its own world and systems, a silent backend, the bot at
// `skill` (its mistakes drawn from `seed` too), until the level ends or `maxGameSeconds`
// have passed, laid out on `screen`. A load error is printed to stderr.
LevelRun playLevel(ContentLibrary& content, int level, std::uint64_t seed, double maxGameSeconds, const BotSkill& skill = {},
                   ScreenShape screen = {});

// What the tries of one level at one skill came to.
struct LevelRates {
    int tries = 0;
    int won = 0;
    int threeStars = 0;
    int bestStars = 0;
    int died = 0;
    double weaponsLeft = 0.0; // mean over the won tries
    double gameSeconds = 0.0; // mean over all tries
    void add(const LevelRun& run);
};

// Plays each level of the range headless, from a fresh store each time, with the bot
// driving the touch input. With one try it prints one row per level; with more, a row
// per level and skill with the win rate and the 3-star rate over the tries. Returns 1
// if a play was lost or did not finish (in the table only an expert's: a lower skill's
// losses are what it measures), 1 as well for a level that would not load (the
// content's fault, as in every other mode), else 0.
int runAutoplay(const AutoplayOptions& options);

// "7" or "1-25" into a range; false for anything else (a reversed range included).
bool parseLevelRange(const std::string& text, int& first, int& last);

// "novice", "average", "expert", a comma-separated list of them, or "all"; false for
// anything else.
bool parseSkills(const std::string& text, std::vector<NamedSkill>& skills);

} // namespace cd
