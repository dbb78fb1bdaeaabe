#include "platform/engine/Math.h"

#include <cmath>

namespace cd {

namespace {

float wrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

} // namespace

Quat fromEulerDegrees(Vec3 degrees)
{
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, axis::up) * glm::angleAxis(r.x, axis::right) * glm::angleAxis(r.z, axis::forward);
}

Vec3 toEulerDegrees(Quat q)
{
    // Decompose R = Ry * Rx * Rz: row 1, column 2 holds -sin(pitch) (glm is
    // column-major: m[col][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinPitch = -m[2][1];
    const float cosPitch = std::hypot(m[2][0], m[2][2]);
    float pitch, yaw, roll;
    if (cosPitch < 1e-5f) {
        // Gimbal lock: yaw and roll share one axis; put it all in yaw.
        pitch = std::copysign(glm::half_pi<float>(), sinPitch);
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    } else {
        pitch = std::atan2(sinPitch, cosPitch);
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)), wrapDegrees(glm::degrees(roll))};
}

Quat lookRotation(Vec3 direction, Vec3 up)
{
    const float length = glm::length(direction);
    if (length < 1e-6f) return identityRotation;
    const Vec3 forward = direction / length;
    Vec3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) {
        // Looking straight along the up axis: any right vector perpendicular to it will do.
        right = glm::cross(std::abs(forward.z) < 0.9f ? axis::forward : axis::right, forward);
    }
    right = glm::normalize(right);
    const Vec3 trueUp = glm::cross(forward, right);
    glm::mat3 basis;
    basis[0] = right;
    basis[1] = trueUp;
    basis[2] = forward;
    return glm::normalize(glm::quat_cast(basis));
}

} // namespace cd
