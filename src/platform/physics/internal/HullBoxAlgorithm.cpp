#include "platform/physics/internal/HullBoxAlgorithm.h"

#include "platform/physics/internal/HullShape.h"

#include <array>
#include <cmath>
#include <vector>

namespace cd::physics {

namespace {

// After Bullet's test, a contact normal this close to a box face normal counts as that face.
constexpr btScalar faceAlignment = 0.98f;
// A box face is taken over a hull face that is apart by at most this much more: a coin
// flat on the ground meets it with both, and the ground's face gives the footprint.
constexpr btScalar faceTolerance = 0.002f;

struct Corner {
    btVector3 point; // on the box face
    btScalar depth;  // < 0: into the box
};

// Up to four corners spanning the widest area: the deepest, the one farthest from it,
// then the farthest on each side of the line through those two.
int spread(const std::vector<Corner>& corners, std::array<int, 4>& chosen)
{
    const int count = int(corners.size());
    if (count <= 4) {
        for (int i = 0; i < count; ++i) chosen[std::size_t(i)] = i;
        return count;
    }
    int deepest = 0;
    for (int i = 1; i < count; ++i)
        if (corners[std::size_t(i)].depth < corners[std::size_t(deepest)].depth) deepest = i;
    const btVector3& a = corners[std::size_t(deepest)].point;
    int far = deepest;
    btScalar farthest = -1;
    for (int i = 0; i < count; ++i)
        if (const btScalar d = (corners[std::size_t(i)].point - a).length2(); d > farthest) {
            farthest = d;
            far = i;
        }
    const btVector3 line = corners[std::size_t(far)].point - a;
    btVector3 side(0, 0, 0);
    int left = -1, right = -1;
    btScalar leftArea = 0, rightArea = 0;
    for (int i = 0; i < count; ++i) {
        const btVector3 c = line.cross(corners[std::size_t(i)].point - a);
        if (side.isZero() && !c.fuzzyZero()) side = c.normalized();
        const btScalar area = side.dot(c);
        if (area > leftArea) {
            leftArea = area;
            left = i;
        } else if (-area > rightArea) {
            rightArea = -area;
            right = i;
        }
    }
    int n = 0;
    for (int i : {deepest, far, left, right})
        if (i >= 0 && (n == 0 || i != deepest)) chosen[std::size_t(n++)] = i;
    return n;
}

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
    if (faceContact(sides, result)) return;
    btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
    addFootprintAfterTest(sides, result);
}

bool HullBoxAlgorithm::faceContact(const Sides& sides, btManifoldResult* result)
{
    const auto& hull = *static_cast<const HullShape*>(sides.hull->getCollisionShape());
    const auto& box = *static_cast<const btBoxShape*>(sides.box->getCollisionShape());
    auto* manifold = const_cast<btPersistentManifold*>(getManifold());
    if (!manifold || hull.faces().empty() || hull.getLocalScalingNV() != btVector3(1, 1, 1)) return false; // Bullet's test makes the manifold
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
    hull.project(axes, lowest, highest);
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
    static thread_local std::vector<int> inside;
    static thread_local std::vector<Corner> corners;
    hull.cornersWithin(slab, inside);
    corners.clear();
    for (int i : inside) {
        const btVector3 p = hullPose(hull.getScaledPoint(i));
        const btScalar depth = p.dot(face) - plane - margin;
        corners.push_back({p - face * (depth + margin), depth});
    }
    std::array<int, 4> chosen{};
    const int n = spread(corners, chosen);
    for (int k = 0; k < n; ++k) {
        const Corner& c = corners[std::size_t(chosen[std::size_t(k)])];
        // The result takes the point on its second body, with that body's normal.
        if (sides.hullFirst)
            result->addContactPoint(face, c.point, c.depth);
        else
            result->addContactPoint(-face, c.point + face * c.depth, c.depth);
    }
    return n;
}

} // namespace cd::physics
