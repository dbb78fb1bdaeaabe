#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace cd {

// Triangles of a mesh: positions, and three indices into them per triangle. Each
// triangle (a, b, c) is wound so that (b - a) x (c - a) points out of the shape.
// Vertices are split at hard edges (box faces, cylinder and cone rims), so that per-vertex
// data the renderer adds later (normals, UVs) has a place to go.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

// The built-in meshes, centred on the origin, with the sizes of common engines' primitives
// so that scene data sized for those fits:
//   "box"       1 x 1 x 1
//   "sphere"    diameter 1
//   "capsule"   diameter 1, height 2 along Y (caps included)
//   "cylinder"  diameter 1, height 2 along Y
//   "cone"      base diameter 1 at y = -0.5, apex at y = +0.5
//   "plane"     10 x 10 in XZ at y = 0, facing +Y (one quad)
// Round shapes have 16 segments around. Null for any other name. Each mesh is built on
// first use and kept for the rest of the run.
const MeshData* findMesh(std::string_view name);

// The names findMesh knows, in the order above.
const std::vector<std::string_view>& meshNames();

} // namespace cd
