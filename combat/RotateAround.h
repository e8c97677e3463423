#pragma once
// Circles its object around `target` about the world's up axis at `speed` degrees per second,
// facing it. A target that vanishes stops it quietly.
#include "platform/engine/Engine.h"

namespace combat {

class RotateAround : public engine::Component {
    LS_COMPONENT(RotateAround)
public:
    bool rotate = false;
    engine::Ref<engine::Transform> target;
    float speed = 50;

    void Start() override {
        if (target) rotate = true;
    }
    void Update() override {
        if (!rotate || !target) return;
        transform().LookAt(*target);
        transform().RotateAround(target->position(), engine::Vec3::up(), speed * time().deltaTime());
    }
    static void Describe(engine::Describer<RotateAround>& d) {
        d.field("rotate", &RotateAround::rotate);
        d.field("target", &RotateAround::target);
        d.field("speed", &RotateAround::speed);
    }
};

}  // namespace combat
