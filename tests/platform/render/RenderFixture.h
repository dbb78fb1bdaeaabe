#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Window.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace cd::rendertest {

// A world with the render components known and a few materials defined, into which
// tests load scenes written inline.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerRenderComponents();
        log.setEchoToStderr(false);
        auto& materials = MaterialLibrary::instance();
        materials.define({"Red", Color(1, 0, 0, 1)});
        materials.define({"Blue", Color(0, 0, 1, 1)});
        materials.define({"Gold", Color(1, 0.8f, 0.2f, 1), Color(0.3f, 0.2f, 0, 1)});
        materials.define({"Ghost", Color(1, 1, 1, 0.5f), Color(0, 0, 0, 1), BlendMode::Alpha});
        materials.define({"Spark", Color(1), Color(0, 0, 0, 1), BlendMode::Additive});
    }

    // Builds the scene and puts it in the world; fails the test with the loader's message.
    void load(std::string_view sceneJson)
    {
        BuiltScene scene = content.buildSceneFromText(sceneJson, "scenes/Test.json");
        ASSERT_TRUE(scene.ok()) << scene.error;
        world.addRoots(std::move(scene.roots));
    }
    // The loader's message for a scene that must not load.
    std::string loadError(std::string_view sceneJson)
    {
        BuiltScene scene = content.buildSceneFromText(sceneJson, "scenes/Test.json");
        return scene.ok() ? std::string("(it loaded)") : scene.error;
    }
    template <class T>
    T& component(std::string_view path)
    {
        GameObject* object = world.find(path);
        EXPECT_NE(object, nullptr) << path;
        T* c = object ? object->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    Log log;
    MemoryStore store;
    ContentLibrary content{COPPERDRAKE_TEST_FIXTURES "/content"};
    World world{log, store, 7};
};

// RenderFixture with a small real window for the GL path: under SDL's offscreen driver
// when there is no display, skipped when no window opens.
class WindowFixture : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
#if defined(__SANITIZE_ADDRESS__)
        // SDL and Mesa keep a few allocations past exit, which the leak checker would
        // count against every test here; the code under test runs sanitized elsewhere.
        GTEST_SKIP() << "GL drivers are not leak-clean under AddressSanitizer";
#endif
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        window = Window::open({"render test", 90, 160, true, false}, error);
        if (!window) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<Window> window;
};

} // namespace cd::rendertest
