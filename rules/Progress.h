#pragma once
// The progress rule, the one writer of "SavedQuest" (the highest unlocked quest, never lowered
// except by a reset).
//
//   UnlockAfter    the mission controller as a quest is won (kept whatever is pressed next)
//   AdvanceAfter   the mission controller after a won or skipped quest (through CLProgress)
//   UnlockNext     the ad layer's earned rewarded video when it pays no coins
//   Reset          the reset control (CLProgress::ResetData)
#include <string>

#include "platform/engine/SavedState.h"

namespace rules {

// After quest `played`: writes played + 1 under `key` and raises "SavedQuest" to it when lower,
// logging "Proceed to level : <n>". The last quest has no successor: nothing changes. Returns
// whether "SavedQuest" rose.
bool AdvanceAfter(engine::SavedState& prefs, const std::string& key, int played);
// Raises "SavedQuest" to played + 1 when lower (the last quest has no successor), logging
// "Proceed to level : <n>". Returns whether it rose.
bool UnlockAfter(engine::SavedState& prefs, int played);
// Unlocks one more quest, up to the last. Returns whether "SavedQuest" rose.
bool UnlockNext(engine::SavedState& prefs);
void ResetProgress(engine::SavedState& prefs);

}  // namespace rules
