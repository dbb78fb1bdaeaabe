// Cost of the interface: building the draw list, hit testing, and baking the fonts.

#include "platform/engine/World.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace cd;

// A level map: a scroll view of `levels` buttons (rounded image, number, star icons)
// under a header with a rich-text title, over a touchpad covering the screen.
std::string levelMap(int levels)
{
    // The buttons are built first as one comma-separated run of objects, which is later spliced
    // into the children of Content.
    std::string items;
    for (int i = 0; i < levels; ++i) {
        // Each button is 180 high and starts 220 below the one before, which leaves a gap of 40:
        // the first at -40, the second at -260.
        const std::string y = std::to_string(-40 - 220 * i);
        items += std::string(i ? "," : "") + R"({"name": "Level)" + std::to_string(i) +
                 R"(", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, )" +
                 y + R"(], "sizeDelta": [700, 180]}, {"type": "Image", "color": "#3A7BD5", "cornerRadius": 40}, {"type": "Button"}],
                 "children": [
                   {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "Text", "text": "Level )" +
                 std::to_string(i + 1) + R"(", "fontSize": 64, "bold": true, "outlineWidth": 3}]},
                   {"name": "Star", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-80, 0], "sizeDelta": [90, 90]},
                     {"type": "Image", "icon": "star", "color": "#FFCC00"}]}]})";
    }
    // The ScrollRect finds its content and viewport by path, so renaming an object on the way from
    // Canvas to Content means changing those strings too. The content height follows the button
    // spacing: 10 levels give 2240, where the last button starts 2020 down, ends at 2200 and
    // leaves 40 below it.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Pad", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Touchpad"}]},
        {"name": "Header", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200]},
            {"type": "Image", "color": "#202020"}],
         "children": [{"name": "Title", "components": [{"type": "Text", "text": "<b>World 1</b> <color=#FFCC00>12/30</color> Çığ", "fontSize": 72}]}]},
        {"name": "Map", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, -200], "anchoredPosition": [0, -100]},
            {"type": "ScrollRect", "content": "Canvas/Map/Viewport/Content", "viewport": "Canvas/Map/Viewport"}],
         "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image", "color": "#101830"}, {"type": "Mask"}],
           "children": [{"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, )" +
           std::to_string(220 * levels + 40) + R"(]}], "children": [)" + items + "]}]}]}]}]}";
}

// Members are initialised in the order they are declared, before the constructor body runs, and
// destroyed in reverse. The world therefore has to come after the log and store it is built from,
// and before the two systems that are built on it.
struct MapWorld {
    explicit MapWorld(int levels)
    {
        log.setEchoToStderr(false);
        // The scene text names its components by type, so both sets are registered before it is
        // built.
        registerUiComponents();
        registerInputComponents();
        BuiltScene scene = content.buildSceneFromText(levelMap(levels), "scenes/Bench.json");
        if (!scene.ok()) throw std::runtime_error(scene.error);
        world.addRoots(std::move(scene.roots));
        // One step before any timing, so that the components' start steps do not fall into the
        // first measured call.
        world.step(1.0f / 60);
    }
    Log log;
    MemoryStore store;
    World world{log, store};
    UiSystem ui{world};
    InputSystem input{world};
    ContentLibrary content{"."};
};

// The argument is the number of levels in the map. One list serves all iterations, and the
// counters describe it as the last build left it.
void BuildDrawListLevelMap(benchmark::State& state)
{
    MapWorld map(int(state.range(0)));
    UiDrawList list;
    for (auto _ : state) {
        map.ui.buildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = double(list.vertices.size());
    state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BuildDrawListLevelMap)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

void HitTestLevelMap(benchmark::State& state)
{
    MapWorld map(60);
    // The same point is tested each time, against a map of 60 buttons that each have a label and a
    // star as children.
    for (auto _ : state) benchmark::DoNotOptimize(map.ui.hitTest({0.5f, 0.3f}).object);
}
BENCHMARK(HitTestLevelMap)->Unit(benchmark::kMicrosecond);

// One frame of a finger dragging on the touchpad: a move, its hit test, the frame.
void FrameWithAFingerDragging(benchmark::State& state)
{
    MapWorld map(60);
    // The map is a later sibling of the touchpad and lies over it, so it is hidden to let the
    // finger reach the pad.
    map.world.find("Canvas/Map")->setActive(false);
    // The press and the step that handles it stay outside the loop; the finger is never lifted, so
    // the loop measures only dragging.
    map.input.touchDown({0.5f, 0.5f});
    map.world.step(1.0f / 60);
    float x = 0.5f;
    for (auto _ : state) {
        // The finger creeps right by 0.001 a frame and jumps back to 0.1 once past 0.9, about 800
        // frames a sweep, so each frame brings a real move however many iterations run.
        x = x > 0.9f ? 0.1f : x + 0.001f;
        map.input.touchMove({x, 0.5f});
        map.world.step(1.0f / 60);
    }
}
BENCHMARK(FrameWithAFingerDragging)->Unit(benchmark::kMicrosecond);

// Each iteration makes a new library, so no atlas carries over from the one before. The library is
// also destroyed inside the loop, so its teardown is part of the time.
void BakeFonts(benchmark::State& state)
{
    for (auto _ : state) {
        auto fonts = std::make_unique<FontLibrary>(FontFiles::debian());
        benchmark::DoNotOptimize(fonts->regular().atlas().pixels.data());
    }
}
BENCHMARK(BakeFonts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
