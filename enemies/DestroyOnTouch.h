#pragma once
// A one-time touch trigger: an object tagged `touchTarget` entering it switches `enableObjects` on,
// `disableObjects` off, calls `triggerEvents` (bound by object, component and operation name) and
// removes the trigger.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enemies {

class DestroyOnTouch : public engine::Component {
    LS_COMPONENT(DestroyOnTouch)
public:
    std::string touchTarget;
    std::vector<engine::Ref<engine::GameObject>> enableObjects;
    std::vector<engine::Ref<engine::GameObject>> disableObjects;
    std::vector<engine::OpBinding> triggerEvents;

    void Execute();
    void OnTriggerEnter(physics::Collider& other) override;
    static void Describe(engine::Describer<DestroyOnTouch>& d);
};

}  // namespace enemies
