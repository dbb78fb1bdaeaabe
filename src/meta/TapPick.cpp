/*
 * Turns an accepted tap into the name of the object under it, using a ray from the main camera.
 * The listener is added in awake() and removed in onDestroy(), and a hit leaves its result in two
 * public fields for another component to poll.
 */
#include "meta/TapPick.h"

#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/input/TapGesture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace cd {

void TapPick::describe(ClassBuilder<TapPick>& c)
{
    c.field("useEnergy", &TapPick::useEnergy).field("levelName", &TapPick::levelName);
}

void TapPick::awake()
{
    gesture_ = getComponent<TapGesture>();
    if (!gesture_) {
        world().log().error("TapPick on \"" + gameObject().name() + "\": its object has no TapGesture; taps pick nothing (configuration error)");
        return;
    }
    // The lambda holds a raw this, so the listener must be removed before the component goes away;
    // listener_ keeps the id for that.
    listener_ = gesture_->addListener([this](Vec2 point) { pick(point); });
}

void TapPick::onDestroy()
{
    if (gesture_) gesture_->removeListener(listener_);
}

void TapPick::pick(Vec2 viewportPoint)
{
    // The listener stays registered while the component is disabled, so the check is made here.
    if (!isActiveAndEnabled()) return;
    const Camera* camera = Camera::main(world());
    if (!camera) {
        if (!cameraMissingReported_) reportMissingPackage(*this, "Camera");
        cameraMissingReported_ = true;
        return;
    }
    PhysicsWorld* physics = world().service<PhysicsWorld>();
    if (!physics) return;
    const Ray ray = camera->screenPointToRay(viewportPoint);
    const std::optional<RaycastHit> hit = physics->raycast(ray.origin, ray.direction, rayLength);
    // A miss leaves the flag and name of an earlier hit untouched.
    if (!hit) return;
    useEnergy = true;
    levelName = hit->collider->gameObject().name();
}

} // namespace cd
