#pragma once

#include "platform/engine/World.h"
#include "platform/input/InputComponents.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace cd::uitest {

// Something for buttons and back bindings to call: it writes down every call.
class Receiver : public Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Take(int n) { calls.push_back("Take " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Pick(GameObject* o) { calls.push_back("Pick " + (o ? o->name() : std::string("null"))); }

    static void describe(ClassBuilder<Receiver>& c)
    {
        c.operation("Ping", &Receiver::Ping)
            .operation("Take", &Receiver::Take)
            .operation("Scale", &Receiver::Scale)
            .operation("Say", &Receiver::Say)
            .operation("Pick", &Receiver::Pick);
    }
};

// A world with the interface and input systems, and scenes built from JSON text.
class UiTest : public ::testing::Test {
protected:
    UiTest()
    {
        log.setEchoToStderr(false);
        registerUiComponents();
        registerInputComponents();
        ComponentRegistry::instance().add<Receiver>("UiTestReceiver");
    }

    // Builds the objects of `json` (a scene file's text) into the world.
    void load(std::string_view json)
    {
        BuiltScene scene = content.buildSceneFromText(json, "scenes/Test.json");
        ASSERT_TRUE(scene.ok()) << scene.error;
        world.addRoots(std::move(scene.roots));
    }
    // The load error for `json`, empty if it loaded.
    std::string loadError(std::string_view json) { return content.buildSceneFromText(json, "scenes/Test.json").error; }

    // The object at `path` from the top of the scene, active or not.
    GameObject& object(std::string_view path)
    {
        const auto slash = path.find('/');
        const std::string_view top = path.substr(0, slash);
        for (std::size_t i = 0; i < world.rootCount(); ++i) {
            GameObject& root = world.root(i);
            if (root.name() != top) continue;
            if (slash == std::string_view::npos) return root;
            if (GameObject* found = root.findChild(path.substr(slash + 1))) return *found;
        }
        throw std::runtime_error("no object " + std::string(path));
    }
    template <class T>
    T& component(std::string_view path)
    {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + std::string(path));
        return *c;
    }
    CanvasRect rect(std::string_view path) { return ui.rectOf(object(path)); }
    // The middle of an object's rectangle, in viewport units (where a finger would go).
    Vec2 at(std::string_view path) { return ui.canvasToViewport(rect(path).center()); }
    Vec2 canvasToViewport(Vec2 canvasPoint) const { return ui.canvasToViewport(canvasPoint); }
    std::vector<std::string>& calls() { return component<Receiver>("Manager").calls; }

    void frame(float seconds = 1.0f / 60.0f) { world.step(seconds); }
    // The screen the interface lays out on from now on (9:16 without insets until then).
    void useScreen(int width, int height, SafeInsets insets = {})
    {
        screen = {width, height, insets};
        world.provide(&screen);
    }
    // A finger goes down, and lifts where it went down `seconds` later.
    void tap(Vec2 p, std::int64_t id = 0, float seconds = 0.05f)
    {
        input.touchDown(p, id);
        frame();
        input.touchUp(p, id);
        frame(seconds);
    }

    Log log;
    MemoryStore store;
    ScreenShape screen;
    World world{log, store, 7};
    UiSystem ui{world};
    InputSystem input{world};
    ContentLibrary content{COPPERDRAKE_TEST_FIXTURES "/content"};
};

} // namespace cd::uitest

namespace cd::uitest {

// The smallest rectangle around vertices [first, first + count) of a draw list.
inline CanvasRect bounds(const UiDrawList& list, std::size_t first, std::size_t count)
{
    Vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = first; i < first + count && i < list.vertices.size(); ++i) {
        lo = glm::min(lo, list.vertices[i].position);
        hi = glm::max(hi, list.vertices[i].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Area covered by the triangles of one command.
inline float coveredArea(const UiDrawList& list, const UiDrawCommand& c)
{
    float area = 0.0f;
    for (std::uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3) {
        const Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                   d = list.vertices[list.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

inline void expectRect(const CanvasRect& got, const CanvasRect& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

} // namespace cd::uitest
