#pragma once
#include <vector>

#include "Collider.h"

namespace physics {

using namespace engine;

// A static triangle mesh: `vertices` in the object's local space and `triangles`, three vertex
// indices per triangle. A mesh with an index out of range or a count that is not a multiple of
// three is refused with an error and joins the world without a shape. On a non-kinematic
// Rigidbody the mesh does not simulate: it follows its transform like a kinematic body.
class MeshCollider : public Collider {
    LS_COMPONENT(MeshCollider)
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    // Replaces the mesh (and rebuilds the shape at the next step).
    void SetMesh(std::vector<Vec3> v, std::vector<int> t);
    // Empty string when the mesh can be used; otherwise why not.
    std::string Validate() const;
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    static void Describe(Describer<MeshCollider>& d);
};

}  // namespace physics
