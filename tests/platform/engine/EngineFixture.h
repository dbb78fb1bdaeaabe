#pragma once

#include "platform/engine/World.h"
#include "platform/scene/ClassInfo.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace cd::enginetest {

// Everything the test components saw, in order, as "label.event"; frame markers read "#N".
inline std::vector<std::string>& journal()
{
    static std::vector<std::string> entries;
    return entries;
}

// Set once a test body has ended: `act` callbacks often capture its locals, and the
// world still calls onDisable and onDestroy while it is torn down.
inline bool& testBodyEnded()
{
    static bool ended = false;
    return ended;
}

inline void note(const std::string& label, std::string_view event) { journal().push_back(label + "." + std::string(event)); }

// The journal without the entries whose event is not listed (frame markers are kept).
inline std::vector<std::string> only(std::initializer_list<std::string_view> events)
{
    std::vector<std::string> kept;
    for (const std::string& entry : journal()) {
        const auto dot = entry.find('.');
        const std::string_view event = dot == std::string::npos ? std::string_view{} : std::string_view(entry).substr(dot + 1);
        bool wanted = entry.starts_with('#');
        for (std::string_view e : events) wanted = wanted || e == event;
        if (wanted) kept.push_back(entry);
    }
    return kept;
}

// The events of one label, in order, without frame markers and without those in `skip`.
inline std::vector<std::string> eventsOf(std::string_view label, std::initializer_list<std::string_view> skip = {})
{
    std::vector<std::string> events;
    for (const std::string& entry : journal()) {
        if (entry.size() <= label.size() || !entry.starts_with(label) || entry[label.size()] != '.') continue;
        std::string event = entry.substr(label.size() + 1);
        if (std::find(skip.begin(), skip.end(), event) == skip.end()) events.push_back(std::move(event));
    }
    return events;
}

// The frame in which `entry` first appears in the journal (0: before the first frame), or -1.
inline int frameOf(std::string_view entry)
{
    int frame = 0;
    for (const std::string& e : journal()) {
        if (e.starts_with('#')) frame = std::stoi(e.substr(1));
        if (e == entry) return frame;
    }
    return -1;
}

// Writes every lifecycle call into the journal, then runs `act` (if set) so that a test
// can make a component do something at a chosen moment.
class Recorder : public Component {
public:
    Recorder() = default;
    explicit Recorder(std::string name) : label(std::move(name)) {}

    std::string label = "unset";
    std::function<void(Recorder&, std::string_view event)> act;

    static void describe(ClassBuilder<Recorder>& b) { b.field("label", &Recorder::label); }

    void record(std::string_view event)
    {
        note(label, event);
        if (act && !testBodyEnded()) act(*this, event);
    }

protected:
    void awake() override { record("awake"); }
    void onEnable() override { record("enable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void fixedUpdate() override { record("fixed"); }
    void lateUpdate() override { record("late"); }
    void onDisable() override { record("disable"); }
    void onDestroy() override { record("destroy"); }
};

// Any one of the routine waits, so that a table of cases can name one.
struct AnyWait {
    std::variant<WaitSeconds, WaitUnscaledSeconds, NextFrame, NextFixedStep> wait;
    auto operator co_await() const
    {
        return std::visit([](const auto& w) { return w.operator co_await(); }, wait);
    }
};

// Lives in a routine's frame: its note shows the frame was freed, not leaked.
struct FrameGuard {
    std::string label;
    ~FrameGuard() { note(label, "frame-freed"); }
};

inline void registerEngineTestClasses() { ComponentRegistry::instance().add<Recorder>("EngTestRecorder"); }

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        log.setEchoToStderr(false);
        journal().clear();
        testBodyEnded() = false;
        registerEngineTestClasses();
    }
    void TearDown() override { testBodyEnded() = true; }
    ~EngineTest() override { journal().clear(); }

    // One frame, after a "#N" marker in the journal.
    void frame(float seconds = 1.0f / 60.0f)
    {
        journal().push_back("#" + std::to_string(world.time().frameCount() + 1));
        world.step(seconds);
    }
    void frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i) frame(seconds);
    }

    template <class T = Recorder>
    T& addRecorder(GameObject& object, std::string label)
    {
        return object.addComponent<T>(std::move(label));
    }
    // An object in the world with one recorder labelled like the object.
    Recorder& recorded(std::string name, GameObject* parent = nullptr)
    {
        GameObject& object = world.createObject(name, parent);
        return addRecorder(object, std::move(name));
    }

    Log log;
    MemoryStore store;
    World world{log, store, 1234};
};

} // namespace cd::enginetest
