#pragma once
// Stored times: the hours-since-2000 triple, its stamp text "%ld:%d:%d", and the one reader and
// writer that every owner of a stamp key uses.

#include <string>

/// Hours since the start of 2000 counted in 365-day years (local time), minute and second.
struct Time_HMS {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

namespace stamp {

/// "%ld:%d:%d" of the three fields.
std::string format(const Time_HMS& t);
/// Splits at every ':' and reads the leading digits of the first three pieces; empty and missing
/// pieces read as 0 ("8760::5" is {8760, 0, 5}) and digit runs saturate at the int range.
/// Empty text is {0, 0, 0}.
Time_HMS parse(const std::string& text);
/// Writes the stamp of `t` under `key` as a string value.
void write(const std::string& key, const Time_HMS& t);
/// Reads the stamp under `key` (a key never written is {0, 0, 0}).
Time_HMS read(const std::string& key);
/// Writes the stamp of the current time.
void writeNow(const std::string& key);
/// Seconds from the stamp under `key` to now (negative when the stamp lies ahead).
int secondsSince(const std::string& key);
/// secondsSince for a cool-down: a stamp ahead of the clock (a clock set back, or once set far
/// forward) makes the countdown longer; the floor of -1,000,000,000 keeps the cool-down arithmetic
/// inside the int range.
int cooldownSecondsSince(const std::string& key);

}  // namespace stamp
