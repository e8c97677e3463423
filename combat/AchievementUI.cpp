/*
 * Turns the name of a hit body part into a text key and hands it to a timed routine that shows the
 * text and hides it again; a missing or unlisted part is only logged.
 */
#include "combat/AchievementUI.h"

namespace combat {

void AchievementUI::shotAtBodyPart(std::optional<std::string> part) {
    if (!part) {
        engine::Log("No Body Part found");
        return;
    }
    std::string msg;
    if (*part == "head") {
        if (headShotBanner) return;
        msg = "hud.shot_head";
    } else if (*part == "neck")
        msg = "hud.shot_neck";
    else if (*part == "leg")
        msg = "hud.shot_leg";
    else {
        engine::Log("No Body Part found");
        return;
    }
    StartRoutine(message(msg), "message");
}

engine::Routine AchievementUI::message(std::string msg) {
    bodyShotText->SetKey(msg);  // "HeadShot", "NeckShot", "LegShot" in English
    // The key is set at once, but the text is on only from Wait(1) until a further Wait(2) has
    // passed.
    co_await engine::Wait(1);
    bodyShotText->gameObject().SetActive(true);
    co_await engine::Wait(2);
    bodyShotText->gameObject().SetActive(false);
}

void AchievementUI::Describe(engine::Describer<AchievementUI>& d) {
    d.field("bodyShotText", &AchievementUI::bodyShotText);
    d.field("headShotBanner", &AchievementUI::headShotBanner);
    d.op("shotAtBodyPart", &AchievementUI::shotAtBodyPartName);
}

}  // namespace combat
