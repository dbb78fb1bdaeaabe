#pragma once

#include "platform/packages/EnergyPool.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace cd::test {

// The game's own menu scenes, played through the fingers: buttons are pressed where they
// are drawn, map markers where the camera shows them.
class MenuScenesTest : public ::testing::Test {
protected:
    // Level scenes a tap may open; each holds a single object.
    void addLevels(std::initializer_list<const char*> names)
    {
        for (const char* name : names) game.addScene(name, R"({"objects": [{"name": "Arena"}]})");
    }
    void open(std::string_view scene)
    {
        ASSERT_EQ(game.load(scene), "");
        game.step(2);
    }
    // Levels 1 to `completed` won, with these best results (missing ones: three stars).
    void won(int completed, std::initializer_list<std::pair<int, int>> stars = {})
    {
        game.write("CompletedNumberOfLevels", completed);
        for (int level = 1; level <= completed; ++level) game.write("Level" + std::to_string(level), 3);
        for (const auto& [level, count] : stars) game.write("Level" + std::to_string(level), count);
    }

    // A tap in the middle of an interface object as it is laid out now (scroll included).
    void press(std::string_view path) { game.tap(game.canvasPoint(game.component<RectTransform>(path).canvasRect().center())); }
    // Where the main camera shows an object's origin, in viewport units.
    Vec2 onScreen(std::string_view path) const
    {
        const Camera* camera = Camera::main(*game.world);
        if (!camera) throw std::runtime_error("no camera in the scene");
        const Vec3 at = camera->worldToViewportPoint(game.object(path).transform().position());
        return {at.x, at.y};
    }

    EnergyPool& pool() const { return game.component<EnergyPool>("LifeSystem-Classic"); }
    void setEnergy(int units)
    {
        while (pool().currentEnergy() > units) pool().consumeOne();
    }
    // Read from the pool's stored state, so it still answers after the scene went.
    int energy() const { return game.read(EnergyPool::energyKey); }
    std::string scene() const { return game.world->activeSceneName(); }
    int clicks() const { return game.audio->playCount("Button"); }

    GameHarness game;
};

} // namespace cd::test
