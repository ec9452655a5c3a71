/*
 * Formats printf-style messages into a fixed buffer and passes them to a replaceable sink, or to
 * stderr when none is set.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(const char* format, ...) {
    // Text beyond 16384 bytes is cut off by vsnprintf.
    constexpr size_t kMax = 16 * 1024;
    char buf[kMax + 1];
    va_list ap;
    va_start(ap, format);
    int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0) buf[0] = '\0';
    std::string line(buf);
    // The sink is copied under the lock but called outside it, so it may itself call log or
    // setLogSink without deadlock.
    LogSink s;
    {
        std::lock_guard<std::mutex> lock(sinkMutex());
        s = sink();
    }
    if (s) {
        s(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace eng
