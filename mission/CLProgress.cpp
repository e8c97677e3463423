/*
 * Stores quest progress in the preferences, as a value under the caller's key and as the highest
 * quest reached.
 */
#include "mission/CLProgress.h"

namespace mission {

void CLProgress::updateLevel(std::string key, int currentLevel) {
    // The last quest has no successor.
    if (currentLevel > 8) return;
    // Written unconditionally: winning quest 3 stores 4, which lifts "SavedQuest" from 2 but
    // leaves a 6 alone.
    prefs().SetInt(key, currentLevel + 1);
    const int next = prefs().GetInt(key);
    if (prefs().GetInt("SavedQuest") < next) {
        prefs().SetInt("SavedQuest", next);
        engine::Log("Proceed to level : " + std::to_string(currentLevel + 1));
    }
}

void CLProgress::ResetData() { prefs().SetInt("SavedQuest", 0); }

void CLProgress::Describe(engine::Describer<CLProgress>& d) {
    d.op("updateLevel", &CLProgress::updateLevel);
    d.op("ResetData", &CLProgress::ResetData);
}

}  // namespace mission
