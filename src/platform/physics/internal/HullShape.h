#pragma once

// A convex hull whose corner searches are several times faster than Bullet's own.
// Internal to src/platform/physics, like PhysicsRecords.h.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace cd::physics {

struct HullData;

// Bullet's convex hull of some points (only the corners are kept), with the corners also
// stored four to a row by coordinate, so that a search compares four corners at once.
// The support search, which collision tests call several times for every pair in every
// step, is the one Bullet's tests call through the shape's virtual functions; for its own
// hulls Bullet searches one corner at a time. It finds the same corner Bullet would.
// The faces and the other searches serve HullBoxAlgorithm; they assume a scaling of 1
// (shapes are built at their world scale).
class HullShape final : public btConvexHullShape {
public:
    // The hull of `points`, worked out once: shapes of the same points can share it.
    static std::shared_ptr<const HullData> analyse(const std::vector<btVector3>& points);
    explicit HullShape(std::shared_ptr<const HullData> data);

    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& direction) const override;

    // The plane of each face, one per direction: every corner p has normal.dot(p) <= offset.
    struct Face {
        btVector3 normal;
        btScalar offset;
    };
    const std::vector<Face>& faces() const;

    // The smallest and largest corner.dot(axes[i]), for three axes.
    void projectOntoAxes(const btVector3 (&axes)[3], btScalar (&lowest)[3], btScalar (&highest)[3]) const;

    // Of the corners p with low <= normal.dot(p) <= high and
    // |across[i].dot(p) - centre[i]| <= reach[i] for both i, up to five that span them: the
    // outermost either way along both across, and the lowest along the normal unless it is
    // within `level` of the highest of those. By index, each once; none when no corner lies
    // there.
    struct Slab {
        btVector3 normal;
        btScalar low, high;
        btVector3 across[2];
        btScalar centre[2], reach[2];
        btScalar level;
    };
    int footprint(const Slab& slab, int (&found)[5]) const;

private:
    int supportIndex(const btVector3& direction) const;

    std::shared_ptr<const HullData> data_;
};

// A hull's corners, also four to a row by coordinate (the last row filled up with the
// first corner, which a repeat never beats), and its faces.
struct HullData {
    struct Row {
        float x[4], y[4], z[4];
    };
    std::vector<btVector3> corners;
    std::vector<Row> rows;
    std::vector<HullShape::Face> faces;
};

} // namespace cd::physics
