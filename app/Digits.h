#pragma once
// Reading numbers out of outside text (host lists, stored stamps, level files): never an error,
// never an overflow.

#include <cstddef>
#include <string_view>

namespace digits {

/// Calls fn(piece) for every non-empty piece of `text` between separators, in order.
/// "1,,2," gives "1" and "2".
template <class Fn>
void forEachPiece(std::string_view text, char separator, Fn fn) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) fn(text.substr(start, end - start));
        start = end + 1;
    }
}

/// The value of the decimal digits at the start of `text`; no digit there gives 0. A run of
/// digits past the int range saturates at INT_MAX. "42abc" -> 42, "-5" -> 0, "" -> 0.
int readLeadingInt(std::string_view text);

/// As readLeadingInt after skipping leading blanks (space, tab, CR, LF, VT, FF) and one optional
/// '+' or '-'; saturates at INT_MIN and INT_MAX. " -12;" -> -12, "+7" -> 7, "-" -> 0.
int readSignedInt(std::string_view text);

}  // namespace digits
