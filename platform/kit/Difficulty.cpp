/*
 * Turns the saved level into the numbers the game plays by: LoadDifficulty reads and checks it,
 * RulesFor maps it to a rule set, and CurrentDifficulty joins the two on each call, so a newly
 * saved level counts from the next read.
 */
#include "platform/kit/Difficulty.h"

#include "platform/engine/Log.h"
#include "platform/kit/KitKeys.h"
#include "platform/ui/TextTable.h"

namespace kit {

DifficultyRules RulesFor(DifficultyLevel level) {
    // Starts from the defaults, which are Normal's rules; the other cases set only what differs.
    // An aiming time of 1 s becomes 1.6 s on Easy and 0.6 s on Hard.
    DifficultyRules r;
    switch (level) {
        case DifficultyLevel::Easy:
            r.inaccuracyScale = 2.0f;
            r.reactionScale = 1.6f;
            r.damageTakenScale = 0.5f;
            r.bulletDrop = false;
            r.wind = false;
            r.holdOverMark = false;  // nothing to hold over for
            break;
        case DifficultyLevel::Normal:
            break;
        case DifficultyLevel::Hard:
            r.inaccuracyScale = 0.5f;
            r.reactionScale = 0.6f;
            r.damageTakenScale = 1.5f;
            // Drop and wind stay on from the defaults; only the aid against them is taken away.
            r.holdOverMark = false;
            break;
    }
    return r;
}

const char* DifficultyName(DifficultyLevel level) {
    switch (level) {
        case DifficultyLevel::Easy:
            return "Easy";
        case DifficultyLevel::Hard:
            return "Hard";
        case DifficultyLevel::Normal:
            break;
    }
    return "Normal";
}

std::string DifficultyShownName(DifficultyLevel level) {
    switch (level) {
        case DifficultyLevel::Easy:
            return ui::Tr("difficulty.easy");
        case DifficultyLevel::Hard:
            return ui::Tr("difficulty.hard");
        case DifficultyLevel::Normal:
            break;
    }
    return ui::Tr("difficulty.normal");
}

DifficultyLevel LoadDifficulty(const engine::SavedState& prefs) {
    if (!keys::Difficulty.Has(prefs)) return DifficultyLevel::Normal;
    int v = keys::Difficulty.Get(prefs);
    // Checked before the cast below, so a number out of range is never turned into a level.
    if (!keys::Difficulty.InRange(v)) {
        engine::LogWarning("Difficulty: saved value " + std::to_string(v) + " is out of range; playing Normal");
        return DifficultyLevel::Normal;
    }
    return static_cast<DifficultyLevel>(v);
}

void SaveDifficulty(engine::SavedState& prefs, DifficultyLevel level) {
    keys::Difficulty.Set(prefs, static_cast<int>(level));
}

DifficultyRules CurrentDifficulty(const engine::SavedState& prefs) { return RulesFor(LoadDifficulty(prefs)); }

}  // namespace kit
