#pragma once
// A display model turning on its own (`rotation` degrees per frame about its own axes) and by a
// one-finger horizontal swipe about the axis the flags choose (x, -x, z, else y).
#include "platform/engine/Engine.h"

namespace enemies {

class RotateCharacter : public engine::Component {
    LS_COMPONENT(RotateCharacter)
public:
    engine::Vec3 rotation;
    bool x = false;
    bool negX = false;
    bool z = false;

    void Update() override;
    static void Describe(engine::Describer<RotateCharacter>& d);
};

}  // namespace enemies
