#pragma once

#include "platform/engine/Math.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace cd {

class World;
class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// The physics of one World: rigid bodies, colliders, contact and trigger events, queries.
//
// Ownership: create it right after the World and destroy it before (declare it after
// the World). It provides itself to the World (world.service<PhysicsWorld>()) and steps
// in the World's Physics phase, one fixed step per call. Its destructor takes every
// collider and body out, so a World that outlives it is left with inert components; if
// the World goes first, every collider has left already and the destructor only frees.
//
// Each fixed step: poses that code gave to objects (and kinematic bodies' poses) go in,
// the simulation advances one step, dynamic bodies' poses come back to their Transforms,
// then the events of that step are delivered, on the calling thread:
// - contact entry (Component::onContactEnter) when two solid colliders begin to touch,
//   once to each side, carrying the other collider, its tag and the speed of the one
//   relative to the other at the contact point just before they met;
// - trigger entry (Component::onTriggerEnter) when a collider begins to overlap a trigger,
//   once to each side, carrying the other collider;
// - a pair that separates and touches again gives a new entry;
// - at least one side must be part of a Rigidbody (a kinematic one counts): two static
//   colliders never give an event, even if one is a trigger;
// - events of one step go out in order of the colliders' creation (the pair's older
//   collider first, then its other collider), so runs repeat exactly;
// - an event goes out only while both of its colliders are in the world: a collider
//   disabled or removed by an earlier handler gets no further events that step, and no
//   one hears of it any more.
// Who receives: see Collider.h.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    // Wakes every sleeping body, which would not notice otherwise.
    void setGravity(Vec3 gravity);

    // Keeps bodies of layers `a` and `b` (Rigidbody "layer") from touching each other;
    // `a` may equal `b`. Queries still find both. Up to 24 layer names.
    void ignoreLayerCollision(std::string_view a, std::string_view b);

    // Every collider (triggers included) that comes within `radius` of `centre`, each
    // once, in creation order. A body with two colliders in reach appears twice.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius);
    // The first collider along the ray within `maxDistance`; triggers count unless
    // `hitTriggers` is false. `direction` need not be of unit length.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers = true);
    // The same ray against the world as the last step left it. It brings nothing up to
    // date (raycast moves the bounds of whatever moved since, which changes the order the
    // next step meets its contacts in), so a run that casts it plays out as one that does
    // not: for onlookers such as the bot, whose looking must not change the game.
    std::optional<RaycastHit> raycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers = true);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace cd
