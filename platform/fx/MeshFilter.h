#pragma once
// A mesh with sub-meshes: positions, normals and texture coordinates per vertex, one index list
// (three per triangle) per sub-mesh, and a material (a flat colour here) per sub-mesh. The scene
// pass draws objects through their MeshRenderer; this holds the full data the shattering effects
// split. MeshOf gives the mesh of any drawn object: its MeshFilter, else one built from its
// MeshRenderer (primitive or own vertices) as a single sub-mesh in the renderer's colour.
#include <vector>

#include "platform/engine/Engine.h"

namespace fx {

struct Mesh {
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uv;
    std::vector<std::vector<int>> subMeshes;
    std::vector<engine::Color> materials;  // one per sub-mesh (the last one repeats when short)
    engine::Color MaterialOf(std::size_t subMesh) const;
    // Every index names a vertex and normals/uv match the vertex count.
    bool Valid() const;
};

class MeshFilter : public engine::Component {
    LS_COMPONENT(MeshFilter)
public:
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec2> uv;
    std::vector<std::vector<int>> subMeshes;
    std::vector<engine::Color> materials;

    Mesh mesh() const;
    void SetMesh(const Mesh& m);
    static void Describe(engine::Describer<MeshFilter>& d);
};

// False (mesh left empty) when the object has neither a MeshFilter nor a MeshRenderer.
bool MeshOf(const engine::GameObject& object, Mesh& out);

// A new root object showing one triangle of `mesh` seen from both sides (indices 0 1 2 2 1 0) at
// `at`'s world pose and scale, with a mesh renderer in `material`, a mesh filter, a box collider
// around the triangle and a rigid body.
engine::Ref<engine::GameObject> MakeTriangleFragment(const Mesh& mesh, int a, int b, int c, engine::Color material,
                                                     const engine::Transform& at, std::string name, int layer);

// The layer shattered pieces are put on ("Particle").
inline constexpr int kParticleLayer = 14;

}  // namespace fx
