#include "mission/MissionTypes.h"

#include <cctype>
#include <limits>

#include "platform/engine/Component.h"
#include "platform/engine/SavedState.h"

namespace mission {

std::string FormatTimer(float seconds) {
    // Truncate toward zero; clamp first so a huge or odd value cannot overflow the integer.
    long long s = 0;
    if (seconds == seconds) {  // NaN reads as zero
        double c = seconds;
        if (c > 1e15) c = 1e15;
        if (c < -1e15) c = -1e15;
        s = static_cast<long long>(c);
    }
    // For 3725, the remainder after whole hours is 125, which gives 2 minutes, and 3725 % 60 gives
    // 5 seconds.
    long long minutes = (s % 3600) / 60;
    long long secs = s % 60;
    // Pads the digits before adding the sign, so -5 becomes "-05"; the sign would otherwise count
    // towards the two characters.
    auto two = [](long long v) {
        std::string t = std::to_string(v < 0 ? -v : v);
        if (t.size() < 2) t = "0" + t;
        return (v < 0 ? "-" : "") + t;
    };
    return two(minutes) + ":" + two(secs);
}

std::string StripWhitespace(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // The unsigned type matters: std::isspace is undefined for negative values other than EOF,
    // which a plain char can hold for non-ASCII bytes.
    for (unsigned char c : s)
        if (!std::isspace(c)) out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace mission
