/*
 * Converts an object's pose between parent space and world space. Only local values are stored:
 * world getters recurse up the parent chain, and world setters convert back through the parent
 * before storing. A change to a parent therefore moves its children without touching their data.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace cd {

Transform* Transform::parent() const
{
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const
{
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const
{
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const
{
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 worldPosition)
{
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(worldPosition) : worldPosition;
}

void Transform::setRotation(Quat worldRotation)
{
    const Transform* p = parent();
    // Undoes the parent's turn: with the parent at 90 degrees and a wanted 120 about the same
    // axis, 30 is stored. Normalizing keeps rounding from building up over repeated turns.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
}

void Transform::setPositionAndRotation(Vec3 worldPosition, Quat worldRotation)
{
    setPosition(worldPosition);
    setRotation(worldRotation);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp)
{
    const Vec3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-6f) return;
    setRotation(lookRotation(direction, worldUp));
}

void Transform::rotate(Vec3 eulerDegrees, Space space)
{
    const Quat delta = fromEulerDegrees(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::rotate(Vec3 axisOfTurn, float degrees, Space space)
{
    if (glm::length(axisOfTurn) < 1e-6f) return;
    const Quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axisOfTurn));
    if (space == Space::Self)
        localRotation_ = glm::normalize(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::translate(Vec3 delta, Space space)
{
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

Mat4 Transform::localMatrix() const
{
    // Points are scaled first, then rotated, then moved.
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorldMatrix() const
{
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

} // namespace cd
