#pragma once
// Reading a decimal number without locale or allocation: std::from_chars for doubles. The browser
// build's C++ library has it only for integers, so there the same rules go through strtod: no
// leading blank or '+', no hexadecimal, and on a value out of range the result says so and `v`
// keeps what it held.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

// The strtod form, used where the library lacks the double overload (kept everywhere, so the two can
// be compared by the tests on a library that has both).
inline std::from_chars_result FromCharsViaStrtod(const char* first, const char* last, double& v) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // "0x..." reads as the number 0 followed by other text, as from_chars has it.
    std::size_t sign = static_cast<std::size_t>(p - first);
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    v = d;
    return {ptr, std::errc()};
}

inline std::from_chars_result FromChars(const char* first, const char* last, double& v) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    return FromCharsViaStrtod(first, last, v);
#else
    return std::from_chars(first, last, v);
#endif
}

}  // namespace engine
