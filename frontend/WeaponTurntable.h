#pragma once
// Turns the weapon on show slowly about the vertical axis, as a shop window does.
#include "platform/engine/Engine.h"

namespace frontend {

class WeaponTurntable : public engine::Component {
    LS_COMPONENT(WeaponTurntable)
public:
    float degreesPerSecond = 30.0f;
    void Update() override;

    static void Describe(engine::Describer<WeaponTurntable>& d) {
        d.field("degreesPerSecond", &WeaponTurntable::degreesPerSecond);
    }
};

}  // namespace frontend
