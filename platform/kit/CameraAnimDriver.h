#pragma once
// The walking and action animation of camera and weapon, made procedurally: a bob whose rate and
// depth follow the walker's speed and stance, and a kick when a weapon fires. The player camera
// reads `camPosAnim` (x sideways, y up, metres) and `camAngleAnim` (degrees) every frame.
#include "platform/engine/Engine.h"

namespace kit {

class PlayerWalker;

class CameraAnimDriver : public engine::Component {
    LS_COMPONENT(CameraAnimDriver)
public:
    engine::Vec3 camPosAnim;
    engine::Vec3 camAngleAnim;
    float bobRate = 9;  // radians per second at walking speed
    float bobHeight = 0.04f;
    float bobSide = 0.03f;
    float bobAngle = 0.6f;
    float kickAngle = 1.5f;
    engine::Ref<PlayerWalker> walker;

    // A weapon fired: a short kick of the view.
    void Kick(float scale = 1);

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<CameraAnimDriver>& d);

private:
    float phase_ = 0;
    float kick_ = 0;
};

}  // namespace kit
