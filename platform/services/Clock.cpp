#include "platform/services/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace services {

namespace {
struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    double fixedAt = 0;
    double offset = 0;
};
ClockState& State() {
    static ClockState s;
    return s;
}
// 1 January 1900 and 31 December 9999, UTC: the years a saved date may name.
constexpr double kEarliest = -2208988800.0;
constexpr double kLatest = 253402300799.0;
double SystemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

double Clock::Now() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // Pinned at 1000 and advanced by 60, this gives 1060.
    return (s.fixed ? s.fixedAt : SystemNow()) + s.offset;
}

bool Clock::Advance(double seconds) {
    if (!std::isfinite(seconds)) return false;
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // A moment the calendar cannot hold would be saved as a nonsense date, and far enough out a
    // day's wait no longer changes it ("now + a day == now"): such moves are refused.
    double after = (s.fixed ? s.fixedAt : SystemNow()) + s.offset + seconds;
    if (!(after >= kEarliest && after <= kLatest)) return false;
    s.offset += seconds;
    return true;
}

void Clock::SetFixed(double epochSeconds) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.fixedAt = epochSeconds;
    s.offset = 0;
}

void Clock::UseSystem() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
    s.offset = 0;
}

LocalDateTime Clock::ToLocal(double epochSeconds) {
    // Kept inside the calendar's years: a time_t cast from a double out of its range is undefined.
    if (!(epochSeconds >= kEarliest)) epochSeconds = kEarliest;
    if (epochSeconds > kLatest) epochSeconds = kLatest;
    std::time_t t = static_cast<std::time_t>(std::floor(epochSeconds));
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<double> Clock::FromLocal(const LocalDateTime& d) {
    // Years far outside the calendar the game can live in would overflow the library's fields.
    // The other parts are checked before any arithmetic: a tampered save may hold any integer.
    if (d.year < 1900 || d.year > 9999) return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour < 0 || d.hour > 23 || d.minute < 0 ||
        d.minute > 59 || d.second < 0 || d.second > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime quietly rolls 31 February into March; a moment is valid only if it reads back the same.
    LocalDateTime back = ToLocal(static_cast<double>(t));
    if (back.year != d.year || back.month != d.month || back.day != d.day || back.hour != d.hour ||
        back.minute != d.minute || back.second != d.second)
        return std::nullopt;
    return static_cast<double>(t);
}

}  // namespace services
