#pragma once
// One flythrough shot: the actor the camera looks at and the point it starts from.
#include "platform/engine/GameObject.h"

namespace mission {

struct Scenes {
    engine::Ref<engine::GameObject> actor;
    engine::Ref<engine::GameObject> initialPoint;

    static void Describe(engine::Describer<Scenes>& d) {
        d.field("actor", &Scenes::actor);
        d.field("initialPoint", &Scenes::initialPoint);
    }
};

}  // namespace mission
