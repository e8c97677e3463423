/*
 * Defines the saved keys, giving a missing value and a range to those that need one. The quest and
 * weapon limits come from their tables, so they follow when a table grows.
 */
#include "rules/SavedKeys.h"

#include <limits>

#include "rules/Quests.h"
#include "rules/Weapons.h"

namespace rules::keys {

namespace {
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
}  // namespace

const engine::SavedInt Quest{"Quest", 0, 0, kLastQuest};
const engine::SavedInt SavedQuest{"SavedQuest", 0, 0, kLastQuest};
const engine::SavedInt Tutorial{"Tutorial"};
const engine::SavedInt Level{"Level"};

// The range is the whole 32-bit span, so negative totals are kept and the limits match those of
// SaturatingAdd in the wallet.
const engine::SavedInt TotalScore{"TotalScore", 0, kIntMin, kIntMax};
const engine::SavedInt TotalScores{"TotalScores", 0, kIntMin, kIntMax};

// The upper bound is the last index of the table, hence the count less one.
const engine::SavedInt SelectedWeapon{"SelectedWeapon", 0, 0, WeaponCount() - 1};

// WeaponFor gives null outside the table; the empty name stands in so that null is never
// dereferenced.
engine::SavedInt OwnedKey(int index) {
    const WeaponRules* w = WeaponFor(index);
    return engine::SavedInt{w ? w->key : std::string()};
}

const engine::SavedString Scene{"Scene"};

const engine::SavedInt Sound{"Sound"};
const engine::SavedFloat MouseSensitivity{"MouseSensitivity"};
const engine::SavedFloat VolumeLevel{"VolumeLevel"};
const engine::SavedInt Set{"Set"};
const engine::SavedInt PrivacyPolicy{"PrivacyPolicy"};

const engine::SavedInt Reward{"Reward"};
// 7 stands for a moment: the claim that reaches it deletes the key.
const engine::SavedInt Days{"Days", 0, 0, 7};
// Position carries the meaning here, from year at index 0 to second at index 5, so keep the order.
const std::array<engine::SavedInt, 6> ClaimMoment{engine::SavedInt{"year"},   engine::SavedInt{"month"},
                                                  engine::SavedInt{"day"},    engine::SavedInt{"hour"},
                                                  engine::SavedInt{"minute"}, engine::SavedInt{"second"}};

}  // namespace rules::keys
