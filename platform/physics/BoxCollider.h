#pragma once
#include "Collider.h"

namespace physics {

using namespace engine;

// A box of `size` (local units, scaled by the object's scale) around `center`.
class BoxCollider : public Collider {
    LS_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1};
    ColliderShape shape() const override { return ColliderShape::Box; }
    static void Describe(Describer<BoxCollider>& d);
};

}  // namespace physics
