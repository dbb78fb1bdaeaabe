/*
 * Runs Bullet behind the engine's Collider and Rigidbody components. Attaching, detaching or
 * changing a component only marks its record, and flush() later brings Bullet in line in one pass.
 * A step copies moved transforms in, applies drag and pending accelerations, lets Bullet simulate,
 * copies poses back and then sends enter events. overlapSphere() and raycast() sync first as a
 * step does, while raycastAsStepped() takes Bullet's state as it stands. Records of gone
 * components are kept while events are being delivered, because pairs still point at them.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/World.h"
#include "platform/physics/internal/PhysicsRecords.h"
#include "platform/physics/internal/PhysicsShapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace cd {

using namespace physics;

namespace {

// Broadphase groups: static colliders never pair with each other, which also keeps
// events to pairs with a body on one side.
constexpr int staticGroup = btBroadphaseProxy::StaticFilter;
constexpr int staticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
constexpr int movingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int movingMask = btBroadphaseProxy::AllFilter;

// Bullet takes a mass of zero to mean immovable, so a dynamic body's mass is held above it.
constexpr float minimumMass = 1e-4f;
// Rays of unbounded length are cut here, beyond any arena.
constexpr float longestRay = 1e5f;
// A body slower than these for half a second falls asleep (Bullet's default is 2 s at
// 0.8 units/s and 1 rad/s): debris settles soon, and slow rolls still play out.
constexpr float sleepAfterSeconds = 0.5f;
constexpr float sleepBelowSpeed = 0.3f;
constexpr float sleepBelowTurnRate = 0.4f;

template <class Visit>
void visitSubtree(GameObject& object, Visit&& visit)
{
    visit(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) visitSubtree(object.child(i), visit);
}

// The user index says what the user pointer points at, so it is tested before each cast. A
// collider's own Bullet object leads to the body that owns the collider, which is null for a
// static one.
BodyRecord* bodyOf(const btCollisionObject* object)
{
    if (object->getUserIndex() == ownedByBody) return static_cast<BodyRecord*>(object->getUserPointer());
    if (object->getUserIndex() == ownedByCollider) return static_cast<ColliderRecord*>(object->getUserPointer())->owner;
    return nullptr;
}

// From the frame of `top` (position and rotation only) to `object`'s frame, scales
// included; `object` is `top` or below it.
Mat4 relativeMatrix(GameObject& object, GameObject& top)
{
    Mat4 m(1.0f);
    // Climbing multiplies each parent's matrix in from the left: with object B under A under
    // `top`, m ends as A * B. The local matrix of `top` is left out and only its scale is applied
    // afterwards, because Bullet poses carry position and rotation but no scale.
    for (GameObject* o = &object; o && o != &top; o = o->parent()) m = o->transform().localMatrix() * m;
    return glm::scale(Mat4(1.0f), top.transform().lossyScale()) * m;
}

Quat relativeRotation(GameObject& object, GameObject& top)
{
    Quat q = identityRotation;
    for (GameObject* o = &object; o && o != &top; o = o->parent()) q = o->transform().localRotation() * q;
    // A product of several quaternions drifts from unit length through rounding, so it is
    // normalised before Bullet gets it.
    return glm::normalize(q);
}

btTransform objectPose(GameObject& object) { return toBt(object.transform().position(), object.transform().rotation()); }

// Measured in the shape's own frame: a box with edges 2, 1 and 0.1 gives 0.05. rebuildBody() uses
// it to decide when a body moves fast enough to be swept.
float smallestHalfExtent(const btCollisionShape& shape)
{
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    return std::min({half.x(), half.y(), half.z()});
}

} // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    // Both directions must agree: each side's group has to be in the other side's mask.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    // A body's triggers are Bullet objects of their own that travel with it and could overlap its
    // solid parts all the time, so two objects of one body never pair. Objects without a body pass
    // this test.
    const BodyRecord* a = bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    return !a || a != bodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Public face ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::ignoreLayerCollision(std::string_view a, std::string_view b)
{
    Impl& im = *impl_;
    const int i = im.layerIndex(std::string(a));
    const int j = im.layerIndex(std::string(b));
    // Both rows are set, so the table stays symmetric: ignoring layers 1 and 3 sets bit 3 in row 1
    // and bit 1 in row 3.
    im.layersIgnored[i] |= 1u << j;
    im.layersIgnored[j] |= 1u << i;
    // Filters are set when a body joins Bullet: rebuild the bodies already there.
    for (auto& body : im.bodies) body->dirty = true;
    // A body's triggers join Bullet separately under the body's layer, so owned colliders are
    // rebuilt as well. Static colliders use the static group and do not depend on layers.
    for (auto& c : im.colliders)
        if (c->owner) c->dirty = true;
    im.structureDirty = true;
}

void PhysicsWorld::setGravity(Vec3 gravity)
{
    // Flushed first, so that bodies attached a moment ago exist in Bullet and take part in the
    // loop below.
    impl_->flush();
    impl_->gravity = gravity;
    impl_->dynamics->setGravity(toBt(gravity));
    // Each body gets its settings again because useGravity and isKinematic decide whether gravity
    // applies to it. This also wakes it, so a body asleep on the floor responds to the new
    // direction.
    for (auto& b : impl_->bodies)
        if (b->component && b->body) impl_->applySettings(*b);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius)
{
    Impl& im = *impl_;
    // Brings in objects that code has moved since the last step, then puts the triggers of moving
    // bodies in place, so the query sees the scene as the game sees it now.
    im.syncIn();
    im.flush();
    im.placeTriggers();

    // A negative radius counts as zero.
    btSphereShape sphere(std::max(radius, 0.0f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(centre, identityRotation));

    struct Found final : btCollisionWorld::ContactResultCallback {
        const Impl& im;
        const btCollisionObject* probe;
        std::vector<ColliderRecord*> hits;
        Found(const Impl& impl, const btCollisionObject* p) : im(impl), probe(p) {}
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override
        {
            // Bullet also reports points that are merely close; a positive distance is a gap and
            // no overlap.
            if (cp.getDistance() > 0.0f) return 0.0f;
            // Bullet may hand over the pair in either order. The probe's side has to be found
            // first, so that the part index and the point are those of the other object.
            const bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            const btVector3 point = probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
            if (ColliderRecord* r = im.resolve(other, probeFirst ? index1 : index0, point)) hits.push_back(r);
            return 0.0f;
        }
    } found(im, &probe);
    im.dynamics->contactTest(&probe, found);

    // A collider touched at several points is listed several times. Sorting by serial puts the
    // copies side by side for unique(), and gives a result in the order the colliders were
    // attached, not one that depends on memory addresses.
    std::sort(found.hits.begin(), found.hits.end(), [](const ColliderRecord* x, const ColliderRecord* y) { return x->serial < y->serial; });
    found.hits.erase(std::unique(found.hits.begin(), found.hits.end()), found.hits.end());
    std::vector<Collider*> result;
    result.reserve(found.hits.size());
    for (ColliderRecord* r : found.hits)
        if (r->component) result.push_back(r->component);
    return result;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers)
{
    Impl& im = *impl_;
    im.syncIn();
    im.flush();
    im.placeTriggers();
    return raycastAsStepped(origin, direction, maxDistance, hitTriggers);
}

// Casts without syncing, so a transform that code has changed since the last sync is not seen
// here. raycast() syncs and then calls this.
std::optional<RaycastHit> PhysicsWorld::raycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers)
{
    Impl& im = *impl_;
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused too: NaN > 0 is false, and the call
    // returns no hit.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    // An infinite distance passed the test above, but would give the ray an end point that is not
    // finite.
    if (!std::isfinite(maxDistance)) maxDistance = longestRay;

    const btVector3 from = toBt(origin);
    // The direction is brought to unit length, so the distance comes out in world units whatever
    // its length was: with maxDistance 10, a hit at fraction 0.25 lies 2.5 away.
    const btVector3 to = toBt(origin + direction / length * maxDistance);
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
        bool triggers;
        int childIndex = -1;
        Closest(const btVector3& a, const btVector3& b, bool hitTriggers) : ClosestRayResultCallback(a, b), triggers(hitTriggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            // Triggers are the objects flagged as having no contact response, so this is how they
            // are told from solid ones.
            return triggers || static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override
        {
            // For a compound shape Bullet puts the number of the part hit in m_triangleIndex. It
            // reports only hits no farther than the closest so far, so the last number kept
            // belongs to the final hit.
            childIndex = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(hit, normalInWorldSpace);
        }
    } closest(from, to, hitTriggers);
    im.dynamics->rayTest(from, to, closest);
    if (!closest.hasHit()) return std::nullopt;

    ColliderRecord* r = im.resolve(closest.m_collisionObject, closest.childIndex, closest.m_hitPointWorld);
    if (!r || !r->component) return std::nullopt;
    RaycastHit hit;
    hit.collider = r->component;
    hit.point = toVec(closest.m_hitPointWorld);
    hit.normal = toVec(closest.m_hitNormalWorld.safeNormalize());
    hit.distance = closest.m_closestHitFraction * maxDistance;
    return hit;
}

// Set-up and tear-down -------------------------------------------------------------------

namespace {

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 4 MB
// that it writes through at creation: some 4 ms of page faults at every start.
// A busy level keeps a few hundred pairs in touch, and past the pools Bullet takes from
// the heap. The game's shower of 500 coins runs as fast on a quarter of the default.
btDefaultCollisionConstructionInfo poolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

} // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, World& w) : self(owner), world(w)
{
    // Each Bullet object below keeps pointers to the ones created before it, so the order of
    // creation matters.
    configuration = std::make_unique<btDefaultCollisionConfiguration>(poolSizes());
    dispatcher = std::make_unique<ContactDispatcher>(configuration.get());
    pairCache = std::make_unique<PairCache>(*dispatcher);
    broadphase = std::make_unique<btDbvtBroadphase>(pairCache.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get());
    // As many solver passes as common engines make: stacks stay put, and a crowded step costs less.
    dynamics->getSolverInfo().m_numIterations = 6;
    gDeactivationTime = sleepAfterSeconds; // a Bullet global; this is its only world
    dynamics->setGravity(toBt(gravity));
    // Sleeping and static objects keep their bounds; only moving ones are refreshed.
    dynamics->setForceUpdateAllAabbs(false);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);

    // Once the constructor returns, the hook's function holds the token and worldAlive only
    // watches it. When the World goes first and drops its hooks, worldAlive expires, and the
    // destructor then knows not to touch the World.
    auto alive = std::make_shared<int>(0);
    worldAlive = alive;
    hookId = world.addHook(FramePhase::Physics, [this, alive](float dt) { step(dt); });
    world.provide<PhysicsWorld>(&self);

    // Colliders and bodies already running (a world made before its physics).
    world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()))
                attach(*body);
            else if (auto* collider = dynamic_cast<Collider*>(c.get()))
                attach(*collider);
        }
    });
}

PhysicsWorld::Impl::~Impl()
{
    // Components can outlive this physics world, so their pointers back to it and to their records
    // are cleared; they would dangle otherwise. Objects leave Bullet before their records free
    // them.
    for (auto& c : colliders) {
        if (c->own) dynamics->removeCollisionObject(c->own.get());
        if (c->component) {
            Bridge::world(*c->component) = nullptr;
            Bridge::record(*c->component) = nullptr;
        }
    }
    for (auto& b : bodies) {
        if (b->body) {
            if (b->component) {
                // The velocity goes back to the component, from where rebuildBody() picks it up if
                // the body is attached to a physics world again.
                Bridge::keptVelocity(*b->component) = toVec(b->body->getLinearVelocity());
                Bridge::keptAngularVelocity(*b->component) = toVec(b->body->getAngularVelocity());
            }
            dynamics->removeRigidBody(b->body.get());
        }
        if (b->component) {
            Bridge::world(*b->component) = nullptr;
            Bridge::record(*b->component) = nullptr;
        }
    }
    if (!worldAlive.expired()) {
        world.removeHook(hookId);
        // Withdraws the service only while it is still this one, so that another one provided
        // since then stays.
        if (world.service<PhysicsWorld>() == &self) world.provide<PhysicsWorld>(nullptr);
    }
}

// Attach and detach ----------------------------------------------------------------------

void PhysicsWorld::Impl::attach(Collider& c)
{
    // A second attach does nothing, so a component has at most one live record.
    if (Bridge::record(c)) return;
    auto r = std::make_unique<ColliderRecord>();
    r->component = &c;
    r->object = &c.gameObject();
    // Colliders and bodies draw from one growing counter. The serial gives pairs and query results
    // a stable order.
    r->serial = nextSerial++;
    Bridge::world(c) = &self;
    // The list holds owning pointers, so this address stays valid when the list grows or loses
    // other entries.
    Bridge::record(c) = r.get();
    colliders.push_back(std::move(r));
    structureDirty = true;
}

void PhysicsWorld::Impl::detach(Collider& c)
{
    ColliderRecord* r = Bridge::record(c);
    if (!r) return;
    // Only the links are cut here. The record and its Bullet object stay until flush(), because a
    // component may be detached by an event handler while collectAndDeliver() is still walking
    // over pairs that point at the record.
    r->component = nullptr;
    Bridge::record(c) = nullptr;
    Bridge::world(c) = nullptr;
    structureDirty = true;
}

void PhysicsWorld::Impl::attach(Rigidbody& b)
{
    if (Bridge::record(b)) return;
    auto r = std::make_unique<BodyRecord>();
    r->component = &b;
    r->object = &b.gameObject();
    r->serial = nextSerial++;
    Bridge::world(b) = &self;
    Bridge::record(b) = r.get();
    bodies.push_back(std::move(r));
    // Colliders below may now belong to this body.
    visitSubtree(b.gameObject(), [](GameObject& o) {
        for (const auto& comp : o.components())
            if (auto* collider = dynamic_cast<Collider*>(comp.get()))
                if (ColliderRecord* cr = Bridge::record(*collider)) cr->dirty = true;
    });
    structureDirty = true;
}

void PhysicsWorld::Impl::detach(Rigidbody& b)
{
    BodyRecord* r = Bridge::record(b);
    if (!r) return;
    if (r->body) {
        // Kept so that a body switched off and on again continues at the speed it had;
        // rebuildBody() starts from these values.
        Bridge::keptVelocity(b) = toVec(r->body->getLinearVelocity());
        Bridge::keptAngularVelocity(b) = toVec(r->body->getAngularVelocity());
    }
    r->component = nullptr;
    Bridge::record(b) = nullptr;
    Bridge::world(b) = nullptr;
    structureDirty = true;
}

void PhysicsWorld::Impl::changed(ColliderRecord& r)
{
    r.dirty = true;
    structureDirty = true;
}

BodyRecord* PhysicsWorld::Impl::nearestBody(GameObject& object) const
{
    // The search begins at the object itself and climbs. A Rigidbody that is not attached has no
    // record and is passed over, so the collider joins the next body above, or becomes static when
    // there is none.
    for (GameObject* o = &object; o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(comp.get()))
                if (BodyRecord* r = Bridge::record(*body)) return r;
    return nullptr;
}

// Flush ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::flush()
{
    // The order of the passes matters. Gone bodies release their colliders, gone colliders mark
    // their owner, and changed colliders mark both the old and the new owner. By the time bodies
    // are rebuilt, last, every one whose parts changed is marked.
    if (!structureDirty) return;
    structureDirty = false;

    for (auto it = bodies.begin(); it != bodies.end();) {
        BodyRecord& b = **it;
        if (b.component) {
            ++it;
            continue;
        }
        if (b.body) {
            // Bodies resting on this one must wake, or they would stay asleep in mid-air. It has
            // to happen before the removal, which destroys the contact manifolds that tell who was
            // touching.
            wakeTouching(b.body.get());
            dynamics->removeRigidBody(b.body.get());
        }
        for (auto& c : colliders)
            if (c->owner == &b) {
                c->owner = nullptr;
                c->dirty = true;
            }
        // Moved aside rather than destroyed, since an event delivery under way may still reach
        // this record through a pair.
        retiredBodies.push_back(std::move(*it));
        it = bodies.erase(it);
    }

    for (auto it = colliders.begin(); it != colliders.end();) {
        ColliderRecord& c = **it;
        if (c.component) {
            ++it;
            continue;
        }
        if (c.own) {
            wakeTouching(c.own.get());
            dynamics->removeCollisionObject(c.own.get());
        }
        if (c.owner) c.owner->dirty = true;
        c.owner = nullptr;
        retiredColliders.push_back(std::move(*it));
        it = colliders.erase(it);
    }

    for (auto& c : colliders) {
        if (!c->dirty) continue;
        BodyRecord* owner = nearestBody(*c->object);
        // The body it leaves still has the collider's shape among its parts, so that body has to
        // be rebuilt too.
        if (c->owner && c->owner != owner) c->owner->dirty = true;
        c->owner = owner;
        if (owner) owner->dirty = true;
        rebuildCollider(*c);
    }

    // This list of raw pointers is made afresh on each flush, so it holds no body that was just
    // retired. placeTriggers() then visits only bodies that have triggers.
    bodiesWithTriggers.clear();
    for (auto& b : bodies) {
        if (b->dirty) rebuildBody(*b);
        if (!b->triggers.empty()) bodiesWithTriggers.push_back(b.get());
    }

    // Old shapes can go only now: until rebuildBody() gave them new ones, Bullet bodies and
    // compounds still pointed at them.
    oldShapes.clear();
    oldTriangles.clear();
    if (!delivering) releaseRetired();
}

void PhysicsWorld::Impl::releaseRetired()
{
    // Pairs hold raw pointers to collider records, so pairs with a gone collider are erased before
    // the records are freed.
    if (!retiredColliders.empty())
        std::erase_if(pairs, [](const auto& entry) { return !entry.second.first->component || !entry.second.second->component; });
    retiredColliders.clear();
    retiredBodies.clear();
}

int PhysicsWorld::Impl::layerIndex(const std::string& name)
{
    // Names are only ever added at the end, so a layer keeps its index, and with it its bits in
    // layersIgnored. A name seen for the first time is registered here.
    for (std::size_t i = 0; i < layerNames.size(); ++i)
        if (layerNames[i] == name) return int(i);
    if (int(layerNames.size()) == maxLayers) {
        world.log().warning("physics: more than " + std::to_string(maxLayers) + " layers; \"" + name + "\" counts as \"Default\"");
        return 0;
    }
    layerNames.push_back(name);
    return int(layerNames.size()) - 1;
}

// Bullet's predefined groups use bits 0 to 5, so named layers start above them: layer 1 gets bit 6
// (64) and layer 2 gets bit 7 (128). Layer 0 shares Bullet's default group.
int PhysicsWorld::Impl::layerGroup(int layer) { return layer == 0 ? movingGroup : 1 << (5 + layer); }

int PhysicsWorld::Impl::layerMask(int layer) const
{
    // Starts with every group and takes out the ignored ones: ignoring layer 2 clears 128. The
    // static group stays in, so bodies on any layer still meet static colliders.
    int mask = movingMask;
    for (int other = 0; other < int(layerNames.size()); ++other)
        if (layersIgnored[layer] & (1u << other)) mask &= ~layerGroup(other);
    return mask;
}

void PhysicsWorld::Impl::rebuildCollider(ColliderRecord& c)
{
    c.dirty = false;
    if (c.own) {
        // Whatever lies on the old shape has to wake, because the new one may be smaller or
        // elsewhere. The manifolds are still there to ask only before the removal.
        wakeTouching(c.own.get());
        dynamics->removeCollisionObject(c.own.get());
        c.own.reset();
    }
    // The owner's body or compound may still point at this shape, so it is kept until flush() has
    // rebuilt the body.
    if (c.shape) oldShapes.push_back(std::move(c.shape));
    if (c.triangles) oldTriangles.push_back(std::move(c.triangles));

    Collider& component = *c.component;
    Transform& t = c.object->transform();
    c.trigger = component.isTrigger();
    // The scale and parent used here are remembered; syncIn() compares them with the current ones
    // to notice that the shape or the owner is out of date.
    c.builtScale = t.lossyScale();
    c.builtParent = c.object->parent();
    c.shape = buildShape(component, c.builtScale, c.owner != nullptr, c.triangles);

    // Where the collider sits in its owner's frame.
    GameObject& frame = c.owner ? *c.owner->object : *c.object;
    if (c.object == &frame) {
        // On the body's own object only the scale matters, as position and rotation are already in
        // the pose: centre (0, 1, 0) at scale 2 becomes (0, 2, 0).
        c.local = btTransform(btQuaternion::getIdentity(), toBt(component.center() * c.builtScale));
    } else {
        // On a child object the centre goes through the whole matrix up to the body, and syncIn()
        // later compares that matrix to find out whether the child was moved.
        c.builtRelative = relativeMatrix(*c.object, frame);
        c.local = btTransform(toBt(relativeRotation(*c.object, frame)), toBt(Vec3(c.builtRelative * Vec4(component.center(), 1.0f))));
    }

    // A solid part of a body gets no Bullet object of its own, since rebuildBody() puts its shape
    // into the body. Static colliders and triggers go on from here.
    if (!c.shape || (c.owner && !c.trigger)) return;

    c.own = std::make_unique<btCollisionObject>();
    c.own->setCollisionShape(c.shape.get());
    c.own->setUserPointer(&c);
    c.own->setUserIndex(ownedByCollider);
    // A body's trigger is kinematic because placeTriggers() moves it along with the body; a
    // collider without a body is static.
    int flags = c.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.own->setCollisionFlags(flags);
    if (c.owner) {
        // The Bullet body's pose includes its offset, which is undone to get the object's frame.
        // On the first build there is no Bullet body yet, so the object's own pose serves instead.
        const btTransform bodyFrame = c.owner->body ? c.owner->body->getWorldTransform() * c.owner->offset.inverse() : objectPose(*c.owner->object);
        c.own->setWorldTransform(bodyFrame * c.local);
        const int layer = c.owner->component ? layerIndex(c.owner->component->layer()) : 0;
        dynamics->addCollisionObject(c.own.get(), layerGroup(layer), layerMask(layer));
    } else {
        c.lastPosition = t.position();
        c.lastRotation = t.rotation();
        c.own->setWorldTransform(toBt(c.lastPosition, c.lastRotation) * c.local);
        dynamics->addCollisionObject(c.own.get(), staticGroup, staticMask);
        // Static objects sleep: Bullet then skips their bounds and their pairs with sleeping bodies.
        c.own->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::Impl::rebuildBody(BodyRecord& b)
{
    b.dirty = false;
    Rigidbody& component = *b.component;
    btVector3 linear = toBt(Bridge::keptVelocity(component));
    btVector3 angular = toBt(Bridge::keptAngularVelocity(component));
    // A body already in Bullet knows its current velocity better than the component does. It is
    // taken out and added again below, because layer filters are set only on joining.
    if (b.body) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
        dynamics->removeRigidBody(b.body.get());
    }
    if (b.compound) oldShapes.push_back(std::move(b.compound));

    b.solids.clear();
    b.triggers.clear();
    for (auto& c : colliders)
        if (c->component && c->owner == &b && c->shape) (c->trigger ? b.triggers : b.solids).push_back(c.get());

    btCollisionShape* shape = nullptr;
    b.offset.setIdentity();
    if (b.solids.size() == 1) {
        // A single part is used directly, without a compound around it. Its place goes into the
        // offset, so a collider centred at (0, 1, 0) puts the Bullet body one unit above the
        // object's origin, and every pose read back has to undo that.
        shape = b.solids[0]->shape.get();
        b.offset = b.solids[0]->local;
    } else if (b.solids.size() > 1) {
        b.compound = std::make_unique<btCompoundShape>(b.solids.size() > 8, int(b.solids.size()));
        // Parts are added in the order of `solids`, so Bullet's part number is also the index
        // there; resolve() relies on it.
        for (ColliderRecord* c : b.solids) b.compound->addChildShape(c->local, c->shape.get());
        shape = b.compound.get();
    } else {
        // Bullet needs some shape even for a body that has no colliders or only triggers.
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }

    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(ownedByBody);
    } else {
        b.body->setCollisionShape(shape);
    }
    b.lastPosition = b.object->transform().position();
    b.lastRotation = b.object->transform().rotation();
    const btTransform pose = toBt(b.lastPosition, b.lastRotation) * b.offset;
    b.body->setWorldTransform(pose);
    // The interpolation pose is set as well, so that the jump to this place is not taken for a
    // movement and turned into velocity.
    b.body->setInterpolationWorldTransform(pose);

    // Continuous collision for one convex shape: fast bodies are swept instead of
    // jumping past thin colliders between steps.
    if (b.solids.size() == 1 && shape->isConvex()) {
        const float thinnest = smallestHalfExtent(*shape);
        // Bullet sweeps a body once its move in one step exceeds this threshold: a sphere of
        // radius 0.5 is swept when it moves more than 0.5 in a step.
        b.body->setCcdMotionThreshold(thinnest);
        b.body->setCcdSweptSphereRadius(thinnest);
    } else {
        b.body->setCcdMotionThreshold(0.0f);
    }

    const int layer = layerIndex(component.layer());
    dynamics->addRigidBody(b.body.get(), layerGroup(layer), layerMask(layer));
    applySettings(b);
    // Velocities are restored after applySettings(). A kinematic body is left at the zero set
    // there, since its velocity comes from how code moves it.
    if (!component.isKinematic()) {
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
    }
    placeTriggers(b);
}

void PhysicsWorld::Impl::applySettings(BodyRecord& b)
{
    Rigidbody& component = *b.component;
    btRigidBody& body = *b.body;
    // Both flags are taken off first, so that the same code can turn a dynamic body kinematic and
    // back.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (component.isKinematic()) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic but not static, so that Bullet still steps it and lets it sleep when still.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A mass of 0 becomes 0.0001, so the body still falls and can be pushed.
        const float mass = std::max(component.mass(), minimumMass);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    // Written after setMassProps(), which marks a body of zero mass as static by itself. These
    // flags were read before that call, so writing them removes the mark and the body stays
    // kinematic.
    body.setCollisionFlags(flags);
    // The world-space tensor is derived from the local inertia set above and is out of date until
    // this call.
    body.updateInertiaTensor();
    body.setDamping(0.0f, 0.0f); // drag is applied before each step, see Rigidbody.h
    body.setSleepingThresholds(sleepBelowSpeed, sleepBelowTurnRate);
    // No gyroscopic term, as in common engines: spinning debris costs less and looks the same.
    body.setFlags(body.getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY | BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT));
    if (component.useGravity() && !component.isKinematic()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(toBt(gravity));
    } else {
        // With this flag set, a later gravity change on the Bullet world leaves the body alone.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not react to its new settings until something touched it.
    body.activate(true);
}

// Step -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::step(float dt)
{
    // Moves made by code go in first, so Bullet simulates from where the game put things. Poses
    // are copied out, and triggers placed again, before events are sent, so handlers see the
    // positions after the step.
    syncIn();
    flush();
    placeTriggers();
    capturePreStep(dt);
    // Zero substeps makes Bullet advance once by exactly dt, without a time accumulator of its
    // own.
    dynamics->stepSimulation(dt, 0);
    syncOut();
    placeTriggers();
    collectAndDeliver();
    flush();
    // Called on its own because flush() returns early when nothing has changed, while records
    // retired by a flush during delivery may still be waiting.
    releaseRetired();
}

void PhysicsWorld::Impl::syncBody(BodyRecord& b)
{
    Transform& t = b.object->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    // The stored pose is the one last exchanged with Bullet, so a difference means that code moved
    // the object. Bullet's own movement does not count, as syncOut() updates the stored pose.
    if (p == b.lastPosition && q == b.lastRotation) return;
    b.lastPosition = p;
    b.lastRotation = q;
    const btTransform pose = toBt(p, q) * b.offset;
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as Bullet's reference, which gives it
    // the velocity of this move; a dynamic one is put there as if it had always been.
    if (!b.component->isKinematic()) b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    // Tells syncOut() that a kinematic body was moved for this step and must not be put to sleep
    // yet.
    b.moved = true;
    dynamics->updateSingleAabb(b.body.get());
    placeTriggers(b);
}

void PhysicsWorld::Impl::syncIn()
{
    // Settles pending changes first, so that owners and Bullet bodies are up to date before poses
    // are compared.
    flush();
    for (auto& b : bodies)
        if (b->component && b->body) syncBody(*b);
    for (auto& cp : colliders) {
        ColliderRecord& c = *cp;
        if (!c.component || c.dirty) continue;
        Transform& t = c.object->transform();
        // Scale is built into the shape and the parent decides the owner, so a change in either
        // needs a rebuild, which the flush at the end carries out.
        if (c.object->parent() != c.builtParent || t.lossyScale() != c.builtScale) {
            changed(c);
            continue;
        }
        if (c.owner) {
            // The collider's place inside its body is fixed when the body is built. A child moved
            // relative to the body therefore needs a rebuild, while one that merely travels with
            // the body does not.
            if (c.object != c.owner->object && relativeMatrix(*c.object, *c.owner->object) != c.builtRelative) changed(c);
            continue;
        }
        if (!c.own) continue;
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (p == c.lastPosition && q == c.lastRotation) continue;
        c.lastPosition = p;
        c.lastRotation = q;
        // Wakes what touches the collider at its old place, so a box asleep on a shelf falls when
        // the shelf is moved away.
        wakeTouching(c.own.get());
        c.own->setWorldTransform(toBt(p, q) * c.local);
        dynamics->updateSingleAabb(c.own.get());
    }
    flush();
}

void PhysicsWorld::Impl::placeTriggers()
{
    for (BodyRecord* b : bodiesWithTriggers)
        if (b->component && b->body) placeTriggers(*b);
}

void PhysicsWorld::Impl::placeTriggers(BodyRecord& b)
{
    // A body's triggers follow it, and sleep when it does.
    const bool active = b.body->isActive();
    const btTransform frame = b.body->getWorldTransform() * b.offset.inverse();
    for (ColliderRecord* c : b.triggers) {
        // Nothing to do once both are asleep. A body that has just fallen asleep still passes
        // once, which places its trigger at the final pose and puts it to sleep too.
        if (!c->own || (!active && !c->own->isActive())) continue;
        c->own->setWorldTransform(frame * c->local);
        c->own->forceActivationState(active ? ACTIVE_TAG : ISLAND_SLEEPING);
        dynamics->updateSingleAabb(c->own.get());
    }
}

void PhysicsWorld::Impl::capturePreStep(float dt)
{
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.component || !b.body) continue;
        btRigidBody& body = *b.body;
        b.wasActive = body.isActive();
        // The motion before the step is kept for the events: by the time a contact is reported,
        // the solver has already taken the impact speed away.
        b.preCentre = body.getCenterOfMassPosition();
        if (b.component->isKinematic()) {
            // Bullet derives a kinematic body's velocity from its move during the step.
            if (b.wasActive)
                btTransformUtil::calculateVelocity(body.getInterpolationWorldTransform(), body.getWorldTransform(), dt, b.preLinear, b.preAngular);
            else
                b.preLinear = b.preAngular = btVector3(0, 0, 0);
            continue;
        }
        b.preLinear = body.getLinearVelocity();
        b.preAngular = body.getAngularVelocity();
        if (!b.wasActive) continue;
        btVector3 linear = b.preLinear + toBt(b.pendingLinearAcceleration * dt);
        btVector3 angular = b.preAngular + toBt(b.pendingAngularAcceleration * dt);
        // A pending acceleration acts for one step and is then used up.
        b.pendingLinearAcceleration = Vec3(0.0f);
        b.pendingAngularAcceleration = Vec3(0.0f);
        // Dividing cannot turn the motion round, however strong the drag: a speed of 10 with drag
        // 2 and dt 0.02 becomes 10 / 1.04, about 9.6.
        if (const float drag = b.component->drag(); drag > 0.0f) linear /= 1.0f + drag * dt;
        if (const float drag = b.component->angularDrag(); drag > 0.0f) angular /= 1.0f + drag * dt;
        // Compares squares to avoid a root for bodies within the limit. Above it only the rate
        // changes, not the axis: a rate of 14 with limit 7 is halved.
        if (const btScalar limit = b.component->maxAngularVelocity(); angular.length2() > limit * limit)
            angular *= limit / angular.length();
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    }
}

void PhysicsWorld::Impl::syncOut()
{
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.component || !b.body) continue;
        if (b.component->isKinematic()) {
            // A kinematic body that code did not move this step sleeps at once: it pushes
            // nothing, and its pairs with static colliders need no more tests.
            if (!b.moved && b.body->isActive()) b.body->forceActivationState(ISLAND_SLEEPING);
            b.moved = false;
            continue;
        }
        // A body asleep both before and after the step has not moved. One that fell asleep during
        // the step is still written out once, so its object ends at the final pose.
        if (!b.wasActive && !b.body->isActive()) continue;
        const btTransform pose = b.body->getWorldTransform() * b.offset.inverse();
        Transform& t = b.object->transform();
        t.setPositionAndRotation(toVec(pose.getOrigin()), toQuat(pose.getRotation()));
        // Read back from the transform instead of taken from Bullet: going through parent
        // transforms can round the values, and syncBody() compares exactly, so a rounded
        // difference would look like a move made by code.
        b.lastPosition = t.position();
        b.lastRotation = t.rotation();
    }
}

void PhysicsWorld::Impl::wakeTouching(const btCollisionObject* object)
{
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == object ? m->getBody1() : m->getBody1() == object ? m->getBody0() : nullptr;
        // Only bodies are woken, not static colliders or triggers. Without the force argument
        // activate() also leaves kinematic bodies as they are.
        if (other && other->getUserIndex() == ownedByBody) const_cast<btCollisionObject*>(other)->activate();
    }
}

// Events ---------------------------------------------------------------------------------

bool PhysicsWorld::Impl::quiet(const btCollisionObject* object)
{
    if (object->isActive()) return false;
    // A body that fell asleep during this very step is not quiet yet, because its contacts were
    // still updated; wasActive holds its state from before the step. A trigger asks the body that
    // owns it.
    const BodyRecord* body = bodyOf(object);
    return !body || !body->wasActive;
}

bool PhysicsWorld::Impl::quiet(const ColliderRecord& c)
{
    if (c.owner) return c.owner->body && quiet(c.owner->body.get());
    return c.own && quiet(c.own.get());
}

ColliderRecord* PhysicsWorld::Impl::resolve(const btCollisionObject* object, int childIndex, const btVector3& point) const
{
    if (object->getUserIndex() == ownedByCollider) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != ownedByBody) return nullptr;
    const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
    if (b->solids.empty()) return nullptr;
    // With a single part there is no choice, so the part number is not looked at.
    if (b->solids.size() == 1) return b->solids[0];
    if (childIndex >= 0 && std::size_t(childIndex) < b->solids.size()) return b->solids[std::size_t(childIndex)];
    // Swept contacts carry no part: take the part whose bounds come nearest the point.
    ColliderRecord* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < b->compound->getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        b->compound->getChildShape(i)->getAabb(object->getWorldTransform() * b->compound->getChildTransform(i), lo, hi);
        // Clamping gives the point of the box nearest to the contact, so a contact inside the
        // bounds has distance 0. On a tie the earlier part is kept.
        const btVector3 clamped(std::clamp(point.x(), lo.x(), hi.x()), std::clamp(point.y(), lo.y(), hi.y()), std::clamp(point.z(), lo.z(), hi.z()));
        const float d = (clamped - point).length2();
        if (d < best) {
            best = d;
            nearest = b->solids[std::size_t(i)];
        }
    }
    return nearest;
}

void PhysicsWorld::Impl::collectAndDeliver()
{
    // A pair carrying this number was seen in the current step; an older number means that Bullet
    // no longer reported it.
    const std::uint64_t now = ++stepCount;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet left pairs of sleeping and static objects as they were; so do we.
        if (points == 0 || (quiet(m->getBody0()) && quiet(m->getBody1()))) continue;
        // One manifold is one pair of parts: Bullet keeps a manifold per part of a compound.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderRecord* c0 = resolve(m->getBody0(), first.m_index0, first.getPositionWorldOnA());
        ColliderRecord* c1 = resolve(m->getBody1(), first.m_index1, first.getPositionWorldOnB());
        // Pairs in which neither side belongs to a body send no events.
        if (!c0 || !c1 || c0 == c1 || (!c0->owner && !c1->owner)) continue;
        // The lower serial goes first, so a pair has the same key whichever way round Bullet
        // reports it.
        if (c1->serial < c0->serial) std::swap(c0, c1);
        const bool trigger = c0->trigger || c1->trigger;
        Pair& pair = pairs[PairKey{c0->serial, c1->serial, trigger}];
        // The first manifold of the step resets the pair's values. Further manifolds for the same
        // two colliders only add their points, so the pair still gives one event.
        if (pair.seen != now) {
            pair.seen = now;
            pair.first = c0;
            pair.second = c1;
            pair.entered = false;
            pair.distance = std::numeric_limits<float>::max();
        }
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const float distance = pt.getDistance();
            // A solid pair also counts once the solver pushed them apart: a swept contact
            // stops a fast body just short of the surface.
            const bool entered = distance <= 0.0f || (!trigger && pt.getAppliedImpulse() > 0.0f);
            // A touching point beats one that is merely near; between equals the deeper one wins,
            // so -0.01 replaces 0.002. The point kept is where the impact speed is measured.
            if (entered > pair.entered || (entered == pair.entered && distance < pair.distance)) {
                pair.entered = entered;
                pair.distance = distance;
                pair.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            }
        }
    }

    // A pair touches from a touching point on, and for as long as Bullet keeps any point
    // of it (they stay within a hair of each other): resting contacts do not flicker.
    entries.clear();
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& pair = it->second;
        if (pair.seen != now) {
            // Sleeping pairs were passed over above and count as still touching, so waking up does
            // not send a second enter event. Any other unseen pair has parted and is erased, so
            // its next touch is an entry again.
            if (quiet(*pair.first) && quiet(*pair.second))
                ++it;
            else
                it = pairs.erase(it);
            continue;
        }
        if (!pair.touching && pair.entered) {
            pair.touching = true;
            entries.emplace_back(it->first, &pair);
        }
        ++it;
    }
    if (entries.empty()) return;
    // Sorting by key makes the order of events depend on when the colliders were attached, not on
    // Bullet's manifold order.
    std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

    // While this is set, flush() retires records without freeing them and leaves `pairs` alone.
    // The pointers in `entries` therefore hold even when a handler runs a query that flushes.
    delivering = true;
    for (const auto& [key, pair] : entries) {
        // A collider that left during an earlier delivery of this step hears no more.
        if (!pair->first->component || !pair->second->component) continue;
        const Party a = party(*pair->first);
        const Party b = party(*pair->second);
        float speed = 0.0f;
        if (!key.trigger) {
            const btVector3 point = pair->point; // clang 14 cannot capture a structured binding
            auto velocityAt = [&](const BodyRecord* body) {
                if (!body || !body->component) return btVector3(0, 0, 0);
                // The speed of the touching point itself: the centre's velocity plus what the spin
                // adds at that distance. A static side counts as still, so a body falling straight
                // down at 5 without spin onto a floor reports 5.
                return body->preLinear + body->preAngular.cross(point - body->preCentre);
            };
            // The length of the whole difference, so sliding along a surface counts as well as
            // moving into it.
            speed = (velocityAt(pair->first->owner) - velocityAt(pair->second->owner)).length();
        }
        // Both sides hear of a contact once it is told, even when the first one switches
        // off its collider on hearing it: a goblin that falls to an axe drops its body, and
        // the axe still stops at the goblin.
        deliver(a, b, key.trigger, speed);
        deliver(b, a, key.trigger, speed);
    }
    delivering = false;
}

PhysicsWorld::Impl::Party PhysicsWorld::Impl::party(const ColliderRecord& record)
{
    Party p;
    p.collider = record.component;
    // Copied out of the record before any handler runs, since a detach clears the record's
    // component while the second delivery still needs the collider. The lifetime tells whether the
    // collider has been destroyed meanwhile.
    p.colliderAlive = record.component->lifetime();
    p.object = record.object;
    // Set only when the body sits on another object, so that components on a shared object are not
    // told twice.
    if (record.owner && record.owner->component && record.owner->object != record.object) p.bodyObject = record.owner->object;
    return p;
}

void PhysicsWorld::Impl::deliver(const Party& to, const Party& about, bool trigger, float speed)
{
    std::vector<std::pair<Component*, std::weak_ptr<Lifetime>>> receivers;
    for (GameObject* object : {to.object, to.bodyObject}) {
        if (!object) continue;
        receivers.clear();
        // Handlers may add or remove components, which would upset a loop over the live list, so
        // the receivers are copied along with their lifetimes.
        for (const auto& c : object->components()) receivers.emplace_back(c.get(), c->lifetime());
        for (auto& [c, life] : receivers) {
            // Checked before each receiver, because the previous handler may have destroyed one of
            // the colliders that the event is about.
            if (to.colliderAlive.expired() || about.colliderAlive.expired()) return;
            // The lifetime is tested first, as a destroyed component must not be asked whether it
            // is enabled.
            if (life.expired() || !c->isActiveAndEnabled()) continue;
            if (trigger) {
                ComponentEvents::triggerEnter(*c, *about.collider);
            } else {
                ContactInfo info;
                info.otherCollider = about.collider;
                info.otherObject = about.object;
                info.otherTag = about.object->tag();
                info.relativeSpeed = speed;
                ComponentEvents::contactEnter(*c, info);
            }
        }
    }
}

} // namespace cd
