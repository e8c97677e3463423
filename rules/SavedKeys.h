#pragma once
// Every saved key of the game, declared once with its type, missing value and range. The names
// and types are the players' save format: never rename one or change its type.
//
// Families: the weapons' ownership keys come from the weapon table (OwnedKey), the best ratings
// from the stars (rules/Stars.h); the kit declares its own settings, bindings and difficulty keys.
// Writers of coins and progress go through rules/Wallet.h and rules/Progress.h, not these keys.
#include <array>

#include "platform/engine/SavedKey.h"

namespace rules::keys {

// ---- mission and progress
extern const engine::SavedInt Quest;       // the quest to play next
extern const engine::SavedInt SavedQuest;  // the highest unlocked quest (rules/Progress.h writes it)
extern const engine::SavedInt Tutorial;    // 0: the tutorial has not been shown
extern const engine::SavedInt Level;       // 2 or 8 at a win opens the rate-us popup; nothing writes it

// ---- coins and score
extern const engine::SavedInt TotalScore;   // coins (rules/Wallet.h writes them)
extern const engine::SavedInt TotalScores;  // mission score, 100 per target report

// ---- weapons
extern const engine::SavedInt SelectedWeapon;  // index into the weapon table
// The ownership key of weapon `index` (non-zero: owned), or a key named "" outside the table.
engine::SavedInt OwnedKey(int index);

// ---- scene routing
extern const engine::SavedString Scene;  // the scene the loading screen loads

// ---- settings and consent
extern const engine::SavedInt Sound;  // 1 on, 0 off, anything else: each scene leaves its sources as set
extern const engine::SavedFloat MouseSensitivity;
extern const engine::SavedFloat VolumeLevel;
extern const engine::SavedInt Set;  // 1 once the two settings above have their first-run values
extern const engine::SavedInt PrivacyPolicy;

// ---- rewards
extern const engine::SavedInt Reward;  // 1: the next earned video pays coins; else it unlocks a quest
extern const engine::SavedInt Days;    // daily claims in the current cycle
// The daily reward's next-claim moment, written together: year, month, day, hour, minute, second.
extern const std::array<engine::SavedInt, 6> ClaimMoment;

}  // namespace rules::keys
