#pragma once
// Keeps a drawn-only object alive about its place in the level: a boat rocking on the swell, a gull
// wheeling round its pivot, a flag stirring. In game time (a paused game holds it still), each from
// a phase of its own place, so a row of boats does not rock in step.
#include "platform/engine/Engine.h"

namespace render {

class Sway : public engine::Component {
    LS_COMPONENT(Sway)
public:
    float roll = 0;    // degrees each way about z
    float pitch = 0;   // degrees each way about x
    float heave = 0;   // metres up and down
    float period = 4;  // seconds of one roll
    float spin = 0;    // degrees a second about y (a pivot turning what hangs off it)

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<Sway>& d);

private:
    bool haveBase_ = false;
    engine::Vec3 basePosition_;
    engine::Quat baseRotation_;
    float phase_ = 0;
};

}  // namespace render
