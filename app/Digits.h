#pragma once
// Reading numbers out of outside text (host lists, stored stamps, level files): never an error,
// never an overflow.

#include <string_view>

namespace digits {

/// The value of the decimal digits at the start of `text`; no digit there gives 0. A run of
/// digits past the int range saturates at INT_MAX. "42abc" -> 42, "-5" -> 0, "" -> 0.
int readLeadingInt(std::string_view text);

/// As readLeadingInt after skipping leading blanks (space, tab, CR, LF, VT, FF) and one optional
/// '+' or '-'; saturates at INT_MIN and INT_MAX. " -12;" -> -12, "+7" -> 7, "-" -> 0.
int readSignedInt(std::string_view text);

}  // namespace digits
