#pragma once
// Easy, Normal and Hard. One table of what each level changes, read by:
//   the NPC attack          enemy shot cone (accuracy)           inaccuracyScale
//   the enemy brain         seconds of aiming before a shot      reactionScale
//   the player controller   damage the player takes              damageTakenScale
//   the player's sniper shot  bullet drop and wind drift          bulletDrop, wind
//   the HUD                 the hold-over mark in the scope      holdOverMark
// Normal changes nothing of the enemies or the damage. The level is saved under "Difficulty".
#include <string>

#include "platform/engine/SavedState.h"

namespace kit {

enum class DifficultyLevel { Easy = 0, Normal = 1, Hard = 2 };

struct DifficultyRules {
    float inaccuracyScale = 1;   // enemy cone half-angle × this
    float reactionScale = 1;     // enemy aiming time × this
    float damageTakenScale = 1;  // damage to the player × this
    bool bulletDrop = true;
    bool wind = true;
    bool holdOverMark = true;
};

DifficultyRules RulesFor(DifficultyLevel level);
// "Easy", "Normal", "Hard".
const char* DifficultyName(DifficultyLevel level);
// The level as the player reads it, in their language.
std::string DifficultyShownName(DifficultyLevel level);
// The saved level; missing means Normal; a value out of range is logged and read as Normal.
DifficultyLevel LoadDifficulty(const engine::SavedState& prefs);
void SaveDifficulty(engine::SavedState& prefs, DifficultyLevel level);
// The rules of the saved level (what the game reads each time it needs them).
DifficultyRules CurrentDifficulty(const engine::SavedState& prefs);

}  // namespace kit
