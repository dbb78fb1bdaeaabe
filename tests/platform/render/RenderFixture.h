#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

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

} // namespace cd::rendertest
