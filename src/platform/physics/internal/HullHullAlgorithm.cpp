#include "platform/physics/internal/HullHullAlgorithm.h"

#include "platform/physics/internal/HullShape.h"

#include <cmath>
#include <vector>

namespace cd::physics {

namespace {

// A face of the second hull is taken over one of the first that is apart by at most this
// much more (two coins lying on each other meet with both).
constexpr btScalar faceTolerance = 0.002f;
// Corners within this height of each other lie level on a face.
constexpr btScalar levelTolerance = 0.001f;
// Faces this close to opposite lie face on face.
constexpr btScalar facing = 0.98f;

struct Side {
    const btCollisionObjectWrapper* wrapper;
    const HullShape& hull;
    const btTransform& pose;
    btScalar margin;
};

Side sideOf(const btCollisionObjectWrapper* w)
{
    const auto& hull = *static_cast<const HullShape*>(w->getCollisionShape());
    return {w, hull, w->getWorldTransform(), hull.getMargin()};
}

// How far `other` lies off face `k` of `self` (its normal turned to world), margins included.
btScalar apartAlong(const Side& self, int k, const Side& other, btVector3& normal)
{
    const HullShape::Face& face = self.hull.faces()[std::size_t(k)];
    normal = self.pose.getBasis() * face.normal;
    const btVector3 nearest = other.pose(other.hull.localGetSupportingVertexWithoutMargin(-normal * other.pose.getBasis()));
    return normal.dot(nearest) - (face.offset + normal.dot(self.pose.getOrigin())) - self.margin - other.margin;
}

// The face of `self` along which `other` lies farthest off, and by how much; only faces
// turned toward `other` count. The face turned most toward it is tried first: when the
// two are apart, it mostly shows it at once.
btScalar farthestFace(const Side& self, const Side& other, btScalar threshold, int& face, btVector3& normal)
{
    const btVector3 toward = (other.pose.getOrigin() - self.pose.getOrigin()) * self.pose.getBasis(); // in self's frame
    const auto& faces = self.hull.faces();
    int mostToward = -1;
    btScalar alignment = 0;
    for (int k = 0; k < int(faces.size()); ++k)
        if (const btScalar a = faces[std::size_t(k)].normal.dot(toward); a > alignment) {
            alignment = a;
            mostToward = k;
        }
    face = mostToward;
    if (mostToward < 0) return -BT_LARGE_FLOAT;
    btScalar best = apartAlong(self, mostToward, other, normal);
    if (best > threshold) return best;
    for (int k = 0; k < int(faces.size()); ++k) {
        if (k == mostToward || faces[std::size_t(k)].normal.dot(toward) <= 0) continue;
        btVector3 n;
        if (const btScalar apart = apartAlong(self, k, other, n); apart > best) {
            best = apart;
            face = k;
            normal = n;
        }
    }
    return best;
}

struct Touch {
    btVector3 normalOnSecond; // on the result's second body, toward the first
    btVector3 pointOnSecond;
    btScalar depth;
};

// The corners of `other` that lie on face `face` of `self` (within `threshold` of it and
// inside `self`, margins included).
void cornersOnFace(const Side& self, int face, const Side& other, bool selfIsSecond, btScalar threshold, std::vector<Touch>& out)
{
    const auto& faces = self.hull.faces();
    const btVector3 n = self.pose.getBasis() * faces[std::size_t(face)].normal;
    const btScalar plane = faces[std::size_t(face)].offset + n.dot(self.pose.getOrigin());
    const btTransform otherInSelf = self.pose.inverseTimes(other.pose);
    const btScalar margins = self.margin + other.margin;
    for (int i = 0; i < other.hull.getNumPoints(); ++i) {
        const btVector3& corner = other.hull.getUnscaledPoints()[i];
        const btVector3 c = otherInSelf(corner);
        bool inside = true;
        for (int k = 0; k < int(faces.size()) && inside; ++k)
            if (k != face) inside = faces[std::size_t(k)].normal.dot(c) <= faces[std::size_t(k)].offset + margins;
        if (!inside) continue;
        const btVector3 world = other.pose(corner);
        const btVector3 surface = world - n * other.margin; // the other's surface toward the face
        const btScalar depth = surface.dot(n) - plane - self.margin;
        if (depth > threshold || depth < -margins - 2 * threshold) continue;
        if (selfIsSecond)
            out.push_back({n, surface - n * depth, depth});
        else
            out.push_back({-n, surface, depth});
    }
}

// Up to five touches that span them: the outermost either way along two directions across
// the normal, and the deepest unless it is level with those.
int spread(const std::vector<Touch>& touches, const btVector3& normal, int (&chosen)[5])
{
    btVector3 u, v;
    btPlaneSpace1(normal, u, v);
    int pick[5] = {0, 0, 0, 0, 0};
    for (int i = 1; i < int(touches.size()); ++i) {
        const btVector3& p = touches[std::size_t(i)].pointOnSecond;
        if (touches[std::size_t(i)].depth < touches[std::size_t(pick[0])].depth) pick[0] = i;
        if (p.dot(u) < touches[std::size_t(pick[1])].pointOnSecond.dot(u)) pick[1] = i;
        if (p.dot(u) > touches[std::size_t(pick[2])].pointOnSecond.dot(u)) pick[2] = i;
        if (p.dot(v) < touches[std::size_t(pick[3])].pointOnSecond.dot(v)) pick[3] = i;
        if (p.dot(v) > touches[std::size_t(pick[4])].pointOnSecond.dot(v)) pick[4] = i;
    }
    btScalar outerHighest = -BT_LARGE_FLOAT;
    for (int k = 1; k < 5; ++k) outerHighest = std::max(outerHighest, touches[std::size_t(pick[k])].depth);
    int count = 0;
    for (int k = touches[std::size_t(pick[0])].depth < outerHighest - levelTolerance ? 0 : 1; k < 5; ++k) {
        bool known = false;
        for (int i = 0; i < count; ++i) known = known || chosen[i] == pick[k];
        if (!known) chosen[count++] = pick[k];
    }
    return count;
}

} // namespace

btCollisionAlgorithm* HullHullAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1)
{
    // The dispatcher's pool holds algorithms of Bullet's sizes: this one must fit.
    static_assert(sizeof(HullHullAlgorithm) == sizeof(btConvexConvexAlgorithm));
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullHullAlgorithm));
    return new (memory) HullHullAlgorithm(info.m_manifold, info, body0, body1, &depth, 0, 3);
}

void HullHullAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                         btManifoldResult* result)
{
    // A part of a body of several colliders may share its manifold with the other parts.
    const auto part = [](const btCollisionObjectWrapper* w) { return w->getCollisionShape() != w->getCollisionObject()->getCollisionShape(); };
    if (part(body0) || part(body1)) return btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
    if (!getManifold()) {
        // Bullet's test makes the manifold; a first touch starts from the corners alone.
        btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
        if (auto* manifold = const_cast<btPersistentManifold*>(getManifold())) manifold->clearManifold();
    }
    if (!faceContact(body0, body1, result)) btConvexConvexAlgorithm::processCollision(body0, body1, info, result);
}

bool HullHullAlgorithm::faceContact(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, btManifoldResult* result)
{
    auto* manifold = const_cast<btPersistentManifold*>(getManifold());
    if (!manifold) return false;
    const Side first = sideOf(body0), second = sideOf(body1);
    if (first.hull.faces().empty() || second.hull.faces().empty() || first.hull.getLocalScalingNV() != btVector3(1, 1, 1) ||
        second.hull.getLocalScalingNV() != btVector3(1, 1, 1))
        return false;
    result->setPersistentManifold(manifold);
    const btScalar threshold = manifold->getContactBreakingThreshold();

    int firstFace = -1, secondFace = -1;
    btVector3 firstNormal(0, 0, 0), secondNormal(0, 0, 0);
    const btScalar firstApart = farthestFace(first, second, threshold, firstFace, firstNormal);
    const btScalar secondApart = firstApart > threshold ? -BT_LARGE_FLOAT : farthestFace(second, first, threshold, secondFace, secondNormal);
    if (std::max(firstApart, secondApart) > threshold) {
        manifold->clearManifold(); // farther apart than Bullet keeps points for
        return true;
    }
    if (firstFace < 0 || secondFace < 0) return false;

    // The face they meet on, and the other's face against it if they lie face on face.
    static thread_local std::vector<Touch> touches;
    touches.clear();
    const bool onFirst = firstApart >= secondApart - faceTolerance;
    const btVector3& normal = onFirst ? firstNormal : secondNormal;
    if (onFirst)
        cornersOnFace(first, firstFace, second, false, threshold, touches);
    else
        cornersOnFace(second, secondFace, first, true, threshold, touches);
    if (firstNormal.dot(secondNormal) <= -facing) {
        if (onFirst)
            cornersOnFace(second, secondFace, first, true, threshold, touches);
        else
            cornersOnFace(first, firstFace, second, false, threshold, touches);
    }
    if (touches.empty()) return false; // edge on edge: Bullet's test
    int chosen[5];
    const int n = spread(touches, normal, chosen);
    for (int k = 0; k < n; ++k) {
        const Touch& t = touches[std::size_t(chosen[k])];
        result->addContactPoint(t.normalOnSecond, t.pointOnSecond, t.depth);
    }
    result->refreshContactPoints();
    return true;
}

} // namespace cd::physics
