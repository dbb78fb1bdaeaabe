/*
 * Reduces a point cloud to hull corners, merged face planes and rows of four corners, then answers
 * extreme-corner queries by scanning the rows. analyse does the costly work once and its result is
 * only read afterwards, so shapes can share it. The constructor gives Bullet the same corners in
 * the same order, which is why an index found in the rows also indexes getUnscaledPoints. Each
 * search keeps one best per vector lane and merges the four lanes at the end.
 */
#include "platform/physics/internal/HullShape.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace cd::physics {

namespace {

// Four floats (or ints) at once; the compiler maps them to SSE or NEON.
typedef float Float4 __attribute__((vector_size(16)));
// Comparing two Float4 gives an Int4 whose lanes are -1 for true and 0 for false, so masks combine
// with & and select lanes through ?:.
typedef int Int4 __attribute__((vector_size(16)));

Float4 load(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Float4 splat(float v) { return Float4{v, v, v, v}; }

btScalar highestDot(const btVector3& normal, const std::vector<btVector3>& points)
{
    btScalar highest = -BT_LARGE_FLOAT;
    for (const btVector3& p : points) highest = std::max(highest, normal.dot(p));
    return highest;
}

} // namespace

std::shared_ptr<const HullData> HullShape::analyse(const std::vector<btVector3>& points)
{
    auto data = std::make_shared<HullData>();
    btConvexHullComputer hull;
    // The size test comes first, so points[0] is not read from an empty list.
    if (points.size() >= 4 && hull.compute(&points[0].x(), int(sizeof(btVector3)), int(points.size()), 0, 0) >= 0) {
        for (int i = 0; i < hull.vertices.size(); ++i) data->corners.push_back(hull.vertices[i]);
    } else {
        data->corners = points; // too few or too flat to have faces
    }
    for (int f = 0; f < hull.faces.size(); ++f) {
        // The outward plane of each face, parallel faces merged.
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[first->getSourceVertex()];
        const btVector3& b = hull.vertices[first->getTargetVertex()];
        const btVector3& c = hull.vertices[first->getNextEdgeOfFace()->getTargetVertex()];
        btVector3 normal = (b - a).cross(c - a);
        // The three corners are almost in line when this is near zero; normalising it would give a
        // direction made of rounding error.
        if (normal.length2() < SIMD_EPSILON) continue;
        normal.normalize();
        btScalar offset = highestDot(normal, data->corners);
        // On an outward normal no corner lies beyond a. Take a cube from -0.5 to 0.5 whose top
        // face came out as (0, -1, 0): a gives -0.5 but the highest is 0.5, so the normal flips
        // and the offset stays 0.5.
        if (std::abs(offset - normal.dot(a)) > 1e-4f) { // wound the other way
            normal = -normal;
            offset = highestDot(normal, data->corners);
        }
        // A dot product above 0.99999 means within about 0.26 degrees. A convex hull has one
        // outermost plane per direction, so the first one found can stand for the rest.
        const auto known = [&](const Face& g) { return g.normal.dot(normal) > 1.0f - 1e-5f; };
        if (std::none_of(data->faces.begin(), data->faces.end(), known)) data->faces.push_back({normal, offset});
    }
    const std::size_t n = data->corners.size();
    // Rounds up: 6 corners make 2 rows, and slots 6 and 7 repeat corner 0. Without corners there
    // are no rows and the loop does not run.
    data->rows.assign((n + 3) / 4, HullData::Row{});
    for (std::size_t i = 0; i < 4 * data->rows.size(); ++i) {
        const btVector3& p = data->corners[i < n ? i : 0];
        HullData::Row& row = data->rows[i / 4];
        row.x[i % 4] = p.x();
        row.y[i % 4] = p.y();
        row.z[i % 4] = p.z();
    }
    return data;
}

HullShape::HullShape(std::shared_ptr<const HullData> data) : data_(std::move(data))
{
    for (const btVector3& p : data_->corners) addPoint(p, false);
    recalcLocalAabb();
    m_shapeType = CUSTOM_POLYHEDRAL_SHAPE_TYPE; // Bullet then calls this class's support search
}

const std::vector<HullShape::Face>& HullShape::faces() const { return data_->faces; }

// Index of the corner farthest along direction, or -1 for a hull without corners. Scaling the
// direction once equals scaling every corner, since (p * s).dot(d) = p.dot(d * s).
int HullShape::supportIndex(const btVector3& direction) const
{
    if (data_->rows.empty()) return -1;
    const btVector3 d = direction * getLocalScalingNV();
    const Float4 dx = splat(d.x()), dy = splat(d.y()), dz = splat(d.z());
    Float4 best = splat(-BT_LARGE_FLOAT);
    Int4 bestIndex = {0, 1, 2, 3};
    Int4 index = {0, 1, 2, 3};
    const Int4 four = {4, 4, 4, 4};
    for (const HullData::Row& row : data_->rows) {
        // Summed in the order of Bullet's dot product, so the same corner wins.
        const Float4 dot = load(row.x) * dx + load(row.y) * dy + load(row.z) * dz;
        const Int4 better = dot > best;
        best = better ? dot : best;
        bestIndex = better ? index : bestIndex;
        index += four;
    }
    // The first of the best, as Bullet's search finds it.
    int found = bestIndex[0];
    float top = best[0];
    // Lanes hold interleaved indices, so ties need the index too: if lane 1 has corner 5 and lane
    // 2 corner 2 at the same top value, corner 2 wins. A padding slot loses to corner 0 the same
    // way.
    for (int lane = 1; lane < 4; ++lane)
        if (best[lane] > top || (best[lane] == top && bestIndex[lane] < found)) {
            top = best[lane];
            found = bestIndex[lane];
        }
    return found;
}

btVector3 HullShape::localGetSupportingVertexWithoutMargin(const btVector3& direction) const
{
    const int i = supportIndex(direction);
    return i < 0 ? btVector3(0, 0, 0) : getUnscaledPoints()[i] * getLocalScalingNV();
}

void HullShape::projectOntoAxes(const btVector3 (&axes)[3], btScalar (&lowest)[3], btScalar (&highest)[3]) const
{
    for (int k = 0; k < 3; ++k) {
        const Float4 ax = splat(axes[k].x()), ay = splat(axes[k].y()), az = splat(axes[k].z());
        // Without corners these values stay, leaving lowest above highest.
        Float4 lo = splat(BT_LARGE_FLOAT), hi = splat(-BT_LARGE_FLOAT);
        for (const HullData::Row& row : data_->rows) {
            const Float4 dot = load(row.x) * ax + load(row.y) * ay + load(row.z) * az;
            lo = dot < lo ? dot : lo;
            hi = dot > hi ? dot : hi;
        }
        lowest[k] = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
        highest[k] = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
    }
}

int HullShape::footprint(const Slab& slab, int (&found)[5]) const
{
    const Float4 nx = splat(slab.normal.x()), ny = splat(slab.normal.y()), nz = splat(slab.normal.z());
    const Float4 ax = splat(slab.across[0].x()), ay = splat(slab.across[0].y()), az = splat(slab.across[0].z());
    const Float4 bx = splat(slab.across[1].x()), by = splat(slab.across[1].y()), bz = splat(slab.across[1].z());
    const Float4 low = splat(slab.low), high = splat(slab.high);
    const Float4 ac = splat(slab.centre[0]), ar = splat(slab.reach[0]), bc = splat(slab.centre[1]), br = splat(slab.reach[1]);
    // Per lane, the best value of each of the five measures so far, and its corner.
    // Each is made a "smallest": height, then -a, a, -b, b.
    Float4 best[5];
    Int4 at[5];
    for (int k = 0; k < 5; ++k) {
        best[k] = splat(BT_LARGE_FLOAT);
        at[k] = Int4{-1, -1, -1, -1};
    }
    Int4 index = {0, 1, 2, 3};
    const Int4 four = {4, 4, 4, 4};
    for (const HullData::Row& row : data_->rows) {
        const Float4 x = load(row.x), y = load(row.y), z = load(row.z);
        const Float4 h = x * nx + y * ny + z * nz;
        const Float4 a = x * ax + y * ay + z * az - ac;
        const Float4 b = x * bx + y * by + z * bz - bc;
        // a and b are already measured from the centre, so each pair of tests is |a| <= reach.
        const Int4 inside = (h >= low) & (h <= high) & (a <= ar) & (-a <= ar) & (b <= br) & (-b <= br);
        const Float4 measure[5] = {h, -a, a, -b, b};
        for (int k = 0; k < 5; ++k) {
            const Int4 better = inside & (measure[k] < best[k]);
            best[k] = better ? measure[k] : best[k];
            at[k] = better ? index : at[k];
        }
        index += four;
    }
    int picks[5];
    btScalar heights[5];
    for (int k = 0; k < 5; ++k) {
        int pick = -1;
        float top = BT_LARGE_FLOAT;
        for (int lane = 0; lane < 4; ++lane)
            if (at[k][lane] >= 0 && (best[k][lane] < top || (best[k][lane] == top && at[k][lane] < pick))) {
                top = best[k][lane];
                pick = at[k][lane];
            }
        // All five measures share one inside mask, so the first pick already tells whether there
        // is any corner.
        if (pick < 0) return 0; // no corner inside
        picks[k] = pick;
        const btVector3& p = getUnscaledPoints()[pick] * getLocalScalingNV();
        heights[k] = slab.normal.dot(p);
    }
    // A face lying flat has all its corners level: the lowest is then any of them, and
    // would tip the footprint to one side.
    const btScalar outerHighest = std::max({heights[1], heights[2], heights[3], heights[4]});
    int count = 0;
    // With level 0.01 and the highest outer corner at 0.20, a lowest corner at 0.05 is added
    // first, while one at 0.195 is skipped.
    for (int k = heights[0] < outerHighest - slab.level ? 0 : 1; k < 5; ++k) {
        bool known = false;
        // One corner can be the extreme of several measures, so repeats are dropped here.
        for (int i = 0; i < count; ++i) known = known || found[i] == picks[k];
        if (!known) found[count++] = picks[k];
    }
    return count;
}

} // namespace cd::physics
