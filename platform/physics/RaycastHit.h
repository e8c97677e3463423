#pragma once
#include "Collider.h"

namespace physics {

using namespace engine;

class Rigidbody;

// One hit of a ray or sphere cast. `distance` is measured from the origin along the direction
// (for a sphere cast: how far the sphere's centre travelled).
struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    // Index of the triangle hit on a mesh collider; -1 otherwise.
    int triangleIndex = -1;

    // The hit collider's transform, or nullptr when it has gone.
    Transform* transform() const;
    GameObject* gameObject() const;
    Ref<Rigidbody> rigidbody() const;
};

}  // namespace physics
