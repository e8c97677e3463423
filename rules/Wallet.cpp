/*
 * Changes the coin total in keys::TotalScore, stopping at the 32-bit limits instead of wrapping,
 * and reports the change to report_ when it is set.
 */
#include "rules/Wallet.h"

#include <limits>

#include "rules/SavedKeys.h"

namespace rules {

const char* CoinReasonName(CoinReason reason) {
    switch (reason) {
        case CoinReason::MissionWon:
            return "Mission Won";
        case CoinReason::RewardedVideo:
            return "Rewarded Video";
        case CoinReason::DailyReward:
            return "Daily Reward";
        case CoinReason::TimedReward:
            return "Timed Reward";
        case CoinReason::WeaponBought:
            return "Weapon Bought";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return "Unknown";
}

std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // b itself may be near the 64-bit ends; clamp it first so the sum cannot overflow.
    if (b > hi - lo) b = hi - lo;
    // Clamping to the full 32-bit span loses nothing, as a step that long reaches a limit from any
    // `a`.
    if (b < lo - hi) b = lo - hi;
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(s < lo ? lo : (s > hi ? hi : s));
}

std::int32_t Wallet::coins() const { return keys::TotalScore.Get(prefs_); }

std::int32_t Wallet::Change(std::int64_t amount, CoinReason reason) {
    const std::int32_t before = coins();
    const std::int32_t after = SaturatingAdd(before, amount);
    keys::TotalScore.Set(prefs_, after);
    if (report_) {
        // Reports what was really added: 1000 coins on top of 2147483000 stop at 2147483647 and
        // report +647. The subtraction is 64-bit because the two totals can lie further apart than
        // 32 bits hold.
        const std::int64_t d = std::int64_t{after} - before;
        report_(std::string("Coins ") + CoinReasonName(reason) + " " + (d >= 0 ? "+" : "") + std::to_string(d));
    }
    return after;
}

}  // namespace rules
