#pragma once
// The wallet: the one writer of the player's coins ("TotalScore"). Every change names its reason,
// saturates at the ends of a 32-bit integer instead of wrapping, and is reported to the analytics
// as "Coins <reason> <signed change>" (for example "Coins Mission Won +500"); a change that
// saturation makes zero is reported with +0.
//
// The report goes through the function the caller gives (the game passes its analytics sink):
// this library depends on the engine alone.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/SavedState.h"

namespace rules {

enum class CoinReason {
    MissionWon,     // a won mission's reward
    RewardedVideo,  // an earned rewarded video on the weapon screen's offer
    DailyReward,    // a claim of the daily reward
    TimedReward,    // a claim of the timed reward
    WeaponBought,   // a weapon paid for on the weapon screen (a negative change)
};

const char* CoinReasonName(CoinReason reason);

// `a` + `b` held inside the 32-bit range.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);

class Wallet {
public:
    using Report = std::function<void(const std::string& event)>;
    Wallet(engine::SavedState& prefs, Report report) : prefs_(prefs), report_(std::move(report)) {}

    std::int32_t coins() const;
    // Adds `amount` (negative: takes it) and returns the coins after.
    std::int32_t Change(std::int64_t amount, CoinReason reason);

private:
    engine::SavedState& prefs_;
    Report report_;
};

}  // namespace rules
