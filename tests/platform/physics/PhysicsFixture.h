#pragma once

#include "platform/engine/World.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cd::physicstest {

// Names each case of a table by its `name`.
struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& param) const
    {
        return param.param.name;
    }
};

// One event as a component heard it.
struct Heard {
    std::string receiver; // the object whose component heard it
    std::string kind;     // "contact" or "trigger"
    std::string other;    // the other collider's object
    std::string otherTag;
    float speed = 0.0f;

    std::string line() const { return receiver + " " + kind + " " + other; }
};

// Writes every contact and trigger entry into `heard`, then runs `react` if set.
class EventProbe : public Component {
public:
    std::vector<Heard>* heard = nullptr;
    std::function<void(EventProbe&, const Heard&)> react;

protected:
    void onContactEnter(const ContactInfo& info) override
    {
        record({gameObject().name(), "contact", info.otherObject->name(), std::string(info.otherTag), info.relativeSpeed});
    }
    void onTriggerEnter(Collider& other) override { record({gameObject().name(), "trigger", other.gameObject().name(), other.tag(), 0.0f}); }

private:
    void record(const Heard& h)
    {
        if (heard) heard->push_back(h);
        if (react) react(*this, h);
    }
};

// Moves its object by `velocity` each fixed step, as game code moves kinematic bodies and
// static colliders, until it has gone `distance`.
class Mover : public Component {
public:
    Vec3 velocity{0.0f};
    float distance = 1e9f;

protected:
    void fixedUpdate() override
    {
        const float dt = world().time().fixedDeltaTime();
        if (travelled_ >= distance) return;
        travelled_ += glm::length(velocity) * dt;
        transform().setPosition(transform().position() + velocity * dt);
    }

private:
    float travelled_ = 0.0f;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest()
    {
        registerPhysicsComponents();
        log.setEchoToStderr(false);
    }

    // Fixed steps of 0.02 s, one per frame.
    void steps(int count)
    {
        for (int i = 0; i < count; ++i) world.step(0.02f);
    }

    GameObject& object(const std::string& name, Vec3 position, GameObject* parent = nullptr)
    {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& addBox(GameObject& o, Vec3 size, bool trigger = false)
    {
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(size);
        box.setTrigger(trigger);
        return box;
    }
    SphereCollider& addSphere(GameObject& o, float radius, bool trigger = false)
    {
        auto& sphere = o.addComponent<SphereCollider>();
        sphere.setRadius(radius);
        sphere.setTrigger(trigger);
        return sphere;
    }
    Rigidbody& addBody(GameObject& o, float mass = 1.0f, bool gravity = true)
    {
        auto& body = o.addComponent<Rigidbody>();
        body.setMass(mass);
        body.setUseGravity(gravity);
        return body;
    }
    EventProbe& listen(GameObject& o)
    {
        auto& probe = o.addComponent<EventProbe>();
        probe.heard = &heard;
        return probe;
    }
    GameObject& ground()
    {
        GameObject& g = object("Ground", {0.0f, -0.5f, 0.0f});
        g.setTag("Ground");
        addBox(g, {40.0f, 1.0f, 40.0f});
        return g;
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.line());
        return out;
    }

    Log log;
    MemoryStore store;
    World world{log, store, 7};
    PhysicsWorld physics{world};
    std::vector<Heard> heard;
};

} // namespace cd::physicstest
