#pragma once
// The photo camera of quest 0: a photograph whose centre falls on a character reports that
// character to the mission controller, like a kill.
#include "mission/MissionUi.h"
#include "platform/engine/Engine.h"

namespace mission {

class CameraSnap : public engine::Component {
    LS_COMPONENT(CameraSnap)
public:
    ClipRef snapSound;
    // Earliest game-clock moment of the next photograph.
    float next = 0;

    void TakeSnap();
    void Update() override;

    static constexpr float kRange = 500;

    static void Describe(engine::Describer<CameraSnap>& d) {
        d.field("snapSound", &CameraSnap::snapSound);
        d.field("next", &CameraSnap::next);
        d.op("TakeSnap", &CameraSnap::TakeSnap);
    }
};

}  // namespace mission
