/*
 * Binds the two progress rules to the engine's saved preferences; the component keeps no state of
 * its own between calls.
 */
#include "mission/CLProgress.h"

#include "rules/Progress.h"

namespace mission {

void CLProgress::updateLevel(const std::string& key, int currentLevel) {
    rules::AdvanceAfter(prefs(), key, currentLevel);
}

void CLProgress::ResetData() { rules::ResetProgress(prefs()); }

void CLProgress::Describe(engine::Describer<CLProgress>& d) {
    d.op("updateLevel", &CLProgress::updateLevel);
    d.op("ResetData", &CLProgress::ResetData);
}

}  // namespace mission
