#pragma once
// A short line on the HUD when someone dies: "Sentry down, left: Sentry x1, Intel x2" (what the
// quest's open objectives still need, kind by kind, from the mission hooks), "Sentry down, all
// targets done" when none are left. Names read as the player reads them ("Convoy Guard"). It sits on a Text, watches
// the scene's character healths and shows each death for `showTime` seconds; a new death replaces the line. The photo
// camera announces its catches here too.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/HealthCache.h"
#include "platform/kit/MissionHooks.h"

namespace kit {

class KillMessage : public engine::Component {
    LS_COMPONENT(KillMessage)
public:
    float showTime = 3;
    std::string lastMessage;
    float shownAt = -16;

    using Open = std::vector<MissionHooks::OpenObjective>;
    // The line for a death of `name` with `open` still to do ("Boss1" reads "Boss 1").
    static std::string Compose(const std::string& name, const Open& open);
    // The same for a photograph that caught someone: "Courier photographed, left: Informant x1".
    static std::string ComposePhoto(const std::string& name, const Open& open);
    // "left: Sentry x2, Intel x1", or "all targets done" with nothing open.
    static std::string WhatIsLeft(const Open& open);
    // Shows the photograph's line now (the photo quest's camera calls it after the report).
    void Photographed(const std::string& name);

    void Start() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<KillMessage>& d);

private:
    void Show(std::string line);
    static Open OpenNow();
    std::vector<engine::Ref<CharacterHealth>> seenDead_;
    HealthCache healths_;
};

}  // namespace kit
