#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cd {

// World space is left-handed: +X right, +Y up, +Z forward. A positive turn about +Y
// swings forward toward right (clockwise seen from above).
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

namespace axis {
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
} // namespace axis

inline constexpr Quat identityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Euler angles in degrees, applied about Z, then X, then Y (roll, pitch, yaw).
Quat fromEulerDegrees(Vec3 degrees);
// The inverse of fromEulerDegrees; each angle in [0, 360).
Vec3 toEulerDegrees(Quat rotation);

// Rotation whose forward (+Z) points along `direction` and whose up is as close to
// `up` as possible. A zero direction gives the identity; a direction parallel to
// `up` keeps a stable, if arbitrary, roll.
Quat lookRotation(Vec3 direction, Vec3 up = axis::up);

} // namespace cd
