#pragma once
// The shop's turning weapon: builds the code-drawn model of one weapon (or turns whatever is
// placed under it) and turns it slowly about the vertical axis, as a shop window does. A built
// model is centred on the axis and, with a preview box set, made small enough that no turn of it
// leaves the box as the main camera sees it.
#include "platform/engine/Engine.h"

namespace frontend {

class WeaponTurntable : public engine::Component {
    LS_COMPONENT(WeaponTurntable)
public:
    float degreesPerSecond = 30.0f;
    // Which weapon model to build under this object (0 "M1911" .. 4 "Dragunov"); -1 builds none.
    int modelIndex = -1;
    // Size of the built model on the turntable (models are built in metres): the most it is drawn
    // at; the preview box may make it smaller.
    float modelScale = 1.0f;
    // The preview box, in metres across and high at the turntable's place facing the camera; 0
    // leaves the model at modelScale.
    float fitWidth = 0, fitHeight = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::Describer<WeaponTurntable>& d) {
        d.field("degreesPerSecond", &WeaponTurntable::degreesPerSecond);
        d.field("modelIndex", &WeaponTurntable::modelIndex);
        d.field("modelScale", &WeaponTurntable::modelScale);
        d.field("fitWidth", &WeaponTurntable::fitWidth);
        d.field("fitHeight", &WeaponTurntable::fitHeight);
    }

private:
    void Fit();
    bool built_ = false;
    engine::Ref<engine::GameObject> model_;
};

}  // namespace frontend
