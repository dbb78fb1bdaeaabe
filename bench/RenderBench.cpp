// Frame cost of the renderer: the demo scene in a real window (run under xvfb-run, or
// with SDL_VIDEODRIVER=offscreen), the time from nothing to the first presented frame,
// and the CPU side of gathering and batching a busy scene.

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/WindowDisplay.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace cd;

constexpr float frameSeconds = 1.0f / 60.0f;

struct DemoRun {
    Log log;
    MemoryStore store;
    ContentLibrary content{ContentLibrary::builtInRoot()};
    World world{log, store, 1};
    UiSystem ui{world};
    std::unique_ptr<WindowDisplay> display;
    std::string error;

    bool open()
    {
        log.setEchoToStderr(false);
        registerRenderComponents();
        registerUiComponents();
        if (auto e = content.loadBuildList()) return error = *e, false;
        if (auto e = MaterialLibrary::instance().loadFrom(content.root())) return error = *e, false;
        world.setSceneSource(&content);
        if (auto e = world.loadSceneNow("RenderDemo")) return error = *e, false;
        // Linked programs kept between runs, as the game keeps them in the user's cache.
        display = WindowDisplay::open(log, WindowSettings{}, error, std::filesystem::temp_directory_path() / "copperdrake-bench-shaders");
        if (!display) return false;
        display->attach(world);
        display->setUiSource([this](UiDrawList& list) { ui.buildDrawList(list); });
        return true;
    }
    void frame()
    {
        display->beginFrame();
        world.step(frameSeconds);
        display->endFrame();
    }
};

void BM_RenderDemoFrame(benchmark::State& state)
{
    DemoRun run;
    if (!run.open()) {
        state.SkipWithError(("no window: " + run.error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) run.frame(); // shaders compiled, particles flowing
    for (auto _ : state) run.frame();
    const RenderStats& s = run.display->renderer().lastStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["particles"] = s.particles;
}
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Window, GL context, shaders, content and scene, and one frame on screen.
void BM_OpenToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        DemoRun run;
        if (!run.open()) {
            state.SkipWithError(("no window: " + run.error).c_str());
            return;
        }
        run.frame();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Gathering renderers from the world and grouping them into batches, without GL:
// 500 props in five kinds of mesh and material.
void BM_GatherAndBatch500(benchmark::State& state)
{
    registerRenderComponents();
    Log log;
    log.setEchoToStderr(false);
    MemoryStore store;
    World world(log, store, 1);
    MaterialLibrary::instance().define({"BenchA", Color(1.0f)});
    MaterialLibrary::instance().define({"BenchB", Color(0.5f)});
    const char* meshes[] = {"box", "sphere", "cylinder", "cone", "capsule"};
    std::vector<std::unique_ptr<GameObject>> roots;
    for (int i = 0; i < 500; ++i) {
        auto object = std::make_unique<GameObject>("Prop");
        object->transform().setLocalPosition(Vec3(float(i % 25), 0.0f, float(i / 25)));
        auto& r = object->addComponent<MeshRenderer>();
        r.setMesh(meshes[i % 5]);
        r.material.target = MaterialLibrary::instance().find(i % 2 ? "BenchA" : "BenchB");
        roots.push_back(std::move(object));
    }
    world.addRoots(std::move(roots));
    SceneView view;
    DrawBatches batches;
    for (auto _ : state) {
        gatherScene(world, view);
        buildDrawBatches(view.items, Vec3(0.0f), batches);
        benchmark::DoNotOptimize(batches.opaque.data());
    }
    state.counters["batches"] = double(batches.opaque.size() + batches.shadow.size());
}
BENCHMARK(BM_GatherAndBatch500)->Unit(benchmark::kMicrosecond);

} // namespace
