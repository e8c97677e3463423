#pragma once
// Holds the chosen player model number: the saved "SelectedWeapon" (0 when never saved).
#include <vector>

#include "platform/engine/Engine.h"

namespace enemies {

class PlayerActive : public engine::Component {
    LS_COMPONENT(PlayerActive)
public:
    std::vector<engine::Ref<engine::GameObject>> players;
    int selectedplayer = 0;

    void Start() override;
    static void Describe(engine::Describer<PlayerActive>& d);
};

}  // namespace enemies
