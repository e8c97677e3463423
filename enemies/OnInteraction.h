#pragma once
// A touch trigger: an object tagged `touchTarget` entering it switches `enableObjects` on,
// `disableObjects` off and calls `triggerEvents` (bound by object, component and operation name);
// with `destroyOnTouch` the trigger then removes itself.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enemies {

class OnInteraction : public engine::Component {
    LS_COMPONENT(OnInteraction)
public:
    std::string touchTarget;
    bool destroyOnTouch = false;
    std::vector<engine::Ref<engine::GameObject>> enableObjects;
    std::vector<engine::Ref<engine::GameObject>> disableObjects;
    std::vector<engine::OpBinding> triggerEvents;

    void Execute();
    void OnTriggerEnter(physics::Collider& other) override;
    static void Describe(engine::Describer<OnInteraction>& d);
};

}  // namespace enemies
