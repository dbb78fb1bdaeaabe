#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace cd {

class Rigidbody;
class SphereCollider;
class Transform;
struct TemplateRef;

// Shared by every thrown weapon: the axes, the sword, the shield, the hammer.
inline constexpr float weaponLaunchSpeed = 26.0f;        // world units per second
inline constexpr float weaponSpinDegreesPerSecond = 700.0f; // about the weapon's own x axis

// The launch: finds the aim point "AimPosition", turns the weapon's forward axis at it
// and sets the body's velocity toward it at launch speed, once; the weapon does not
// steer afterwards. Returns the aim point, or null (reported) when the scene has none,
// and then the weapon does not move.
GameObject* launchTowardAimPoint(Component& weapon, Rigidbody* body);

// One frame of tumbling end over end.
void spinEndOverEnd(Transform& weapon, float frameSeconds);

// How a spent weapon lies on the ground (RestOnGround): the height of its origin above
// the ground once it lies on its flat side (its own x axis up for axes and the hammer,
// its z axis for the shield).
inline constexpr float axeRestHeight = 0.07f;    // on the flat of the head
inline constexpr float hammerRestHeight = 0.16f; // on the side of the head
inline constexpr float shieldRestHeight = 0.14f; // on its face or on its grip

// What every stopping weapon does at its first contact: it drops.
void dropUnderGravity(Rigidbody* body);

// Creates the impact effect where the weapon struck, unrotated; an unset template is
// reported against `fieldName`.
void spawnImpactEffect(Component& weapon, const TemplateRef& effect, const char* fieldName);

// The frost and blast volumes: shut, open 0.1 s after the impact, shut again 0.1 s later.
Routine pulseVolume(Ref<SphereCollider> volume);

// Radius of the frost axe's and the hammer's volumes at an upgrade rank (0 to 5).
inline float volumeRadiusAtRank(int rank) { return float(rank) / 5.0f + 2.0f; }

} // namespace cd
