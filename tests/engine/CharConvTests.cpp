// The browser build reads numbers with strtod under from_chars' rules: both must agree.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/engine/CharConv.h"

TEST(CharConv, StrtodFormAgreesWithFromChars) {
    const char* cases[] = {"0",   "1.5",   "-2.25",  "1e3",   "1E-3", ".5",   "5.",     "-.5", "+1",
                           " 1",  "1 ",    "abc",    "",      "-",    "0x10", "-0x1p3", "inf", "-infinity",
                           "nan", "1e999", "-1e999", "12abc", "1e",   "1e+",  "3.0f"};
    for (const char* c : cases) {
        std::string s = c;
        // Both start from the same value, which is compared only after a successful parse.
        double a = 42, b = 42;
        auto ra = std::from_chars(s.data(), s.data() + s.size(), a);
        auto rb = engine::FromCharsViaStrtod(s.data(), s.data() + s.size(), b);
        EXPECT_EQ(static_cast<int>(ra.ec), static_cast<int>(rb.ec)) << "'" << s << "'";
        // The end must agree even on errors: "12abc" stops after two characters, while "+1" is
        // refused at the start, since from_chars takes no plus sign.
        EXPECT_EQ(ra.ptr - s.data(), rb.ptr - s.data()) << "'" << s << "'";
        if (ra.ec != std::errc()) continue;
        // NaN is unequal to itself, so a plain comparison would fail for it.
        if (a == a) {
            EXPECT_EQ(a, b) << "'" << s << "'";
        } else {
            EXPECT_NE(b, b) << "'" << s << "' is not a number either way";
        }
    }
}
