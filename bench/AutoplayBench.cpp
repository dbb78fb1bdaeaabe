// The game's own levels headless: how fast the bot plays them (game seconds per wall
// second, from a fresh store and fresh systems each, as `--autoplay --levels` does), and
// what loading one costs up to its first frame.

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/World.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/sound/AudioBackend.h"
#include "platform/store/MemoryStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace cd;

std::string levelScene(int level)
{
    char name[16];
    std::snprintf(name, sizeof name, "Level%03d", level);
    return name;
}

// The built-in content, ready to build scenes from.
std::unique_ptr<ContentLibrary> openContent()
{
    auto content = std::make_unique<ContentLibrary>(ContentLibrary::builtInRoot());
    if (prepareContent(*content)) return nullptr;
    return content;
}

// 1 to the highest level scene that the content holds.
int lastLevel()
{
    int last = 0;
    while (std::filesystem::exists(ContentLibrary::builtInRoot() / "scenes" / (levelScene(last + 1) + ".json"))) ++last;
    return last;
}

void playLevels(benchmark::State& state, int first, int last)
{
    auto content = openContent();
    if (!content) return state.SkipWithError("the content did not load");
    double gameSeconds = 0.0;
    for (auto _ : state) {
        for (int level = first; level <= last; ++level) {
            const LevelRun run = playLevel(*content, level, 0, 240.0);
            if (!run.loaded) return state.SkipWithError((levelScene(level) + " did not load").c_str());
            if (!run.outcome.won) return state.SkipWithError(("the bot did not win " + levelScene(level)).c_str());
            gameSeconds += run.gameSeconds;
        }
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

// The level whose scene file is the largest: the most objects to build.
int largestLevel()
{
    int largest = 1;
    std::uintmax_t most = 0;
    for (int level = 1; level <= lastLevel(); ++level) {
        const auto size = std::filesystem::file_size(ContentLibrary::builtInRoot() / "scenes" / (levelScene(level) + ".json"));
        if (size > most) {
            most = size;
            largest = level;
        }
    }
    return largest;
}

void AutoplayAllLevels(benchmark::State& state) { playLevels(state, 1, lastLevel()); }
BENCHMARK(AutoplayAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

void AutoplayLevel(benchmark::State& state) { playLevels(state, int(state.range(0)), int(state.range(0))); }
BENCHMARK(AutoplayLevel)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond)->UseRealTime();

// A scene from the tap that opens it to its first frame: fresh systems, the scene built
// and put in the world, its start steps run. Warm: the files were read and parsed by an
// earlier load, as those the menus share are in the game. Cold: a fresh content library
// and no animation controller read yet, as at the game's start.
void loadToFirstFrame(benchmark::State& state, const std::string& scene, bool cold)
{
    auto content = openContent();
    if (!content) return state.SkipWithError("the content did not load");
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            AnimatorControllerLibrary::instance().clear();
            content = openContent();
            state.ResumeTiming();
        }
        Log log;
        log.setEchoToStderr(false);
        MemoryStore store;
        World world(log, store);
        GameSystems systems(world, std::make_unique<SilentAudioBackend>());
        world.setSceneSource(content.get());
        if (auto error = world.loadSceneNow(scene)) return state.SkipWithError(error->c_str());
        world.step(1.0f / 60.0f);
    }
}

void LoadLevelToFirstFrameWarm(benchmark::State& state) { loadToFirstFrame(state, levelScene(int(state.range(0))), false); }
BENCHMARK(LoadLevelToFirstFrameWarm)->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);

void LoadLevelToFirstFrameCold(benchmark::State& state) { loadToFirstFrame(state, levelScene(int(state.range(0))), true); }
BENCHMARK(LoadLevelToFirstFrameCold)->Arg(1)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond);

void LoadLargestLevelToFirstFrameCold(benchmark::State& state)
{
    state.SetLabel(levelScene(largestLevel()));
    loadToFirstFrame(state, levelScene(largestLevel()), true);
}
BENCHMARK(LoadLargestLevelToFirstFrameCold)->Unit(benchmark::kMillisecond);

// The menu the game opens on, as the launch scene loads it.
void LoadMainMenuToFirstFrameWarm(benchmark::State& state) { loadToFirstFrame(state, "MainMenu", false); }
BENCHMARK(LoadMainMenuToFirstFrameWarm)->Unit(benchmark::kMillisecond);

void LoadMainMenuToFirstFrameCold(benchmark::State& state) { loadToFirstFrame(state, "MainMenu", true); }
BENCHMARK(LoadMainMenuToFirstFrameCold)->Unit(benchmark::kMillisecond);

// The screens the main menu's buttons open, warm as the menus share their files.
void LoadMetaScreenToFirstFrameWarm(benchmark::State& state, const char* scene) { loadToFirstFrame(state, scene, false); }
BENCHMARK_CAPTURE(LoadMetaScreenToFirstFrameWarm, UpgradeShop, "UpgradeShop")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMetaScreenToFirstFrameWarm, Rewards, "Rewards")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMetaScreenToFirstFrameWarm, EnergyStore, "EnergyStore")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadMetaScreenToFirstFrameWarm, Settings, "Settings")->Unit(benchmark::kMillisecond);

} // namespace
