#pragma once
// The short on-screen message naming the body part a player's shot hit ("HeadShot", "NeckShot",
// "LegShot"). Told by LocationDamage; each report runs its own message routine.
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace combat {

class AchievementUI : public engine::Component {
    LS_COMPONENT(AchievementUI)
public:
    engine::Ref<ui::Text> bodyShotText;
    // The mission shows its own headshot banner: then a head hit is told there alone, and this
    // text names the other parts, so one hit never shows two messages.
    bool headShotBanner = false;

    // `part` missing (nullopt) or not in the table: "No Body Part found".
    void shotAtBodyPart(std::optional<std::string> part);
    void shotAtBodyPartName(std::string part) { shotAtBodyPart(std::move(part)); }
    engine::Routine message(std::string msg);

    static void Describe(engine::Describer<AchievementUI>& d);
};

}  // namespace combat
