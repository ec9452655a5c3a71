#pragma once
// The one Java VM of the host tests, with the stand-in host on its class path, and helpers that
// reach the Java side directly.

#include <jni.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace hosttest {

/// The VM started for the whole binary (null before the environment's set-up).
JavaVM* vm();
/// The environment of the main (engine) thread.
JNIEnv* env();

/// The stand-in host's recorded calls since the last take.
std::vector<std::string> takeHostCalls();
void setSystemProperty(const std::string& name, const std::string& value);

/// Everything the VM itself printed (through the print hook) so far.
std::string vmOutput();

/// Log lines from every thread, each with the thread that wrote it.
struct LogLine {
    std::string text;
    std::thread::id thread;
};
/// Installs the thread-safe capture as the log sink and forgets earlier lines.
void captureLog();
std::vector<LogLine> logLines();
/// Waits (up to `limit`) for a line containing `text`; true when it arrived.
bool waitForLog(const std::string& text, LogLine* found = nullptr,
                std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace hosttest
