/*
 * Keeps one star rating per quest in the saved state and draws a rating as a row of stars.
 */
#include "platform/kit/QuestStars.h"

#include <algorithm>

namespace kit {

std::string QuestStarsKey(int quest) { return "QuestStars" + std::to_string(quest); }

int BestQuestStars(const engine::SavedState& prefs, int quest) {
    return std::clamp(prefs.GetInt(QuestStarsKey(quest), 0), 0, 3);
}

bool RecordQuestStars(engine::SavedState& prefs, int quest, int stars) {
    stars = std::clamp(stars, 0, 3);
    // Without a key the best reads 0, so the HasKey test is what lets a first rating of 0 be
    // stored.
    if (stars <= BestQuestStars(prefs, quest) && prefs.HasKey(QuestStarsKey(quest))) return false;
    prefs.SetInt(QuestStarsKey(quest), stars);
    return true;
}

std::string StarsText(int filled, int of) {
    std::string s;
    for (int i = 0; i < of; ++i) s += i < filled ? "\u2605" : "\u2606";
    return s;
}

}  // namespace kit
