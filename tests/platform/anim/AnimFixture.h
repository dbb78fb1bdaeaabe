/*
 * Sets up a small world with an animation system for the animation tests, without the full game. A
 * test passes controller JSON to the fixture, which registers it and puts an Animator and a
 * recording component on a new object. Stepping the world then plays the clips, and the test reads
 * back transforms, recorded event calls or log lines.
 */
#pragma once

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/scene/ClassInfo.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cd::animtest {

// Receives animation events and writes each call as "Name(arg)".
class EventProbe : public Component {
public:
    std::vector<std::string> calls;
    // Optional hook run from inside an event call, so a test can switch state or destroy the
    // object while the animator is still firing events.
    std::function<void(EventProbe&, const std::string&)> onCall;

    void Hit() { note("Hit()"); }
    void Count(int n) { note("Count(" + std::to_string(n) + ")"); }
    void Scale(float f)
    {
        char text[32];
        // %g drops trailing zeros, so 2.5 is recorded as "Scale(2.5)" where std::to_string would
        // give 2.500000.
        std::snprintf(text, sizeof text, "Scale(%g)", double(f));
        note(text);
    }
    void Say(std::string s) { note("Say(" + s + ")"); }

    // Animation events find their handler by these names, so they must match the "function" values
    // in the tests' JSON.
    static void describe(ClassBuilder<EventProbe>& c)
    {
        c.operation("Hit", &EventProbe::Hit).operation("Count", &EventProbe::Count).operation("Scale", &EventProbe::Scale).operation("Say", &EventProbe::Say);
    }

private:
    void note(const std::string& call)
    {
        // Recorded before the hook runs, so the call is on the list even when the hook changes
        // state or removes the object.
        calls.push_back(call);
        if (onCall) onCall(*this, call);
    }
};

class AnimTest : public ::testing::Test {
protected:
    AnimTest()
    {
        log.setEchoToStderr(false);
        registerAnimationComponents();
        ComponentRegistry::instance().add<EventProbe>("AnimTestEventProbe");
    }

    // A controller from JSON text, known to the library under `name`.
    std::shared_ptr<const AnimatorController> controller(const std::string& name, const std::string& json)
    {
        std::string error;
        // A parse failure is reported with its error text but does not end the test, because a
        // fatal assertion cannot be used in a function that returns a value. The caller then gets
        // a null controller.
        auto made = AnimatorControllerLibrary::instance().addFromText(name, json, name + ".json", error);
        EXPECT_TRUE(made) << error;
        return made;
    }

    // An object in the world with an Animator playing `json`, and an EventProbe.
    Animator& animated(const std::string& json, const std::string& objectName = "Actor")
    {
        GameObject& o = world.createObject(objectName);
        o.addComponent<EventProbe>();
        Animator& a = o.addComponent<Animator>();
        // The controller's name comes from the object's name, so two rigs in one test need
        // different names. "Goblin" gives "GoblinController", which a test can look for in the
        // log.
        a.setController(controller(objectName + "Controller", json));
        return a;
    }

    // Dereferences the lookup directly, so the object must carry an EventProbe, as those made by
    // animated() do.
    static EventProbe& probe(Animator& a) { return *a.gameObject().getComponent<EventProbe>(); }

    void steps(int count, float seconds)
    {
        for (int i = 0; i < count; ++i) world.step(seconds);
    }

    // Counts matching lines, not matches within a line, which lets tests check that a message is
    // logged just once.
    int linesContaining(std::string_view fragment) const
    {
        int n = 0;
        for (const auto& line : log.lines())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // The order of these members matters: the world refers to the log and store, and the animation
    // system to the world. Members are destroyed in reverse, so each one goes before what it
    // refers to.
    Log log;
    MemoryStore store;
    World world{log, store};
    AnimationSystem animation{world};
};

} // namespace cd::animtest
