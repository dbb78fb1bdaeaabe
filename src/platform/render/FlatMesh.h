#pragma once

#include "platform/geometry/ProceduralMesh.h"

#include <cstdint>
#include <vector>

namespace cd {

// A mesh as the lit shader takes it: indexed, position and normal per vertex, where the
// last corner of every triangle carries that face's normal. The shader reads the normal
// flat from that corner alone, so corners can be shared between faces and a software
// rasteriser shades each shared corner once instead of once per face.
struct FlatMesh {
    static constexpr int floatsPerVertex = 6;
    std::vector<float> vertices; // x, y, z, nx, ny, nz
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return vertices.size() / floatsPerVertex; }
    Vec3 position(std::uint32_t vertex) const;
    Vec3 normal(std::uint32_t vertex) const;
};

// Every triangle of `mesh`, same winding, with its corners turned so that the one
// carrying its normal comes last.
FlatMesh flatMeshOf(const MeshData& mesh);

} // namespace cd
