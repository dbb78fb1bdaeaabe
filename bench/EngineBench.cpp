// Frame cost and scene-load cost of the engine core.

#include "platform/engine/World.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace cd;

// A component that does a little work each frame, so that the loop is not optimised away.
class Ticker : public Component {
public:
    float rate = 1.0f;
    float total = 0.0f;
    static void describe(ClassBuilder<Ticker>& c) { c.field("rate", &Ticker::rate); }

protected:
    // The amount added scales with the frame time, so a rate of 0.5 adds about 0.0083 in a step of
    // 1/60 s.
    void update() override { total += rate * world().time().deltaTime(); }
};

// Moves its object by velocity units per second: at the default, 60 steps of 1/60 s carry it about
// one unit along z. It writes the transform each frame, so the measured frame includes the cost of
// moving objects.
class Drifter : public Component {
public:
    Vec3 velocity{0.0f, 0.0f, 1.0f};
    static void describe(ClassBuilder<Drifter>& c) { c.field("velocity", &Drifter::velocity); }

protected:
    void update() override { transform().setLocalPosition(transform().localPosition() + velocity * world().time().deltaTime()); }
};

// The generated scene text refers to these types by the same two strings, so they must match and
// be registered before that scene is built. The benchmark library may enter a benchmark function
// several times, so the same names can be added again.
void registerBenchComponents()
{
    ComponentRegistry::instance().add<Ticker>("Ticker");
    ComponentRegistry::instance().add<Drifter>("Drifter");
}

void FrameWith1000Objects(benchmark::State& state)
{
    registerBenchComponents();
    Log log;
    log.setEchoToStderr(false);
    MemoryStore store;
    World world(log, store);
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.createObject("Object" + std::to_string(i));
        o.addComponent<Ticker>();
        o.addComponent<Drifter>();
    }
    world.step(1.0f / 60); // start steps
    for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

// Like a level: most components (layout, images, colliders, renderers) take no step.
class Still : public Component {};

void FrameWith1000ObjectsMostlyStill(benchmark::State& state)
{
    Log log;
    log.setEchoToStderr(false);
    MemoryStore store;
    World world(log, store);
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.createObject("Object" + std::to_string(i));
        o.addComponent<Still>();
        o.addComponent<Still>();
        // One object in twenty ticks (0, 20, up to 980), which makes 50 tickers among 2000
        // components that override no step.
        if (i % 20 == 0) o.addComponent<Ticker>();
    }
    world.step(1.0f / 60); // start steps
    for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(FrameWith1000ObjectsMostlyStill)->Unit(benchmark::kMicrosecond);

// Lays the objects out in rows of 20: number 45 stands at x 5, z 2 and is turned 45 degrees about
// y.
std::string sceneWithObjects(int count)
{
    std::string text = "{\n  \"objects\": [\n";
    for (int i = 0; i < count; ++i) {
        text += "    { \"name\": \"Prop" + std::to_string(i) + "\", \"tag\": \"Prop\", \"position\": [" + std::to_string(i % 20) + ", 0, " +
                std::to_string(i / 20) + "], \"rotation\": [0, " + std::to_string(i % 360) + ", 0],\n" +
                "      \"components\": [ { \"type\": \"Ticker\", \"rate\": 0.5 }, { \"type\": \"Drifter\", \"velocity\": [0, 1, 0] } ] }";
        // JSON allows no comma after the last element, so with a count of 500 object 499 gets only
        // the line break.
        text += i + 1 < count ? ",\n" : "\n";
    }
    return text + "  ]\n}\n";
}

void LoadSceneFileWith500Objects(benchmark::State& state)
{
    registerBenchComponents();
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array, not
    // a pointer to a literal.
    char folder[] = "/tmp/copperdrake-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path root(folder);
    std::filesystem::create_directories(root / "scenes");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loop reads it.
    std::ofstream(root / "scenes" / "Big.json") << sceneWithObjects(500);
    for (auto _ : state) {
        ContentLibrary content(root); // a fresh library each time: read, parse and build
        BuiltScene scene = content.buildScene("Big");
        if (!scene.ok()) state.SkipWithError(scene.error.c_str());
        benchmark::DoNotOptimize(scene.roots.data());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(LoadSceneFileWith500Objects)->Unit(benchmark::kMillisecond);

} // namespace
