#pragma once
#include "Collider.h"

namespace physics {

using namespace engine;

// A sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
    LS_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    static void Describe(Describer<SphereCollider>& d);
};

}  // namespace physics
