/*
 * Checks the conversion of a mesh with smooth corners into one where each face takes its normal
 * from its last corner, so that faces can share their other corners. The first test runs over all
 * built-in meshes and the second over a small fan made by hand. Both compare triangles by
 * position, since the conversion may renumber corners and turn a triangle's starting point.
 */
#include "platform/render/FlatMesh.h"

#include <gtest/gtest.h>

#include <array>

namespace cd {
namespace {

bool near(Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-5f; }

// The corners of output triangle `t` match input triangle `t` turned by some step.
bool sameTriangleSameWinding(const MeshData& in, const FlatMesh& out, std::size_t t)
{
    const std::array<Vec3, 3> a{in.positions[in.indices[t * 3]], in.positions[in.indices[t * 3 + 1]], in.positions[in.indices[t * 3 + 2]]};
    const std::array<Vec3, 3> b{out.position(out.indices[t * 3]), out.position(out.indices[t * 3 + 1]), out.position(out.indices[t * 3 + 2])};
    // Only the three cyclic turns are tried. Corners (a, b, c) may come out as (b, c, a), but (a,
    // c, b) has the opposite winding and is refused.
    for (std::size_t turn = 0; turn < 3; ++turn)
        if (near(a[turn], b[0]) && near(a[(turn + 1) % 3], b[1]) && near(a[(turn + 2) % 3], b[2])) return true;
    return false;
}

TEST(FlatMeshTest, EveryFaceKeepsItsCornersAndWindingAndItsLastCornerCarriesItsNormal)
{
    for (std::string_view name : meshNames()) {
        SCOPED_TRACE(std::string(name));
        const MeshData& mesh = *findMesh(name);
        const FlatMesh flat = flatMeshOf(mesh);
        ASSERT_EQ(flat.indices.size(), mesh.indices.size());
        for (std::size_t t = 0; t * 3 < flat.indices.size(); ++t) {
            ASSERT_TRUE(sameTriangleSameWinding(mesh, flat, t)) << "face " << t;
            const Vec3 a = flat.position(flat.indices[t * 3]), b = flat.position(flat.indices[t * 3 + 1]), c = flat.position(flat.indices[t * 3 + 2]);
            const Vec3 face = glm::normalize(glm::cross(b - a, c - a));
            // The normal is computed from the output's own winding, so a reversed face would give
            // a dot product near -1. A face without area gives no valid number and fails as well.
            EXPECT_GT(glm::dot(flat.normal(flat.indices[t * 3 + 2]), face), 0.9999f) << "face " << t;
        }
        // The point of it: far fewer corners to shade than three per face.
        EXPECT_LE(flat.vertexCount() * 3, mesh.indices.size() * 2) << "corners " << flat.vertexCount() << " for " << mesh.triangleCount() << " faces";
    }
}

TEST(FlatMeshTest, AFanWhoseCornersAreAllTakenGetsCopiesAndBadIndicesAreSkipped)
{
    // Four faces round one apex with four rim corners: one corner short of one each.
    MeshData fan;
    fan.positions = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
    // The last triangle names corner 99 of a mesh that has five, so the whole triangle is dropped
    // and 12 of the 15 indices remain. Being last, it leaves the numbering of the good faces
    // unchanged for the loop below.
    fan.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 0, 1, 99};
    const FlatMesh flat = flatMeshOf(fan);
    ASSERT_EQ(flat.indices.size(), 12u);
    std::vector<std::uint32_t> carriers;
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_TRUE(sameTriangleSameWinding(fan, flat, t));
        carriers.push_back(flat.indices[t * 3 + 2]);
    }
    // std::unique finds only neighbouring duplicates, hence the sort. A corner holds a single
    // normal, so two faces ending on the same one could not both be right.
    std::sort(carriers.begin(), carriers.end());
    EXPECT_EQ(std::unique(carriers.begin(), carriers.end()), carriers.end()) << "two faces share a normal corner";
}

} // namespace
} // namespace cd
