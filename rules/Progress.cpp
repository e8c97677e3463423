/*
 * Raises the highest unlocked quest in keys::SavedQuest, or resets it to 0. AdvanceAfter also
 * stores the next quest under the caller's key, then leaves the raise to UnlockAfter.
 */
#include "rules/Progress.h"

#include "platform/engine/Log.h"
#include "rules/Quests.h"
#include "rules/SavedKeys.h"

namespace rules {

bool AdvanceAfter(engine::SavedState& prefs, const std::string& key, int played) {
    if (played >= kLastQuest) return false;
    // The key is the caller's (a scene may name another than "Quest"); it holds a quest number.
    const engine::SavedInt next{key, 0, 0, kLastQuest};
    next.Set(prefs, played + 1);
    // Goes by the number read back from the key: after quest 3 the key holds 4, and 3 is passed
    // on.
    return UnlockAfter(prefs, next.Get(prefs) - 1);
}

bool UnlockAfter(engine::SavedState& prefs, int played) {
    if (played < 0 || played >= kLastQuest) return false;
    const int n = played + 1;
    // Replaying an early quest must not lower progress: quest 2 with 5 saved changes nothing.
    if (keys::SavedQuest.Get(prefs) >= n) return false;
    keys::SavedQuest.Set(prefs, n);
    engine::Log("Proceed to level : " + std::to_string(n));
    return true;
}

bool UnlockNext(engine::SavedState& prefs) {
    const int quest = keys::SavedQuest.Get(prefs);
    if (quest >= kLastQuest) return false;
    keys::SavedQuest.Set(prefs, quest + 1);
    return true;
}

void ResetProgress(engine::SavedState& prefs) { keys::SavedQuest.Set(prefs, 0); }

}  // namespace rules
