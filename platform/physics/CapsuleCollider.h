#pragma once
#include "Collider.h"

namespace physics {

using namespace engine;

// A capsule of total `height` (end to end, caps included) and `radius` around `center`, its axis
// along local x, y or z (`direction` 0, 1, 2; y by default). A height below twice the radius is a sphere.
class CapsuleCollider : public Collider {
    LS_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    static void Describe(Describer<CapsuleCollider>& d);
};

}  // namespace physics
