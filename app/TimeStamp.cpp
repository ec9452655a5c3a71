/*
 * Converts times to and from colon-separated text and keeps that text in the user defaults.
 * Writing and reading go through format and parse, so the two must stay in step; the elapsed-time
 * functions read a stamp back and compare it with the current time.
 */
#include "app/TimeStamp.h"

#include <cstdio>

#include "app/Common.h"
#include "app/Digits.h"
#include "engine/store.h"

namespace stamp {

std::string format(const Time_HMS& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld:%d:%d", long(t.hours), t.minutes, t.seconds);
    return buf;
}

Time_HMS parse(const std::string& text) {
    // Every ':' separates, so an empty piece reads as 0 and keeps the pieces after it in place.
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    // At most three pieces are read. For "5:7" the start moves from 0 to 2 to 4, past the length
    // of 3, so the loop ends and the seconds stay 0.
    for (int n = 0; n < 3 && start <= text.size(); ++n) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        parts[n] = digits::readLeadingInt(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    return Time_HMS{parts[0], parts[1], parts[2]};
}

void write(const std::string& key, const Time_HMS& t) {
    eng::UserDefault::getInstance()->setStringForKey(key, format(t));
}

Time_HMS read(const std::string& key) { return parse(eng::UserDefault::getInstance()->getStringForKey(key, "")); }

void writeNow(const std::string& key) { write(key, Common::getCurrentTime()); }

int secondsSince(const std::string& key) { return Common::getTimeDiffInSeconds(Common::getCurrentTime(), read(key)); }

// Only values below the floor change: -5 stays -5.
int cooldownSecondsSince(const std::string& key) { return std::max(secondsSince(key), -1000000000); }

}  // namespace stamp
