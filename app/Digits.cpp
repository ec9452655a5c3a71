/*
 * Both readers share one digit loop that works in long long and gives up early; they add only the
 * sign and the clamp to int.
 */
#include "app/Digits.h"

#include <climits>

namespace digits {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The digits from `at` on, as a magnitude capped just past the int range.
long long magnitude(std::string_view text, size_t at) {
    long long v = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        v = v * 10 + (text[at] - '0');
        // With a 32-bit int the limit is 2147483648, which passes because "-2147483648" is a valid
        // int; anything larger returns 2147483649, which both readers clamp. Stopping here also
        // keeps v from overflowing on long runs.
        if (v > -static_cast<long long>(INT_MIN)) return -static_cast<long long>(INT_MIN) + 1;
    }
    return v;
}

}  // namespace

int readLeadingInt(std::string_view text) {
    const long long v = magnitude(text, 0);
    return v > INT_MAX ? INT_MAX : int(v);
}

int readSignedInt(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const long long v = magnitude(text, at);
    if (negative) return v > -static_cast<long long>(INT_MIN) ? INT_MIN : int(-v);
    return v > INT_MAX ? INT_MAX : int(v);
}

}  // namespace digits
