#pragma once
// printf-style log, one line per call, through a replaceable sink.
// Outside text (names, ids, JSON) is always passed as an argument, never as the format.

#include <functional>
#include <string>

namespace eng {

/// Writes one line (truncated beyond 16 KB) to the current sink; stderr by default.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
/// Replaces the sink; an empty function restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace eng
