/*
 * Keeps each quest's best star rating under its own key and draws ratings as text.
 */
#include "rules/Stars.h"

#include <algorithm>

namespace rules {

engine::SavedInt StarsKey(int quest) { return engine::SavedInt{"QuestStars" + std::to_string(quest), 0, 0, kMaxStars}; }

int BestStars(const engine::SavedState& prefs, int quest) { return StarsKey(quest).Clamped(prefs); }

bool RecordStars(engine::SavedState& prefs, int quest, int stars) {
    const engine::SavedInt key = StarsKey(quest);
    stars = std::clamp(stars, 0, kMaxStars);
    // The Has test lets a first rating of 0 be stored, although it doesn't beat the 0 read for a
    // missing key.
    if (stars <= BestStars(prefs, quest) && key.Has(prefs)) return false;
    key.Set(prefs, stars);
    return true;
}

std::string StarsText(int filled, int of) {
    std::string s;
    // A `filled` above `of` gives only filled stars, and one below 1 only hollow ones.
    for (int i = 0; i < of; ++i) s += i < filled ? "\u2605" : "\u2606";
    return s;
}

}  // namespace rules
