/*
 * Checks the built-in meshes as plain geometry, without any simulation. Each solid is looked up by
 * name and tested for valid indices, bounds, volume and a closed surface; the plane, which
 * encloses nothing, is tested for area and direction instead. The index checks come first because
 * the later ones read positions through corner(), which does no checking of its own.
 */
#include "platform/geometry/ProceduralMesh.h"
#include "platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <string>
#include <tuple>

namespace cd::physicstest {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

struct MeshCase {
    const char* name;
    Vec3 extent;          // half size along each axis
    float volume;         // of the smooth shape; the 16-segment one is a little smaller
    float volumeSlack;    // how much smaller it may be, as a fraction
};

class PhysicsProceduralMesh : public ::testing::TestWithParam<MeshCase> {};

Vec3 corner(const MeshData& m, std::size_t triangle, int k) { return m.positions[m.indices[3 * triangle + std::size_t(k)]]; }

// By the divergence theorem: positive, and the volume, only if every triangle faces out.
float signedVolume(const MeshData& m)
{
    float sum = 0.0f;
    // Each triangle and the origin span a tetrahedron whose signed volume is a sixth of this
    // product. Parts outside the solid are counted once positive and once negative and cancel, so
    // the origin may lie anywhere.
    for (std::size_t t = 0; t < m.triangleCount(); ++t) sum += glm::dot(corner(m, t, 0), glm::cross(corner(m, t, 1), corner(m, t, 2)));
    return sum / 6.0f;
}

TEST_P(PhysicsProceduralMesh, ClosedOutwardFacingAndOfTheDocumentedSize)
{
    const MeshCase& c = GetParam();
    const MeshData* m = findMesh(c.name);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (std::uint32_t i : m->indices) ASSERT_LT(i, m->positions.size());

    // Starts inside out, so the first vertex replaces both bounds.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : m->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(hi[a], c.extent[a], 1e-5f) << "axis " << a;
        EXPECT_NEAR(lo[a], -c.extent[a], 1e-5f) << "axis " << a;
    }

    const float v = signedVolume(*m);
    // A mesh inscribed in the smooth shape cannot be larger, so the upper limit allows only for
    // rounding. For the sphere the accepted range is about 0.461 to 0.524.
    EXPECT_LE(v, c.volume * 1.0001f);
    EXPECT_GE(v, c.volume * (1.0f - c.volumeSlack));

    // Closed: every edge, by position (vertices are split at hard edges), is used once each way.
    std::map<std::tuple<float, float, float, float, float, float>, int> edges;
    // Floats are compared exactly, so vertices split at a hard edge must hold equal coordinates; a
    // tiny difference would show up as an open edge.
    auto key = [](Vec3 a, Vec3 b) { return std::tuple(a.x, a.y, a.z, b.x, b.y, b.z); };
    for (std::size_t t = 0; t < m->triangleCount(); ++t)
        for (int k = 0; k < 3; ++k) {
            const Vec3 a = corner(*m, t, k), b = corner(*m, t, (k + 1) % 3);
            // Two triangles sharing an edge run along it in opposite directions, so their counts
            // cancel to 0. A hole leaves 1 and -1, and a flipped neighbour leaves 2 and -2.
            ++edges[key(a, b)];
            --edges[key(b, a)];
        }
    for (const auto& [edge, balance] : edges) EXPECT_EQ(balance, 0);
}

// The capsule's volume is a cylinder of height 1 plus one full sphere of radius 0.5, which
// together give the half height of 1.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsProceduralMesh,
                         ::testing::Values(MeshCase{"box", {0.5f, 0.5f, 0.5f}, 1.0f, 1e-5f},
                                           MeshCase{"sphere", {0.5f, 0.5f, 0.5f}, 4.0f / 3.0f * pi * 0.125f, 0.12f},
                                           MeshCase{"capsule", {0.5f, 1.0f, 0.5f}, pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f, 0.08f},
                                           MeshCase{"cylinder", {0.5f, 1.0f, 0.5f}, pi * 0.25f * 2.0f, 0.03f},
                                           MeshCase{"cone", {0.5f, 0.5f, 0.5f}, pi * 0.25f / 3.0f, 0.03f}),
                         CaseName());

TEST(PhysicsProceduralMeshes, ThePlaneIsTenByTenFacingUp)
{
    const MeshData* m = findMesh("plane");
    ASSERT_NE(m, nullptr);
    float area = 0.0f;
    for (std::size_t t = 0; t < m->triangleCount(); ++t) {
        // The cross product points to the side the triangle faces, and its length is twice the
        // triangle's area.
        const Vec3 n = glm::cross(corner(*m, t, 1) - corner(*m, t, 0), corner(*m, t, 2) - corner(*m, t, 0));
        EXPECT_GT(n.y, 0.0f);
        area += 0.5f * glm::length(n);
    }
    EXPECT_FLOAT_EQ(area, 100.0f);
}

TEST(PhysicsProceduralMeshes, EachNameIsBuiltOnceAndUnknownNamesAreNull)
{
    // The second lookup uses a fresh copy of the name, so equal pointers show that names are
    // matched by their text and not by address.
    for (std::string_view name : meshNames()) EXPECT_EQ(findMesh(name), findMesh(std::string(name))) << name;
    EXPECT_EQ(meshNames().size(), 6u);
    EXPECT_EQ(findMesh("teapot"), nullptr);
    EXPECT_EQ(findMesh(""), nullptr);
    EXPECT_EQ(findMesh("Box"), nullptr);
}

} // namespace
} // namespace cd::physicstest
