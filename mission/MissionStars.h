#pragma once
// Gathers the mission's rating record while it runs (the clock at START, the people who
// died and which of them died of a head hit, alerts from the player's SniperAim) and, on a
// win, rates it, keeps the quest's best and writes the stars and the breakdown into the success
// popup's child text "Rating" (made when the popup has none). Sits on "GameManager" beside the
// mission controller, which adds it when the scene has not.
#include <string>
#include <vector>

#include "mission/MissionRating.h"
#include "platform/engine/Engine.h"
#include "platform/kit/HealthCache.h"

namespace mission {

class MissionStars : public engine::Component {
    LS_COMPONENT(MissionStars)
public:
    float timeLimit = 0;  // what the mission clock showed at START (until then, the most it has shown)
    int kills = 0;
    int headshots = 0;
    int stars = -1;     // the last win's stars; -1 before one
    std::string shown;  // the text written into the popup

    // A death, and whether the blow was to the head.
    void OnKill(bool headshot = false) {
        ++kills;
        if (headshot) ++headshots;
    }
    // The mission controller's report of a hit on a head (several may land before one kills).
    void OnHeadshot();
    // The record as it stands with `timeLeft` on the clock.
    MissionRecord Record(float timeLeft) const;
    // Rates the won mission, keeps the best for `quest` and shows it on `popup`.
    MissionRating Finish(int quest, float timeLeft, engine::GameObject* popup);
    // "Rating: ★★☆ (2 of 3)": filled stars earned, hollow ones not.
    static std::string StarsLine(int stars);

    void Update() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<MissionStars>& d);

private:
    bool clockAtStartTaken_ = false;
    // The dead already counted, held weakly: a health made later at a freed one's address is
    // someone else (an address set would take his death for one already counted).
    std::vector<engine::Ref<kit::CharacterHealth>> dead_;
    kit::HealthCache healths_;
    float lastHeadHit_ = -16;  // game time of the last head hit
};

}  // namespace mission
