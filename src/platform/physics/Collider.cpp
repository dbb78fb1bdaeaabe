/*
 * Passes a collider's state and settings on to the physics world. Enabling attaches it to the
 * World's PhysicsWorld service, if there is one; disabling or destroying detaches it. Setters
 * store the new value and call shapeChanged, which does nothing until the collider is attached and
 * then just marks its record, so several changes in a row cost one rebuild at the next flush.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/physics/internal/PhysicsRecords.h"

namespace cd {

Collider::~Collider()
{
    if (physics_) physics_->impl().detach(*this);
}

void Collider::onEnable()
{
    if (PhysicsWorld* physics = world().service<PhysicsWorld>()) physics->impl().attach(*this);
}

void Collider::onDisable()
{
    if (physics_) physics_->impl().detach(*this);
}

void Collider::shapeChanged()
{
    if (physics_ && record_) physics_->impl().changed(*record_);
}

void Collider::setTrigger(bool trigger)
{
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(Vec3 center)
{
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const
{
    if (!physics_) return nullptr;
    // Owners are worked out in flush, so without it a collider enabled a moment ago would still
    // show no body.
    physics_->impl().flush();
    return record_ && record_->owner ? record_->owner->component : nullptr;
}

const std::string& Collider::tag() const { return gameObject().tag(); }

void BoxCollider::setSize(Vec3 size)
{
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

void SphereCollider::setRadius(float radius)
{
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius)
{
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height)
{
    if (height == height_) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis)
{
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

bool MeshCollider::setMesh(std::string_view name)
{
    const MeshData* mesh = findMesh(name);
    if (!mesh) return false;
    // Name and data are replaced together, and only after the lookup succeeded, so an unknown name
    // leaves the old mesh in use.
    mesh_ = {std::string(name), mesh};
    shapeChanged();
    return true;
}

void MeshCollider::setConvex(bool convex)
{
    if (convex == convex_) return;
    convex_ = convex;
    shapeChanged();
}

} // namespace cd
