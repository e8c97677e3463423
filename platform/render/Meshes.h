#pragma once
// Triangle meshes built in code: the primitive shapes and flat-shaded user meshes. Positions and
// normals interleaved (6 floats a vertex); triangles wound so that the cross product of their edges
// (b - a) x (c - a) points out of the shape. A mesh may carry a colour per vertex (4 floats: rgb
// multiplies the drawn colour, a is how open the spot is to the sky, 1 for fully); without them
// every vertex is white and open.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz
    std::vector<std::uint32_t> indices;
    std::vector<float> colors;  // empty, or r g b open per vertex
    std::size_t vertexCount() const { return vertices.size() / 6; }
    void Add(engine::Vec3 p, engine::Vec3 n);
};

// 1 x 1 x 1 box around the origin.
MeshData MakeBox();
// Sphere of diameter 1.
MeshData MakeSphere(int slices = 16, int stacks = 10);
// Cylinder of diameter 1 and height 1 along y.
MeshData MakeCylinder(int slices = 16);
// Capsule of diameter 1 along y, `height` end to end in diameters (at least 1: a sphere).
MeshData MakeCapsule(float height, int slices = 16, int capStacks = 5);
// 1 x 1 square in x/z facing +y.
MeshData MakePlane();
// 1 x 1 square in x/y facing -z.
MeshData MakeQuad();
// A flat-shaded mesh from positions and three indices per triangle. Returns false with the reason
// in `error` when the data cannot make a mesh (index out of range, count not a multiple of three,
// non-finite positions).
bool MakeFlatMesh(const std::vector<engine::Vec3>& positions, const std::vector<int>& indices, MeshData& out,
                  std::string& error);

}  // namespace render
