#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class GameObject;
class Transform;
class World;
class Collider;

// What a solid contact tells each of the two objects that began to touch.
struct ContactInfo {
    Collider* otherCollider = nullptr;
    GameObject* otherObject = nullptr;
    std::string_view otherTag;
    float relativeSpeed = 0.0f; // magnitude of the relative velocity at the contact, units/s
};

// A behaviour attached to an object. The engine calls the hooks below at fixed moments
// of the frame (see World::step); a component overrides the ones it needs.
//
// Lifecycle: created (awake: bind references by name) -> enabled -> started (once,
// before its first frame step) -> frame/fixed/late steps and events -> disabled -> removed.
// A component on an inactive object is not awoken until the object is first activated.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being removed.
    bool isActiveAndEnabled() const;
    bool isBeingRemoved() const { return removed_; }
    bool hasStarted() const { return started_; }

    // Starts a routine owned by this component. It runs at once up to its first wait,
    // then resumes each frame after the frame steps (or after each fixed step).
    // It ends when this component or its object is removed or deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls one of this component's own operations (by its table name) after that many
    // seconds of scaled time. Like a routine, it is dropped if the object is deactivated
    // or removed first.
    void invoke(std::string operation, float delaySeconds);

    template <class T>
    T* getComponent() const;

    std::weak_ptr<Lifetime> lifetime() const { return life_; }

protected:
    Component() = default;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Reaching one of these three means the class does not override it: the world then
    // stops calling it on this component.
    virtual void update() { unusedSteps_ |= updateStep; }
    virtual void fixedUpdate() { unusedSteps_ |= fixedStep; }
    virtual void lateUpdate() { unusedSteps_ |= lateStep; }
    virtual void onContactEnter(const ContactInfo&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend class ComponentEvents;

    GameObject* owner_ = nullptr;
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false;
    bool running_ = false; // received onEnable and not yet onDisable

    static constexpr std::uint8_t updateStep = 1, fixedStep = 2, lateStep = 4;
    std::uint8_t unusedSteps_ = 0;
};

// Lets the physics layer deliver events into a component's protected hooks.
class ComponentEvents {
public:
    static void contactEnter(Component& c, const ContactInfo& info) { c.onContactEnter(info); }
    static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
};

} // namespace cd
