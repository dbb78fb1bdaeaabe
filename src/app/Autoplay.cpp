#include "app/Autoplay.h"

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/sound/AudioBackend.h"
#include "platform/store/MemoryStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace cd {

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

std::string levelScene(int level)
{
    char name[16];
    std::snprintf(name, sizeof name, "Level%03d", level);
    return name;
}

} // namespace

LevelRun playLevel(ContentLibrary& content, int level, std::uint64_t seed, double maxGameSeconds, ScreenShape screen)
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
    const auto started = std::chrono::steady_clock::now();
    if (auto error = world.loadSceneNow(levelScene(level))) {
        std::fprintf(stderr, "copperdrake: %s\n", error->c_str());
        return result;
    }
    result.loaded = true;
    AutoPlayer bot(world, systems.input, systems.ui);
    while (!bot.outcome().finished && result.gameSeconds < maxGameSeconds) {
        bot.beforeFrame();
        world.step(frameSeconds);
        result.gameSeconds += frameSeconds;
    }
    result.outcome = bot.outcome();
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

bool parseLevelRange(const std::string& text, int& first, int& last)
{
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    const int read = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (read == 1) b = a;
    else if (read != 3 || dash != '-') return false;
    if (a < 1 || b < a || b > 999) return false;
    first = a;
    last = b;
    return true;
}

int runAutoplay(const AutoplayOptions& options)
{
    ContentLibrary content(options.contentRoot.empty() ? ContentLibrary::builtInRoot() : options.contentRoot);
    if (auto error = prepareContent(content)) {
        std::fprintf(stderr, "copperdrake: %s\n", error->c_str());
        return 2;
    }

    const bool many = options.tries > 1;
    std::printf("level  result  stars  weapons left  game s  wall ms%s\n", many ? "  best stars" : "");
    bool allWon = true;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        LevelRun first;
        int best = 0;
        for (int attempt = 0; attempt < options.tries; ++attempt) {
            LevelRun r = playLevel(content, level, options.seed + std::uint64_t(attempt), options.maxGameSeconds, options.screen);
            if (!r.loaded) return 2;
            if (!r.outcome.won) allWon = false;
            best = std::max(best, r.outcome.stars);
            if (attempt == 0) first = r;
        }
        const char* result = first.outcome.won ? "won" : first.outcome.finished ? "lost" : "unfinished";
        std::printf("%5d  %-6s  %5d  %12d  %6.1f  %7.0f", level, result, first.outcome.stars, first.outcome.weaponsLeft,
                    first.gameSeconds, first.wallMs);
        if (many) std::printf("  %10d", best);
        std::printf("\n");
        std::fflush(stdout);
    }
    return allWon ? 0 : 1;
}

} // namespace cd
