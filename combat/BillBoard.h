#pragma once
// A sprite that faces the main camera every frame (with the world's down as its up hint). Without
// a main camera it waits quietly.
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace combat {

class BillBoard : public engine::Component {
    LS_COMPONENT(BillBoard)
public:
    void Update() override {
        render::Camera* cam = render::Camera::main();
        if (!cam) return;
        transform().LookAt(cam->transform().position(), engine::Vec3::down());
    }
    static void Describe(engine::Describer<BillBoard>&) {}
};

}  // namespace combat
