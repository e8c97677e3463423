#pragma once
// The best mission rating (0 to 3 stars) kept per quest, under "QuestStars<quest>".
// Written by: the mission controller's rating when a quest is won. Read by: level selection
// (the stars on each level's button). A tampered value reads as the nearest of 0..3.
#include <string>

#include "platform/engine/SavedKey.h"

namespace rules {

inline constexpr int kMaxStars = 3;

engine::SavedInt StarsKey(int quest);
int BestStars(const engine::SavedState& prefs, int quest);
// Keeps `stars` when it beats the best so far; returns whether it did.
bool RecordStars(engine::SavedState& prefs, int quest, int stars);
// "★★☆": `filled` filled stars out of `of`, the rest hollow (the popup's and the buttons' stars).
std::string StarsText(int filled, int of = kMaxStars);

}  // namespace rules
