#pragma once
// Shares the game through the platform's share mechanism (Android only; elsewhere it says so).
#include <string>

#include "platform/engine/Engine.h"

namespace frontend {

class sharetext : public engine::Component {
    LS_COMPONENT(sharetext)
public:
    std::string subject;
    std::string body = "PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK ";
    // The game's store page, a setting of the scene; appended to the default text when it wakes.
    std::string storeLink;

    void Awake() override;
    void shareText();

    static void Describe(engine::Describer<sharetext>& d);
};

}  // namespace frontend
