/*
 * Turns the record of a won mission into three independent flags, a saved best and popup lines;
 * Breakdown must get the record that was rated, since it prints that record's numbers beside the
 * stored flags.
 */
#include "mission/MissionRating.h"

#include <cmath>

#include "platform/ui/TextTable.h"
#include "rules/Stars.h"

namespace mission {

MissionRating MissionRating::Rate(const MissionRecord& r) {
    MissionRating m;
    // A limit of zero or less never earns the star. With a 120 s limit, 60 s left earns it and 59
    // s does not.
    m.timeStar = r.timeLimit > 0 && r.timeLeft >= r.timeLimit * 0.5f;
    // A quest with nothing to shoot (a photograph, a pick-up) cannot be rated on aim.
    m.headshotStar = r.kills == 0 || (r.headshots > 0 && r.headshots * 2 >= r.kills);
    m.unseenStar = r.alerts == 0;
    return m;
}

std::vector<std::string> MissionRating::Breakdown(const MissionRecord& r) const {
    auto mark = [](bool got) {
        std::string m = " ";
        m += rules::StarsText(got ? 1 : 0, 1);
        return m;
    };
    // Rounds up, so 0.2 s left reads as 1, and a clock below zero reads as 0.
    int left = static_cast<int>(std::ceil(std::max(0.0f, r.timeLeft)));
    return {
        ui::Tr("rating.time", {{"seconds", std::to_string(left)}}) + mark(timeStar),
        ui::Tr("rating.headshots", {{"headshots", std::to_string(r.headshots)}, {"kills", std::to_string(r.kills)}}) +
            mark(headshotStar),
        ui::Tr(unseenStar ? "rating.unseen" : "rating.seen") + mark(unseenStar),
    };
}

MissionRating MissionRating::RateAndRecord(engine::SavedState& prefs, int quest, const MissionRecord& r) {
    MissionRating m = Rate(r);
    rules::RecordStars(prefs, quest, m.stars());
    return m;
}

}  // namespace mission
