/*
 * Brings a stopped weapon to rest on the ground below it, or removes it when there is none.
 * beginFor() attaches and fills the component, start() looks for the ground once and fixes the
 * height to stop at, and fixedUpdate() compares the weapon's height with it until the weapon rests
 * or is destroyed.
 */
#include "world/RestOnGround.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <string_view>

namespace cd {

namespace {

constexpr std::string_view groundTag = "Ground";
constexpr float rayLength = 200.0f;
constexpr int mostCollidersAbove = 8; // foes, props and crates between the weapon and the ground

// The height of the first ground collider straight below `from`, through anything else.
std::optional<float> groundHeightBelow(World& world, Vec3 from)
{
    PhysicsWorld* physics = world.service<PhysicsWorld>();
    if (!physics) return std::nullopt;
    Vec3 origin = from;
    for (int i = 0; i < mostCollidersAbove; ++i) {
        const auto hit = physics->raycast(origin, Vec3(0.0f, -1.0f, 0.0f), rayLength, /*hitTriggers=*/false);
        if (!hit) return std::nullopt;
        if (hit->collider->tag() == groundTag) return hit->point.y;
        // Restarts just under the surface hit, so the next ray does not meet it again: a crate top
        // at y = 3 gives a new origin at 2.99.
        origin = hit->point - Vec3(0.0f, 0.01f, 0.0f);
    }
    return std::nullopt;
}

} // namespace

void RestOnGround::beginFor(GameObject& weapon, Vec3 flatSide, float restHeight)
{
    if (weapon.getComponent<RestOnGround>()) return;
    RestOnGround& rest = weapon.addComponent<RestOnGround>();
    rest.flatSide_ = glm::normalize(flatSide);
    rest.restHeight_ = restHeight;
}

void RestOnGround::start()
{
    const Vec3 position = transform().position();
    groundHeight_ = groundHeightBelow(world(), position);
    // Ground at 0 with a rest height of 0.14 gives 0.14; with no ground, a start at y = 5 gives
    // -25.
    stopHeight_ = groundHeight_ ? *groundHeight_ + restHeight_ : position.y - lostDepth;
}

void RestOnGround::fixedUpdate()
{
    if (resting_) return;
    Vec3 position = transform().position();
    if (position.y > stopHeight_) return;
    if (!groundHeight_) {
        world().destroy(gameObject());
        return;
    }
    resting_ = true;
    // Once resting_ is set nothing here corrects the height again, so a body left with gravity or
    // speed would sink on.
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) {
        body->setUseGravity(false);
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
    }
    position.y = *groundHeight_ + restHeight_;
    transform().setPosition(position);
    layFlat();
}

// The least turn that brings the flat side up or down, so the weapon keeps its heading.
void RestOnGround::layFlat()
{
    Transform& t = transform();
    Vec3 side = t.rotation() * flatSide_;
    if (side.y < 0.0f) side = -side;
    const Vec3 turnAxis = glm::cross(side, axis::up);
    const float sine = glm::length(turnAxis);
    // The side is already vertical, and dividing by so small a sine would give no usable axis.
    if (sine < 1e-5f) return;
    t.setRotation(glm::angleAxis(std::atan2(sine, glm::dot(side, axis::up)), turnAxis / sine) * t.rotation());
}

} // namespace cd
