#pragma once
// Up to three stars for a won quest, one for each of:
//   time      at least half of the mission's time still on the clock;
//   headshots at least half of the kills were head or neck shots (a quest without
//             kills earns it as it stands);
//   unseen    no enemy raised the alarm at the player.
// The best rating of each quest is kept (rules/Stars.h) and shown on level selection.
#include <string>
#include <vector>

#include "platform/engine/SavedState.h"

namespace mission {

// What the rating needs to know of one mission, gathered while it runs.
struct MissionRecord {
    float timeLimit = 0;  // seconds the mission started with
    float timeLeft = 0;   // seconds left when it was won
    int kills = 0;
    int headshots = 0;
    int alerts = 0;  // times an enemy was alerted to the player
};

struct MissionRating {
    bool timeStar = false;
    bool headshotStar = false;
    bool unseenStar = false;

    int stars() const { return int(timeStar) + int(headshotStar) + int(unseenStar); }
    // "Time: 120 s left ★" style lines for the success popup, in star order.
    std::vector<std::string> Breakdown(const MissionRecord& r) const;

    static MissionRating Rate(const MissionRecord& r);
    // Rates `r` and keeps the stars as the quest's best when they beat it. Returns the rating.
    static MissionRating RateAndRecord(engine::SavedState& prefs, int quest, const MissionRecord& r);
};

}  // namespace mission
