#pragma once
// Lags the weapon root behind the view: look movement swings it sideways and up, and it settles
// back at `returnSpeed`. `localSide` and `localRaise` are the current offsets (the third-person
// camera resets them).
#include "platform/engine/Engine.h"

namespace kit {

class PlayerInput;

class GunSway : public engine::Component {
    LS_COMPONENT(GunSway)
public:
    float swayAmount = 0.002f;  // metres per look pixel
    float maxSway = 0.05f;
    float returnSpeed = 6;
    float localSide = 0;
    float localRaise = 0;
    engine::Vec3 restPosition;       // local position at rest, taken at start
    engine::Ref<PlayerInput> input;  // found in the scene when unset

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<GunSway>& d);
};

}  // namespace kit
