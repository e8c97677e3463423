#pragma once
// The shop's turning weapon: builds the code-drawn model of one weapon (or turns whatever is
// placed under it) and turns it slowly about the vertical axis, as a shop window does.
#include "platform/engine/Engine.h"

namespace frontend {

class WeaponTurntable : public engine::Component {
    LS_COMPONENT(WeaponTurntable)
public:
    float degreesPerSecond = 30.0f;
    // Which weapon model to build under this object (0 "M1911" .. 4 "Dragunov"); -1 builds none.
    int modelIndex = -1;
    // Size of the built model on the turntable (models are built in metres).
    float modelScale = 1.0f;

    void Awake() override;
    void Update() override;

    static void Describe(engine::Describer<WeaponTurntable>& d) {
        d.field("degreesPerSecond", &WeaponTurntable::degreesPerSecond);
        d.field("modelIndex", &WeaponTurntable::modelIndex);
        d.field("modelScale", &WeaponTurntable::modelScale);
    }

private:
    bool built_ = false;
};

}  // namespace frontend
