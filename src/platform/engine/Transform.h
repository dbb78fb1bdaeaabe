#pragma once

#include "platform/engine/Math.h"

namespace cd {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of an object, relative to its parent. World values are
// derived from the parent chain on each call; the chains in this game are shallow.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat r) { localRotation_ = glm::normalize(r); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = fromEulerDegrees(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    // World scale as the product of the chain's scales (exact without rotated, non-uniform parents).
    Vec3 lossyScale() const;
    void setPosition(Vec3 worldPosition);
    void setRotation(Quat worldRotation);
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(fromEulerDegrees(degrees)); }
    void setPositionAndRotation(Vec3 worldPosition, Quat worldRotation);

    Vec3 forward() const { return rotation() * axis::forward; }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }

    // Turns forward toward the target with up as close to `worldUp` as possible.
    void lookAt(Vec3 target, Vec3 worldUp = axis::up);
    void lookAt(const Transform& target, Vec3 worldUp = axis::up) { lookAt(target.position(), worldUp); }
    // Rotates by Euler angles in degrees, about the local axes (Self) or the world axes.
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void translate(Vec3 delta, Space space = Space::Self);

    Mat4 localMatrix() const;
    Mat4 localToWorldMatrix() const;
    Vec3 transformPoint(Vec3 localPoint) const { return Vec3(localToWorldMatrix() * Vec4(localPoint, 1.0f)); }
    Vec3 inverseTransformPoint(Vec3 worldPoint) const { return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(worldPoint, 1.0f)); }
    Vec3 transformDirection(Vec3 localDirection) const { return rotation() * localDirection; }

private:
    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_ = identityRotation;
    Vec3 localScale_{1.0f};
};

} // namespace cd
