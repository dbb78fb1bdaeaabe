/*
 * Rebuilds an indexed mesh so that the last index of each triangle names a vertex holding that
 * face's normal. Vertices can then stay shared between faces, as the normals at a triangle's other
 * two corners may belong to other faces. The builder first copies all positions, then turns each
 * triangle until a free or matching corner comes last, and appends a vertex only when no corner
 * will do. The finished mesh is moved out at the end.
 */
#include "platform/render/FlatMesh.h"

#include <array>
#include <optional>

namespace cd {

namespace {

Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 cross = glm::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area; a triangle with almost none gets
    // the up axis instead of a division by zero.
    return glm::length(cross) > 1e-12f ? glm::normalize(cross) : axis::up;
}

// Faces of one flat plane (the two halves of a quad) may share the corner that carries
// their normal.
bool sameNormal(Vec3 a, Vec3 b) { return glm::dot(a, b) > 1.0f - 1e-6f; }

class Builder {
public:
    explicit Builder(const MeshData& mesh) : mesh_(mesh), carried_(mesh.positions.size())
    {
        out_.vertices.reserve(mesh.positions.size() * FlatMesh::floatsPerVertex * 2);
        out_.indices.reserve(mesh.indices.size());
        // Original vertices go in first and in order, so the mesh's own indices stay valid and
        // copies come after them. The up normal is a placeholder until a face claims the corner.
        for (const Vec3& p : mesh.positions) push(p, axis::up);
    }

    void addTriangle(std::array<std::uint32_t, 3> corners)
    {
        const Vec3 n = faceNormal(mesh_.positions[corners[0]], mesh_.positions[corners[1]], mesh_.positions[corners[2]]);
        for (int turn = 0; turn < 3; ++turn) {
            // Turning (a, b, c) to (b, c, a) keeps the winding.
            const std::array<std::uint32_t, 3> turned{corners[std::size_t((turn + 1) % 3)], corners[std::size_t((turn + 2) % 3)],
                                                      corners[std::size_t(turn)]};
            std::optional<Vec3>& carried = carried_[turned[2]];
            // For a flat quad (0, 1, 2), (0, 2, 3), corner 0 carries both halves, giving (1, 2, 0)
            // and (2, 3, 0). Were the second half tilted, corner 2 would take its normal, giving
            // (3, 0, 2).
            if (carried && !sameNormal(*carried, n)) continue;
            carried = n;
            setNormal(turned[2], n);
            out_.indices.insert(out_.indices.end(), turned.begin(), turned.end());
            return;
        }
        // Every corner already carries another face's normal: a copy of one carries this one.
        const auto copy = std::uint32_t(out_.vertexCount());
        // The copy is not entered in carried_, so later faces do not look for it.
        push(mesh_.positions[corners[2]], n);
        out_.indices.insert(out_.indices.end(), {corners[0], corners[1], copy});
    }

    FlatMesh take() { return std::move(out_); }

private:
    void push(Vec3 p, Vec3 n) { out_.vertices.insert(out_.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }
    void setNormal(std::uint32_t vertex, Vec3 n)
    {
        // Skips the three position floats that precede the normal.
        float* at = out_.vertices.data() + std::size_t(vertex) * FlatMesh::floatsPerVertex + 3;
        at[0] = n.x;
        at[1] = n.y;
        at[2] = n.z;
    }

    const MeshData& mesh_;
    std::vector<std::optional<Vec3>> carried_; // per original corner, the normal it carries
    FlatMesh out_;
};

} // namespace

Vec3 FlatMesh::position(std::uint32_t vertex) const
{
    const float* at = vertices.data() + std::size_t(vertex) * floatsPerVertex;
    return {at[0], at[1], at[2]};
}

Vec3 FlatMesh::normal(std::uint32_t vertex) const
{
    const float* at = vertices.data() + std::size_t(vertex) * floatsPerVertex + 3;
    return {at[0], at[1], at[2]};
}

FlatMesh flatMeshOf(const MeshData& mesh)
{
    Builder builder(mesh);
    // One or two indices left over at the end form no triangle and are dropped.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::array<std::uint32_t, 3> corners{mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        // Must come before addTriangle, which indexes positions and carried_ unchecked.
        if (corners[0] >= mesh.positions.size() || corners[1] >= mesh.positions.size() || corners[2] >= mesh.positions.size()) continue;
        builder.addTriangle(corners);
    }
    return builder.take();
}

} // namespace cd
