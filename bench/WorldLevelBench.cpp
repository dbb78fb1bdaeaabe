// Frame cost of the world test level during its busiest second, headless: every system
// but the window, on the fixed clock. A scripted finger plays it as the level's test
// does (frost axe at the patrol, hammer at the guards, whose props break) up to the axe
// at the near crate; the measured second follows its release: both crates go off, the
// chaser and a goblin burn, their coins spawn and the blasts throw them about.

#include "core/GameManager.h"
#include "support/GameHarness.h"
#include "support/ScriptedFinger.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using namespace cd;

constexpr int framesInASecond = 60;

// Plays the level up to the moment the axe leaves the hand toward the near crate.
bool playUpToTheCrateChain(test::GameHarness& game)
{
    game.addScene("Level090", R"({"include": "WorldTest"})");
    if (!game.load("Level090").empty()) return false;
    game.step();
    test::ScriptedFinger finger(game);
    finger.press("Canvas/DialogBox/Panel/StartButton");
    game.stepSeconds(1.6f);
    finger.pick("FrostAxe");
    finger.throwAt(finger.position("SkeletonPatrol"));
    game.stepSeconds(1.0f);
    finger.pick("Hammer");
    finger.throwAt(finger.position("StandingStone"));
    game.stepSeconds(1.2f);
    finger.pick("Axe");
    finger.aimAt(finger.aimThrough(finger.position("CrateNear") + Vec3(0.0f, 0.85f, 0.0f)));
    for (int frame = 0; frame < 60 * 10 && glm::distance(finger.position("OrcChaser"), finger.position("CrateFar")) > 2.9f; ++frame)
        game.step();
    finger.lift();
    return game.component<GameManager>("GameManager").numberOfEnemies == 3;
}

double percentile(std::vector<double> values, double p)
{
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(p * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Reported time: the mean frame of the second; counters: its median and slowest frame
// over all runs, in microseconds.
void WorldLevelBusiestSecond(benchmark::State& state)
{
    std::vector<double> frameMicros;
    for (auto _ : state) {
        test::GameHarness game; // the manual time leaves out the set-up and the teardown
        const bool ready = playUpToTheCrateChain(game);
        if (!ready) return state.SkipWithError("the level did not play out as scripted up to the crates");
        double total = 0.0;
        for (int frame = 0; frame < framesInASecond; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            game.step();
            const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            frameMicros.push_back(micros);
            total += micros;
        }
        state.SetIterationTime(total / framesInASecond / 1e6);
    }
    if (frameMicros.empty()) return;
    state.counters["median_us"] = percentile(frameMicros, 0.5);
    state.counters["p90_us"] = percentile(frameMicros, 0.9);
    state.counters["max_us"] = *std::max_element(frameMicros.begin(), frameMicros.end());
}
BENCHMARK(WorldLevelBusiestSecond)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

} // namespace
