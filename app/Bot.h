#pragma once
// The demo bot (`--bot`): plays the game the way a player would, headless or in a window. It
// answers popups with their forward button (Ok, Next, Continue, Play...), and in a mission turns
// the player's look towards the nearest living enemy and fires when the sights are on it.
// Everything it does goes through the same controls and player input a person uses.
#include <string>

#include "platform/engine/Engine.h"

namespace app {

class DemoBot : public engine::Component {
    LS_COMPONENT(DemoBot)
public:
    float thinkInterval = 0.75f;   // seconds of unscaled time between popup decisions
    float turnSpeed = 240.0f;      // degrees per second the bot may turn the view
    float fireCone = 1.5f;         // degrees of aim error at which it fires
    void Update() override;

private:
    bool ClickForward();
    void Aim();
    double nextThink_ = 1.0;
    double nextShot_ = 0;
    double stuckSince_ = -1;
    std::string lastTarget_;
};

}  // namespace app
