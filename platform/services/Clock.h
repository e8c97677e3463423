#pragma once
// The local wall clock the rewards read. By default it is the system clock; tests pin it to a
// moment, and the console (`at <t> clock +<seconds>`) moves it, so a day's wait can be checked in a
// second. Moments are seconds since the epoch (UTC) in double precision; conversions to and from
// the local calendar use the system's time zone.
//
// Who calls what:
//   DailyRewardManage, TimeReward (frontend) -> Now, ToLocal, FromLocal
//   the runner's script (app)                -> Advance
//   tests                                    -> SetFixed, Advance, UseSystem
#include <optional>

namespace services {

// A local calendar moment to the second.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    // Now, in seconds since the epoch: the system clock (or the pinned moment) plus every advance.
    static double Now();
    // Moves the clock by `seconds` (negative moves it back). Refused (false, the clock unchanged)
    // when not finite or when it would leave the years 1900 to 9999.
    static bool Advance(double seconds);
    // Pins the clock to `epochSeconds`; it stands still there except for Advance.
    static void SetFixed(double epochSeconds);
    // Back to the running system clock with no offset.
    static void UseSystem();

    // The local calendar parts of a moment (held to the years 1900 to 9999).
    static LocalDateTime ToLocal(double epochSeconds);
    // The moment of local calendar parts, or nothing when they do not name a real local time
    // (month 13, 31 February, an hour skipped by a clock change, a year out of range).
    static std::optional<double> FromLocal(const LocalDateTime& t);
};

}  // namespace services
