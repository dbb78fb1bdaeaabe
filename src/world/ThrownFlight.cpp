/*
 * Holds the flight steps that thrown weapons share as free functions. A weapon calls the launch
 * once at start, the spin from its updates and the drop and effects from its contacts; the
 * functions keep no state, so the weapon decides when each applies.
 */
#include "world/ThrownFlight.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Template.h"
#include "platform/engine/SceneLookup.h"

namespace cd {

GameObject* launchTowardAimPoint(Component& weapon, Rigidbody* body)
{
    GameObject* aimPoint = bindObjectByName(weapon, "AimPosition");
    if (!aimPoint) return nullptr;
    Transform& self = weapon.transform();
    const Vec3 aim = aimPoint->transform().position();
    self.lookAt(aim, axis::up);
    const Vec3 toAim = aim - self.position();
    const float distance = glm::length(toAim);
    // From the aim point itself there is no direction, and so no speed.
    const Vec3 direction = distance > 0.0f ? toAim / distance : Vec3(0.0f);
    // For an offset of (3, 0, 4) the distance is 5 and the velocity (15.6, 0, 20.8), whose length
    // is 26 however far the aim point is.
    if (body) body->setVelocity(direction * weaponLaunchSpeed);
    return aimPoint;
}

void spinEndOverEnd(Transform& weapon, float frameSeconds)
{
    // A frame of 0.02 s turns the weapon by 14 degrees.
    weapon.rotate(Vec3(weaponSpinDegreesPerSecond * frameSeconds, 0.0f, 0.0f), Space::Self);
}

void dropUnderGravity(Rigidbody* body)
{
    if (!body) return;
    body->setUseGravity(true);
    body->setVelocity(Vec3(0.0f));
}

void spawnImpactEffect(Component& weapon, const TemplateRef& effect, const char* fieldName)
{
    if (!effect) {
        reportUnsetField(weapon, fieldName);
        return;
    }
    weapon.world().instantiate(effect.original(), weapon.transform().position(), identityRotation);
}

// The volume is passed by value because the routine goes on after its caller has returned, when a
// reference could be left dangling.
Routine pulseVolume(Ref<SphereCollider> volume)
{
    co_await WaitSeconds{0.1f};
    if (volume) volume->setEnabled(true);
    co_await WaitSeconds{0.1f};
    if (volume) volume->setEnabled(false);
}

} // namespace cd
