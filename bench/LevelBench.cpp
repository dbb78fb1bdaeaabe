// Frame cost of a level in play, headless: every system but the window, on the fixed
// clock. The demo level is the shared level base plus a small arena.

#include "core/GameManager.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

namespace {

using namespace cd;

// The demo level under a level's name, its intro dialog dismissed and hidden.
std::unique_ptr<test::GameHarness> levelInPlay()
{
    auto game = std::make_unique<test::GameHarness>();
    game->addScene("Level001", R"({"include": "LevelDemo"})");
    if (!game->load("Level001").empty()) return nullptr;
    game->step();
    game->component<GameManager>("GameManager").StartGame();
    game->stepSeconds(2.0f);
    return game;
}

void LevelFrameInPlay(benchmark::State& state)
{
    auto game = levelInPlay();
    if (!game) return state.SkipWithError("the demo level did not load");
    for (auto _ : state) game->step();
}
BENCHMARK(LevelFrameInPlay)->Unit(benchmark::kMicrosecond);

// A finger held on the touchpad and sweeping: aim rig, aiming pose, markers, aim line.
void LevelFrameWhileAiming(benchmark::State& state)
{
    auto game = levelInPlay();
    if (!game) return state.SkipWithError("the demo level did not load");
    game->fingerDown(game->canvasPoint({540, 1300}));
    game->stepSeconds(0.5f);
    int frame = 0;
    for (auto _ : state) {
        const float sweep = float(frame++ % 120) / 120.0f;
        game->fingerMove(game->canvasPoint({340.0f + 400.0f * sweep, 1250.0f}));
        game->step();
    }
}
BENCHMARK(LevelFrameWhileAiming)->Unit(benchmark::kMicrosecond);

} // namespace
