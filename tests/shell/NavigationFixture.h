#pragma once

#include "audio/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/packages/EnergyPool.h"
#include "platform/scene/ClassInfo.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace cd::test {

// What a navigation scene holds besides its controller: the sound manager with the
// names the shell plays (kept across scenes, so a later scene's copy goes), the energy pool (full at 5 on a fresh store), a transition
// animator that takes the trigger "ChangeScene", and a hidden not-enough-energy panel.
inline const char* navigationObjects = R"(
    {"name": "SoundManager", "components": [{"type": "DontDestroy"}, {"type": "SoundManager", "sounds": [
        {"name": "Button", "clip": "Button"},
        {"name": "MainTheme", "clip": "Main_theme", "loop": true},
        {"name": "InGameMusic", "clip": "InGameMusic", "volume": 0.1, "loop": true}]}]},
    {"name": "LifeSystem-Classic", "components": [{"type": "EnergyPool", "maximumEnergy": 5}]},
    {"name": "Transition", "components": [{"type": "Animator", "controller": "TestSceneTransition"}]},
    {"name": "NotEnoughEnergy", "active": false})";

// A scene of the navigation objects and one more object, given as JSON text.
inline std::string navigationScene(const std::string& controllerObject)
{
    return std::string(R"({"objects": [)") + navigationObjects + ",\n" + controllerObject + "]}";
}

class NavigationTest : public ::testing::Test {
protected:
    NavigationTest()
    {
        std::string error;
        AnimatorControllerLibrary::instance().addFromText(
            "TestSceneTransition", R"({"parameters": [{"name": "ChangeScene", "type": "trigger"}], "states": [{"name": "Shown"}]})",
            "animations/TestSceneTransition.json", error);
        if (!error.empty()) ADD_FAILURE() << error;
    }

    // Scenes a scene change may land in: each holds a single object.
    void addLandingScenes(std::initializer_list<const char*> names)
    {
        for (const char* name : names) game.addScene(name, R"({"objects": [{"name": "Landed"}]})");
    }
    void loadScene(const std::string& name, const std::string& json)
    {
        game.addScene(name, json);
        ASSERT_EQ(game.load(name), "");
        game.step();
    }

    EnergyPool& pool() { return game.component<EnergyPool>("LifeSystem-Classic"); }
    void setEnergy(int units)
    {
        while (pool().currentEnergy() > units) pool().consumeOne();
    }
    // What the pool holds, read from its stored state, so it can be read after a scene
    // change took the pool away.
    int energy() const { return game.read(EnergyPool::energyKey); }
    bool transitionFired() { return game.component<Animator>("Transition").isTriggerSet("ChangeScene"); }
    int clicks() const { return game.audio->playCount("Button"); }
    bool panelShown() const { return game.shown("NotEnoughEnergy"); }
    std::string scene() const { return game.world->activeSceneName(); }

    // Presses a button bound to `operation` of the controller on `object`.
    void press(const char* object, const char* operation, const OperationArg& arg = {})
    {
        ASSERT_TRUE(invokeOperation(game.object(object), operation, arg)) << object << "." << operation;
    }

    GameHarness game;
};

} // namespace cd::test
