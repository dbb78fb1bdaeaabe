#include "platform/physics/internal/HullBoxAlgorithm.h"

#include "platform/physics/internal/HullShape.h"

#include <cmath>

namespace cd::physics {

namespace {

// After Bullet's test, a contact normal this close to a box face normal counts as that face.
constexpr btScalar faceAlignment = 0.98f;
// A box face is taken over a hull face that is apart by at most this much more: a coin
// flat on the ground meets it with both, and the ground's face gives the footprint.
constexpr btScalar faceTolerance = 0.002f;
// Corners within this height of each other lie level on a face.
constexpr btScalar levelTolerance = 0.001f;

} // namespace

btCollisionAlgorithm* HullBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                                                              const btCollisionObjectWrapper* body1)
{
    // The dispatcher's pool holds algorithms of Bullet's sizes: this one must fit.
    static_assert(sizeof(HullBoxAlgorithm) == sizeof(btConvexConvexAlgorithm));
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullBoxAlgorithm));
    return new (memory) HullBoxAlgorithm(info.m_manifold, info, body0, body1, &depth, 0, 3);
}

void HullBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                        btManifoldResult* result)
{
    const bool hullFirst = body0->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE;
    const Sides sides{hullFirst ? body0 : body1, hullFirst ? body1 : body0, hullFirst};
    // A part of a body of several colliders may share its manifold with the other parts:
    // only Bullet's test, which never clears it, and the footprint, which only adds.
    const auto part = [](const btCollisionObjectWrapper* w) { return w->getCollisionShape() != w->getCollisionObject()->getCollisionShape(); };
    if (part(body0) || part(body1)) {
        btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
        addFootprintAfterTest(sides, result);
        return;
    }
    if (!getManifold()) {
        // Bullet's test makes the manifold; a first touch starts from the footprint alone.
        btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
        if (auto* manifold = const_cast<btPersistentManifold*>(getManifold())) manifold->clearManifold();
    }
    if (faceContact(sides, result)) return;
    btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
    addFootprintAfterTest(sides, result);
}

bool HullBoxAlgorithm::faceContact(const Sides& sides, btManifoldResult* result)
{
    const auto& hull = *static_cast<const HullShape*>(sides.hull->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(sides.box->getCollisionShape());
    auto* manifold = const_cast<btPersistentManifold*>(getManifold());
    if (!manifold || hull.faces().empty() || hull.getLocalScalingNV() != btVector3(1, 1, 1)) return false;
    result->setPersistentManifold(manifold);
    const btScalar threshold = manifold->getContactBreakingThreshold();
    const btScalar margin = hull.getMargin();

    // The box in the hull's frame.
    const btTransform relative = sides.hull->getWorldTransform().inverseTimes(sides.box->getWorldTransform());
    const btVector3 centre = relative.getOrigin();
    const btVector3 axes[3] = {relative.getBasis().getColumn(0), relative.getBasis().getColumn(1), relative.getBasis().getColumn(2)};
    const btVector3 half = box.getHalfExtentsWithMargin();

    // How far apart they are along each box face normal and each hull face normal.
    btScalar lowest[3], highest[3];
    hull.projectOntoAxes(axes, lowest, highest);
    btScalar boxApart = -BT_LARGE_FLOAT;
    btVector3 boxFace(0, 0, 0); // outward, toward the hull
    for (int i = 0; i < 3; ++i) {
        const btScalar mid = centre.dot(axes[i]);
        const btScalar above = (lowest[i] - margin) - (mid + half[i]);
        const btScalar below = (mid - half[i]) - (highest[i] + margin);
        if (std::max(above, below) > boxApart) {
            boxApart = std::max(above, below);
            boxFace = above >= below ? axes[i] : -axes[i];
        }
    }
    btScalar hullApart = -BT_LARGE_FLOAT;
    for (const HullShape::Face& face : hull.faces()) {
        const btScalar reach = half[0] * std::abs(axes[0].dot(face.normal)) + half[1] * std::abs(axes[1].dot(face.normal)) + half[2] * std::abs(axes[2].dot(face.normal));
        hullApart = std::max(hullApart, centre.dot(face.normal) - reach - (face.offset + margin));
    }
    if (std::max(boxApart, hullApart) > threshold) {
        manifold->clearManifold(); // farther apart than Bullet keeps points for
        return true;
    }
    if (boxApart < hullApart - faceTolerance) return false; // a box edge or corner meets a hull face
    if (addFootprint(sides, sides.hull->getWorldTransform().getBasis() * boxFace, result) == 0) return false;
    result->refreshContactPoints();
    return true;
}

void HullBoxAlgorithm::addFootprintAfterTest(const Sides& sides, btManifoldResult* result)
{
    const btPersistentManifold* manifold = result->getPersistentManifold();
    if (!manifold || manifold->getNumContacts() == 0) return;
    int deepest = 0;
    for (int i = 1; i < manifold->getNumContacts(); ++i)
        if (manifold->getContactPoint(i).getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = i;
    btVector3 normal = manifold->getContactPoint(deepest).m_normalWorldOnB; // turned to point from the box to the hull
    if (manifold->getBody1() != sides.box->getCollisionObject()) normal = -normal;
    const btMatrix3x3& basis = sides.box->getWorldTransform().getBasis();
    for (int i = 0; i < 3; ++i)
        if (const btScalar along = basis.getColumn(i).dot(normal); std::abs(along) >= faceAlignment) {
            addFootprint(sides, basis.getColumn(i) * (along < 0 ? -1.0f : 1.0f), result);
            return;
        }
}

int HullBoxAlgorithm::addFootprint(const Sides& sides, const btVector3& face, btManifoldResult* result)
{
    const auto& hull = *static_cast<const HullShape*>(sides.hull->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(sides.box->getCollisionShape());
    const btTransform& boxPose = sides.box->getWorldTransform();
    const btVector3 half = box.getHalfExtentsWithMargin();
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(boxPose.getBasis().getColumn(i).dot(face)) > std::abs(boxPose.getBasis().getColumn(axis).dot(face))) axis = i;
    const btVector3& centre = boxPose.getOrigin();
    const btScalar plane = centre.dot(face) + half[axis];
    const btScalar margin = hull.getMargin();

    // The corners within the box's slab under the face, in the hull's frame: a corner p
    // lies normal.dot(p) + shift above the face (less its margin).
    const btTransform& hullPose = sides.hull->getWorldTransform();
    const btMatrix3x3& turn = hullPose.getBasis();
    const btScalar shift = hullPose.getOrigin().dot(face) - plane - margin;
    HullShape::Slab slab;
    slab.normal = face * turn;
    slab.low = -2 * half[axis] - shift;
    slab.high = result->getPersistentManifold()->getContactBreakingThreshold() - shift;
    for (int k = 0; k < 2; ++k) {
        const int along = (axis + 1 + k) % 3;
        const btVector3 across = boxPose.getBasis().getColumn(along);
        slab.across[k] = across * turn;
        slab.centre[k] = (centre - hullPose.getOrigin()).dot(across);
        slab.reach[k] = half[along];
    }
    slab.level = levelTolerance;
    int chosen[5];
    const int n = hull.footprint(slab, chosen);
    for (int k = 0; k < n; ++k) {
        const btVector3 p = hullPose(hull.getScaledPoint(chosen[k]));
        const btScalar depth = p.dot(face) - plane - margin;
        const btVector3 onFace = p - face * (depth + margin);
        // The result takes the point on its second body, with that body's normal.
        if (sides.hullFirst)
            result->addContactPoint(face, onFace, depth);
        else
            result->addContactPoint(-face, onFace + face * depth, depth);
    }
    return n;
}

} // namespace cd::physics
