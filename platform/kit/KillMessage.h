#pragma once
// A short line on the HUD when someone dies: "Sentry down, 1 left" (how many reports the quest's
// open objectives still need, from the mission hooks), "Sentry down, all targets done" when none
// are left. It sits on a Text, watches the scene's character healths and shows each death for
// `showTime` seconds; a new death replaces the line. The photo camera announces its catches here too.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/HealthCache.h"

namespace kit {

class KillMessage : public engine::Component {
    LS_COMPONENT(KillMessage)
public:
    float showTime = 3;
    std::string lastMessage;
    float shownAt = -16;

    // The line for a death of `name` with `left` reports still needed (whitespace in names is kept:
    // the player reads "Boss 1").
    static std::string Compose(const std::string& name, int left);
    // The same for a photograph that caught someone: "Courier photographed, 1 left".
    static std::string ComposePhoto(const std::string& name, int left);
    // Shows the photograph's line now (the photo quest's camera calls it after the report).
    void Photographed(const std::string& name);

    void Start() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<KillMessage>& d);

private:
    void Show(std::string line);
    static int ReportsLeft();
    std::vector<engine::Ref<CharacterHealth>> seenDead_;
    HealthCache healths_;
};

}  // namespace kit
