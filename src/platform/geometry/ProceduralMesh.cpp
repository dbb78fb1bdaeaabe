#include "platform/geometry/ProceduralMesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace cd {

namespace {

constexpr int segments = 16;

class Builder {
public:
    std::uint32_t vertex(Vec3 p)
    {
        mesh.positions.push_back(p);
        return std::uint32_t(mesh.positions.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
    // A quad a-b-c-d going round one way: two triangles with the same facing.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Segment i of a ring of `segments` points from `first`, wrapping round.
    static std::uint32_t ring(std::uint32_t first, int i) { return first + std::uint32_t(i % segments); }

    MeshData mesh;
};

// The point at angle step i round the Y axis, at radius r and height y. The angle grows
// from +X toward -Z, which keeps (b - a) x (c - a) outward for the windings below.
Vec3 around(int i, float r, float y)
{
    const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segments);
    return {r * std::cos(a), y, -r * std::sin(a)};
}

MeshData makeBox()
{
    Builder b;
    // Each face: its outward axis and two axes spanning it, with u x v = outward.
    struct Face {
        Vec3 n, u, v;
    };
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    }};
    for (const Face& f : faces) {
        const Vec3 c = 0.5f * f.n;
        const std::uint32_t a = b.vertex(c - 0.5f * f.u - 0.5f * f.v);
        const std::uint32_t p = b.vertex(c + 0.5f * f.u - 0.5f * f.v);
        const std::uint32_t q = b.vertex(c + 0.5f * f.u + 0.5f * f.v);
        const std::uint32_t d = b.vertex(c - 0.5f * f.u + 0.5f * f.v);
        b.quad(a, p, q, d);
    }
    return std::move(b.mesh);
}

// A round shape made of rings stacked along Y between two poles: a sphere, or a capsule
// when `stretch` pushes the two hemispheres apart.
MeshData makeRoundedStack(float radius, float stretch, int bandsPerHalf)
{
    Builder b;
    const std::uint32_t top = b.vertex({0.0f, stretch + radius, 0.0f});
    std::vector<std::uint32_t> rings;
    auto addRing = [&](float polar, float yOffset) {
        rings.push_back(std::uint32_t(b.mesh.positions.size()));
        for (int i = 0; i < segments; ++i) b.vertex(around(i, radius * std::sin(polar), yOffset + radius * std::cos(polar)));
    };
    const float step = 0.5f * std::numbers::pi_v<float> / float(bandsPerHalf);
    for (int k = 1; k <= bandsPerHalf; ++k) addRing(float(k) * step, stretch);
    if (stretch > 0.0f) addRing(0.5f * std::numbers::pi_v<float>, -stretch);
    for (int k = bandsPerHalf + 1; k < 2 * bandsPerHalf; ++k) addRing(float(k) * step, -stretch);
    const std::uint32_t bottom = b.vertex({0.0f, -stretch - radius, 0.0f});

    for (int i = 0; i < segments; ++i) b.triangle(top, Builder::ring(rings.front(), i), Builder::ring(rings.front(), i + 1));
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int i = 0; i < segments; ++i)
            b.quad(Builder::ring(rings[r], i), Builder::ring(rings[r + 1], i), Builder::ring(rings[r + 1], i + 1), Builder::ring(rings[r], i + 1));
    for (int i = 0; i < segments; ++i) b.triangle(bottom, Builder::ring(rings.back(), i + 1), Builder::ring(rings.back(), i));
    return std::move(b.mesh);
}

// A flat disc facing +Y (up) or -Y, with its own rim vertices.
void addDisc(Builder& b, float radius, float y, bool facingUp)
{
    const std::uint32_t centre = b.vertex({0.0f, y, 0.0f});
    const std::uint32_t rim = std::uint32_t(b.mesh.positions.size());
    for (int i = 0; i < segments; ++i) b.vertex(around(i, radius, y));
    for (int i = 0; i < segments; ++i) {
        if (facingUp)
            b.triangle(centre, Builder::ring(rim, i), Builder::ring(rim, i + 1));
        else
            b.triangle(centre, Builder::ring(rim, i + 1), Builder::ring(rim, i));
    }
}

MeshData makeCylinder()
{
    Builder b;
    const std::uint32_t upper = std::uint32_t(b.mesh.positions.size());
    for (int i = 0; i < segments; ++i) b.vertex(around(i, 0.5f, 1.0f));
    const std::uint32_t lower = std::uint32_t(b.mesh.positions.size());
    for (int i = 0; i < segments; ++i) b.vertex(around(i, 0.5f, -1.0f));
    for (int i = 0; i < segments; ++i) b.quad(Builder::ring(upper, i), Builder::ring(lower, i), Builder::ring(lower, i + 1), Builder::ring(upper, i + 1));
    addDisc(b, 0.5f, 1.0f, true);
    addDisc(b, 0.5f, -1.0f, false);
    return std::move(b.mesh);
}

MeshData makeCone()
{
    Builder b;
    const std::uint32_t base = std::uint32_t(b.mesh.positions.size());
    for (int i = 0; i < segments; ++i) b.vertex(around(i, 0.5f, -0.5f));
    // One apex per side triangle: the side is one smooth surface but the apex has no single normal.
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t apex = b.vertex({0.0f, 0.5f, 0.0f});
        b.triangle(apex, Builder::ring(base, i), Builder::ring(base, i + 1));
    }
    addDisc(b, 0.5f, -0.5f, false);
    return std::move(b.mesh);
}

MeshData makePlane()
{
    Builder b;
    const std::uint32_t a = b.vertex({-5.0f, 0.0f, -5.0f});
    const std::uint32_t p = b.vertex({-5.0f, 0.0f, 5.0f});
    const std::uint32_t q = b.vertex({5.0f, 0.0f, 5.0f});
    const std::uint32_t d = b.vertex({5.0f, 0.0f, -5.0f});
    b.quad(a, p, q, d);
    return std::move(b.mesh);
}

struct Library {
    std::vector<std::string_view> names{"box", "sphere", "capsule", "cylinder", "cone", "plane"};
    std::array<MeshData, 6> meshes{makeBox(), makeRoundedStack(0.5f, 0.0f, 4), makeRoundedStack(0.5f, 0.5f, 4), makeCylinder(), makeCone(), makePlane()};
};

const Library& library()
{
    static const Library built;
    return built;
}

} // namespace

const MeshData* findMesh(std::string_view name)
{
    const Library& lib = library();
    for (std::size_t i = 0; i < lib.names.size(); ++i)
        if (lib.names[i] == name) return &lib.meshes[i];
    return nullptr;
}

const std::vector<std::string_view>& meshNames() { return library().names; }

} // namespace cd
