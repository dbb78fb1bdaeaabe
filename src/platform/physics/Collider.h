#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/geometry/MeshRef.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class PhysicsWorld;
class Rigidbody;
namespace physics {
struct ColliderRecord;
class Bridge;
} // namespace physics

// A shape that takes part in physics: solid, or a trigger that only reports overlaps.
//
// - In the world while enabled on an active object, once a PhysicsWorld is provided; a
//   collider disabled, deactivated or removed is out of every query, contact and event
//   at once. With no PhysicsWorld (tests of other systems) colliders do nothing.
// - It belongs to the nearest Rigidbody on its object or above it, as one part of that
//   body's compound shape; without one it is static. Moving a static collider's object in
//   code moves the collider before the next fixed step or query.
// - Sizes and the centre are in the object's own units: its world scale multiplies them.
// - tag() is its object's tag.
//
// Events (onContactEnter, onTriggerEnter, see Component.h) reach every active and enabled
// component of the collider's own object and, when the collider is part of a body on
// another object, of the body's object too (once per event). See PhysicsWorld.h for when
// they are sent.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The body this collider is part of; null for a static collider or one not in a world.
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const;

protected:
    Collider() = default;
    void onEnable() override;
    void onDisable() override;
    // Subclasses call this when a size changes, so the shape is rebuilt before it is used.
    void shapeChanged();

    template <class T>
    static void describeCommon(ClassBuilder<T>& c)
    {
        c.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_)).field("center", static_cast<Vec3 T::*>(&Collider::center_));
    }

private:
    friend class physics::Bridge;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    physics::ColliderRecord* record_ = nullptr;
};

// size: edge lengths along the object's X, Y, Z.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

    static void describe(ClassBuilder<BoxCollider>& c)
    {
        describeCommon(c);
        c.field("size", &BoxCollider::size_);
    }

private:
    Vec3 size_{1.0f};
};

// radius is scaled by the largest of the object's three scale factors.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void describe(ClassBuilder<SphereCollider>& c)
    {
        describeCommon(c);
        c.field("radius", &SphereCollider::radius_);
    }

private:
    float radius_ = 0.5f;
};

// height is the full length along `direction` (0 = X, 1 = Y, 2 = Z), caps included; a
// height below twice the radius makes a sphere. The radius is scaled by the larger of the
// two other scale factors.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_ >= 0 && direction_ <= 2 ? direction_ : 1; }
    void setDirection(int axis);

    static void describe(ClassBuilder<CapsuleCollider>& c)
    {
        describeCommon(c);
        c.field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_).field("direction", &CapsuleCollider::direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A built-in mesh (ProceduralMesh.h) as a shape. Part of a body it is the mesh's convex
// hull; static, it is the triangle mesh itself (hollow, two-sided) unless `convex` asks for
// the hull. The hulls of "sphere" and "capsule", unless scaled out of round, are the
// smooth shapes the facets stand for. Without a mesh it has no shape and touches nothing.
class MeshCollider : public Collider {
public:
    const MeshRef& mesh() const { return mesh_; }
    // False, and no change, for a name findMesh does not know.
    bool setMesh(std::string_view name);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    static void describe(ClassBuilder<MeshCollider>& c)
    {
        describeCommon(c);
        c.field("mesh", &MeshCollider::mesh_).field("convex", &MeshCollider::convex_);
    }

private:
    MeshRef mesh_;
    bool convex_ = false;
};

} // namespace cd
