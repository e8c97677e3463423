#pragma once
// What the touch triggers (`OnInteraction`, `DestroyOnTouch`) do when their target touches them:
// switch objects on and off, then call the bound operations. One broken binding is logged with the
// trigger's name and the rest still run.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enemies {

void RunTouchEffects(const engine::Component& trigger, const char* kind,
                     const std::vector<engine::Ref<engine::GameObject>>& enableObjects,
                     const std::vector<engine::Ref<engine::GameObject>>& disableObjects,
                     const std::vector<engine::OpBinding>& triggerEvents);

}  // namespace enemies
