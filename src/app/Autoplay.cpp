/*
 * Plays levels without pictures or sound to measure how winnable they are. The two parsers turn
 * text into a level range and a list of skills; the batch run lays out one play per level, skill
 * and try, hands the plays to workers and stores each result by its play number. One play builds
 * its own world, lets the bot act before each fixed step and stops at an outcome or the game time
 * limit. Results may arrive in any order, so rows wait until their level is complete, and the exit
 * code sums up the batch.
 */
#include "app/Autoplay.h"

#include "app/AutoPlayer.h"
#include "app/ForkedJobs.h"
#include "app/GameSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/sound/AudioBackend.h"
#include "platform/store/MemoryStore.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string_view>

namespace cd {

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

std::string levelScene(int level)
{
    // Padded to three digits, so level 7 gives "Level007".
    char name[16];
    std::snprintf(name, sizeof name, "Level%03d", level);
    return name;
}

// One play of the batch: which level, skill and try.
struct Play {
    int level;
    int skill;
    int attempt;
};

void printRun(int level, const LevelRun& run)
{
    // The order matters: a win is tested before a mere finish. A play that ran out of game time,
    // or whose scene failed to load, has neither flag and shows as unfinished.
    const char* result = run.outcome.won ? "won" : run.outcome.finished ? "lost" : "unfinished";
    std::printf("%5d  %-6s  %5d  %12d  %6.1f  %7.0f\n", level, result, run.outcome.stars, run.outcome.weaponsLeft, run.gameSeconds,
                run.wallMs);
}

void printRates(int level, const std::string& skill, const LevelRates& r)
{
    // Every share is taken of all tries, three stars included: 10 tries with 5 wins, 2 of them at
    // three stars, print 50 and 20.
    const auto percent = [&](int n) { return r.tries > 0 ? 100.0 * n / r.tries : 0.0; };
    std::printf("%5d  %-7s  %5d  %5.0f  %9.0f  %10d  %12.1f  %6.1f  %6.0f\n", level, skill.c_str(), r.tries, percent(r.won),
                percent(r.threeStars), r.bestStars, r.weaponsLeft, r.gameSeconds, percent(r.died));
}

// A whole number of decimal digits that fits an int; nothing else (no sign, no wrap).
bool parseLevelNumber(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a leading minus and stops quietly at the first non-digit, hence the extra
    // tests. "12x" fails here although value already holds 12, so use value only on success.
    return error == std::errc{} && end == text.data() + text.size() && !text.empty() && text.front() != '-';
}

} // namespace

LevelRun playLevel(ContentLibrary& content, int level, std::uint64_t seed, double maxGameSeconds, const BotSkill& skill,
                   ScreenShape screen)
{
    LevelRun result;
    Log log;
    log.setEchoToStderr(false);
    MemoryStore store;
    World world(log, store, seed);
    GameSystems systems(world, std::make_unique<SilentAudioBackend>());
    UnseenParticles unseen;
    world.provide(&unseen);
    world.provide(&screen);
    world.setSceneSource(&content);
    // Started before the scene loads, so the wall time includes loading.
    const auto started = std::chrono::steady_clock::now();
    if (auto error = world.loadSceneNow(levelScene(level))) {
        std::fprintf(stderr, "copperdrake: %s\n", error->c_str());
        return result;
    }
    result.loaded = true;
    AutoPlayer bot(world, systems.input, systems.ui, skill, seed);
    // The limit counts simulated seconds, not real ones, so a slow machine does not cut a play
    // short.
    while (!bot.outcome().finished && result.gameSeconds < maxGameSeconds) {
        bot.beforeFrame();
        world.step(frameSeconds);
        result.gameSeconds += frameSeconds;
    }
    result.outcome = bot.outcome();
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

void LevelRates::add(const LevelRun& run)
{
    const double before = tries;
    ++tries;
    // Running mean over all tries, lost ones too: after 40 and 60 seconds it is (40 * 1 + 60) / 2
    // = 50.
    gameSeconds = (gameSeconds * before + run.gameSeconds) / tries;
    if (run.outcome.died) ++died;
    if (!run.outcome.won) return;
    ++won;
    if (run.outcome.stars >= 3) ++threeStars;
    bestStars = std::max(bestStars, run.outcome.stars);
    // Mean over wins only, which is why won is raised first: wins leaving 3 and then 1 weapons
    // give 3, then 3 + (1 - 3) / 2 = 2.
    weaponsLeft += (run.outcome.weaponsLeft - weaponsLeft) / won;
}

bool parseLevelRange(const std::string& text, int& first, int& last)
{
    const std::string_view all = text;
    const std::size_t dash = all.find('-');
    int a = 0, b = 0;
    if (!parseLevelNumber(all.substr(0, dash), a)) return false;
    // A lone number is a range of one: "7" gives 7 to 7. "5-" fails because its second part is
    // empty. The outputs stay untouched until both ends pass.
    if (dash == std::string_view::npos) b = a;
    else if (!parseLevelNumber(all.substr(dash + 1), b)) return false;
    if (a < 1 || b < a || b > 999) return false;
    first = a;
    last = b;
    return true;
}

bool parseSkills(const std::string& text, std::vector<NamedSkill>& skills)
{
    std::vector<NamedSkill> read;
    std::stringstream list(text == "all" ? "novice,average,expert" : text);
    std::string name;
    while (std::getline(list, name, ',')) {
        const auto skill = BotSkill::named(name);
        if (!skill) return false;
        read.push_back({name, *skill});
    }
    // getline yields no last empty piece, so "novice," would otherwise pass as "novice". The empty
    // test must come first, as back() needs at least one character.
    if (read.empty() || text.back() == ',') return false;
    skills = std::move(read);
    return true;
}

int runAutoplay(const AutoplayOptions& options)
{
    ContentLibrary content(options.contentRoot.empty() ? ContentLibrary::builtInRoot() : options.contentRoot);
    if (auto error = prepareContent(content)) {
        std::fprintf(stderr, "copperdrake: %s\n", error->c_str());
        return 1;
    }

    std::vector<Play> plays;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level)
        for (int skill = 0; skill < int(options.skills.size()); ++skill)
            for (int attempt = 0; attempt < options.tries; ++attempt) plays.push_back({level, skill, attempt});
    const int perLevel = int(options.skills.size()) * options.tries;

    const bool table = options.tries > 1 || options.skills.size() > 1;
    if (table)
        std::printf("level  skill    tries  won %%  3 stars %%  best stars  weapons left  game s  died %%\n");
    else
        std::printf("level  result  stars  weapons left  game s  wall ms\n");
    // A forked process inherits unwritten stdout text, so the header is flushed before the workers
    // start.
    std::fflush(stdout);

    // Rows go out in level order as soon as every play of a level is in.
    std::vector<LevelRun> runs(plays.size());
    std::vector<int> arrived(std::size_t(options.lastLevel - options.firstLevel + 1), 0);
    int printed = 0;
    bool allLoaded = true, failed = false;
    const auto printReady = [&] {
        for (; printed < int(arrived.size()) && arrived[std::size_t(printed)] == perLevel; ++printed) {
            const int level = options.firstLevel + printed;
            // Plays are numbered by level, then skill, then try. With 3 skills and 10 tries a
            // level takes 30 slots, so skill 1, try 2 of the second level is 30 + 10 + 2 = 42.
            // This must match the nesting of the loops that fill plays.
            const std::size_t first = std::size_t(printed * perLevel);
            if (!table) {
                printRun(level, runs[first]);
                continue;
            }
            for (std::size_t skill = 0; skill < options.skills.size(); ++skill) {
                LevelRates rates;
                for (int attempt = 0; attempt < options.tries; ++attempt)
                    rates.add(runs[first + skill * std::size_t(options.tries) + std::size_t(attempt)]);
                printRates(level, options.skills[skill].name, rates);
            }
        }
        std::fflush(stdout);
    };
    const int missing = runForked<LevelRun>(
        int(plays.size()), options.workers,
        [&](int i) {
            const Play& p = plays[std::size_t(i)];
            // The seed depends on the try alone, so each skill meets the same seeds on each level,
            // and a rerun with the same options repeats them.
            return playLevel(content, p.level, options.seed + std::uint64_t(p.attempt), options.maxGameSeconds,
                             options.skills[std::size_t(p.skill)].skill, options.screen);
        },
        [&](int i, const LevelRun& run) {
            const Play& p = plays[std::size_t(i)];
            runs[std::size_t(i)] = run;
            if (!run.loaded) allLoaded = false;
            // Without a table any play not won fails the batch. In a table only the expert's
            // misses count, since weaker skills may lose.
            if (!run.outcome.won && (!table || options.skills[std::size_t(p.skill)].name == "expert")) failed = true;
            ++arrived[std::size_t(p.level - options.firstLevel)];
            printReady();
        });
    // A level with a lost play never fills up, so its row and those of all later levels stay
    // unprinted.
    if (missing > 0) {
        std::fprintf(stderr, "copperdrake: %d plays were lost with a worker that stopped\n", missing);
        return 1;
    }
    if (!allLoaded) return 1;
    return failed ? 1 : 0;
}

} // namespace cd
