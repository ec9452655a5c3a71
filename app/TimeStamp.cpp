#include "app/TimeStamp.h"

#include <climits>
#include <cstdio>

#include "app/Common.h"
#include "engine/store.h"

namespace stamp {
namespace {
int leadingDigits(const std::string& piece) {
    long long v = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return INT_MAX;
    }
    return int(v);
}
}  // namespace

std::string format(const Time_HMS& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%ld:%d:%d", long(t.hours), t.minutes, t.seconds);
    return buf;
}

Time_HMS parse(const std::string& text) {
    int parts[3] = {0, 0, 0};
    int n = 0;
    size_t start = 0;
    while (start <= text.size() && n < 3) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts[n++] = leadingDigits(text.substr(start, end - start));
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

}  // namespace stamp
