#pragma once
// Plays, on the animator of `model`, the state named like the `animation` clip (scene events call
// Animate).
#include <string>

#include "platform/engine/Engine.h"

namespace enemies {

class AnimateObject : public engine::Component {
    LS_COMPONENT(AnimateObject)
public:
    engine::Ref<engine::Transform> model;
    std::string animation;

    void Animate();
    static void Describe(engine::Describer<AnimateObject>& d);
};

}  // namespace enemies
