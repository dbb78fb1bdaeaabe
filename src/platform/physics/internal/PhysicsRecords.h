#pragma once

// The Bullet side of colliders and bodies. Only the physics .cpp files include this; no
// header that game code sees may, so that Bullet stays inside the platform library.

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/internal/ContactDispatcher.h"
#include "platform/physics/internal/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <compare>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace cd {
class World;
}

namespace cd::physics {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

struct BodyRecord;

// What a Bullet object's user pointer points at, by its user index.
enum ObjectOwner : int { ownedByCollider = 1, ownedByBody = 2 };

// One collider while it is in the world. Records outlive their component's stay by up
// to one step (events still being delivered hold them), so `component` reads null once
// the collider has left.
struct ColliderRecord {
    Collider* component = nullptr;
    GameObject* object = nullptr;
    std::uint64_t serial = 0; // creation order; sorts events
    BodyRecord* owner = nullptr;
    bool dirty = true; // shape, owner or trigger flag to rebuild at the next flush
    bool trigger = false; // as built
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    // Static colliders and triggers are objects of their own; a body's solid colliders
    // are parts of the body's shape instead.
    std::unique_ptr<btCollisionObject> own;
    // Pose in the frame of the owner's object (without a body: its own object's),
    // centre included.
    btTransform local = btTransform::getIdentity();
    Vec3 builtScale{1.0f};
    GameObject* builtParent = nullptr;
    Mat4 builtRelative{1.0f}; // from the owner's object to this object, when they differ
    Vec3 lastPosition{0.0f};
    Quat lastRotation = identityRotation;
};

struct BodyRecord {
    Rigidbody* component = nullptr;
    GameObject* object = nullptr;
    std::uint64_t serial = 0;
    bool dirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    std::vector<ColliderRecord*> solids; // in child order of the compound
    std::vector<ColliderRecord*> triggers;
    // Bullet's pose of the body = its object's pose * offset (the one collider's pose
    // when there is exactly one, so that it turns about that collider's centre).
    btTransform offset = btTransform::getIdentity();
    Vec3 lastPosition{0.0f};
    Quat lastRotation = identityRotation;
    // Velocities just before the step, for the speed of contacts.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCentre{0, 0, 0};
    bool wasActive = false;
    bool moved = false; // code moved it since the last step
    Vec3 pendingLinearAcceleration{0.0f};
    Vec3 pendingAngularAcceleration{0.0f};
};

// Reaches the private state the components keep for the physics world.
class Bridge {
public:
    static PhysicsWorld*& world(Collider& c) { return c.physics_; }
    static ColliderRecord*& record(Collider& c) { return c.record_; }
    static PhysicsWorld*& world(Rigidbody& b) { return b.physics_; }
    static BodyRecord*& record(Rigidbody& b) { return b.record_; }
    static Vec3& keptVelocity(Rigidbody& b) { return b.velocity_; }
    static Vec3& keptAngularVelocity(Rigidbody& b) { return b.angularVelocity_; }
};

struct PairKey {
    std::uint64_t a = 0; // older collider
    std::uint64_t b = 0;
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const
    {
        return std::size_t((k.a * 0x9E3779B97F4A7C15ull) ^ (k.b + (k.b << 6) + (k.b >> 2)) ^ (k.trigger ? 0x5bd1e995ull : 0ull));
    }
};

// Keeps out of the broadphase the pairs that could never matter: parts of one body.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

} // namespace cd::physics

namespace cd {

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& self, World& world);
    ~Impl();

    void attach(Collider& c);
    void detach(Collider& c);
    void attach(Rigidbody& b);
    void detach(Rigidbody& b);
    void changed(physics::ColliderRecord& r);
    // Body settings (mass, gravity, kinematic) into Bullet; wakes the body.
    void applySettings(physics::BodyRecord& b);

    // Brings Bullet up to date with every attach, detach and change since the last call.
    void flush();
    void step(float dt);

    // Poses code gave to objects, and scale or hierarchy changes, into Bullet.
    void syncIn();
    void syncBody(physics::BodyRecord& b);
    void syncOut();
    void placeTriggers();
    void placeTriggers(physics::BodyRecord& b);
    void capturePreStep(float dt);
    void collectAndDeliver();
    void releaseRetired();

    // The collision filter of a body's layer: its group bit, and the groups it meets.
    int layerIndex(const std::string& name);
    static int layerGroup(int layer);
    int layerMask(int layer) const;

    void rebuildCollider(physics::ColliderRecord& c);
    void rebuildBody(physics::BodyRecord& b);
    physics::BodyRecord* nearestBody(GameObject& object) const;
    // Asleep (or static) now and at the start of the step: Bullet left its pairs alone.
    static bool quiet(const btCollisionObject* object);
    static bool quiet(const physics::ColliderRecord& c);
    physics::ColliderRecord* resolve(const btCollisionObject* object, int childIndex, const btVector3& point) const;
    void wakeTouching(const btCollisionObject* object);
    // One side of a contact as it stood before anyone heard of it.
    struct Party {
        Collider* collider = nullptr;
        std::weak_ptr<Lifetime> colliderAlive;
        GameObject* object = nullptr;
        GameObject* bodyObject = nullptr; // the body's own object, when the collider sits below it
    };
    static Party party(const physics::ColliderRecord& record);
    static void deliver(const Party& to, const Party& about, bool trigger, float speed);

    PhysicsWorld& self;
    World& world;
    std::weak_ptr<int> worldAlive; // expires when the World drops its hooks, i.e. dies
    int hookId = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<physics::ContactDispatcher> dispatcher;
    std::unique_ptr<physics::PairCache> pairCache;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<physics::DynamicsWorld> dynamics;
    physics::PairFilter filter;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    static constexpr int maxLayers = 24; // group bits above Bullet's own six
    std::vector<std::string> layerNames{"Default"};
    std::uint32_t layersIgnored[maxLayers] = {}; // bit j of entry i: layers i and j do not meet

    std::vector<std::unique_ptr<physics::ColliderRecord>> colliders; // in creation order
    std::vector<std::unique_ptr<physics::BodyRecord>> bodies;
    std::vector<physics::BodyRecord*> bodiesWithTriggers;
    std::vector<std::unique_ptr<physics::ColliderRecord>> retiredColliders;
    std::vector<std::unique_ptr<physics::BodyRecord>> retiredBodies;
    // Shapes replaced during a flush, kept until Bullet no longer refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> oldShapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> oldTriangles;
    bool structureDirty = false;
    bool delivering = false;
    std::uint64_t nextSerial = 1;

    // A pair of colliders Bullet keeps points for.
    struct Pair {
        physics::ColliderRecord* first = nullptr;
        physics::ColliderRecord* second = nullptr;
        std::uint64_t seen = 0; // the step that last found points of it
        bool touching = false;  // an entry went out and it has not separated since
        bool entered = false;   // this step: a point touches
        float distance = 0.0f;  // of the deepest point this step
        btVector3 point{0, 0, 0};
    };
    std::unordered_map<physics::PairKey, Pair, physics::PairKeyHash> pairs;
    std::vector<std::pair<physics::PairKey, Pair*>> entries; // scratch
    std::uint64_t stepCount = 0;
};

} // namespace cd
