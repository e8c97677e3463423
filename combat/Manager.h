#pragma once
// On an enemy's root: where that enemy's head and neck hits are reported (the object carrying the
// AchievementUI).
#include "platform/engine/Engine.h"

namespace combat {

class Manager : public engine::Component {
    LS_COMPONENT(Manager)
public:
    engine::Ref<engine::GameObject> gameManager;
    static void Describe(engine::Describer<Manager>& d) { d.field("gameManager", &Manager::gameManager); }
};

}  // namespace combat
