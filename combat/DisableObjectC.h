#pragma once
// Switches its own object off `delay` seconds of game time after it starts.
#include "platform/engine/Engine.h"

namespace combat {

class DisableObjectC : public engine::Component {
    LS_COMPONENT(DisableObjectC)
public:
    float delay = 1;

    void Start() override { StartRoutine(DisableAfterDelay(delay), "DisableAfterDelay"); }
    engine::Routine DisableAfterDelay(float seconds) {
        co_await engine::Wait(seconds);
        gameObject().SetActive(false);
    }
    static void Describe(engine::Describer<DisableObjectC>& d) { d.field("delay", &DisableObjectC::delay); }
};

}  // namespace combat
