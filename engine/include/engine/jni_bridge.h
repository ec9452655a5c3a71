#pragma once
// Calls from the game to the host's static Java methods, by class path, name and signature.
// With a Java VM attached the calls go through JNI; without one the in-process host answers.
// Either way every attempted call is appended to the call log.

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {

/// One argument of a host call: an int, a float or a text (UTF-8).
struct HostArg {
    enum class Kind { Int, Float, String };
    Kind kind = Kind::Int;
    int i = 0;
    float f = 0;
    std::string s;

    HostArg(int v) : kind(Kind::Int), i(v) {}
    HostArg(float v) : kind(Kind::Float), f(v) {}
    /// Double literals (0.4) are passed as Java floats.
    HostArg(double v) : kind(Kind::Float), f(float(v)) {}
    HostArg(const char* v) : kind(Kind::String), s(v ? v : "") {}
    HostArg(std::string v) : kind(Kind::String), s(std::move(v)) {}

    bool operator==(const HostArg& o) const;
    bool operator!=(const HostArg& o) const { return !(*this == o); }
    /// 7, 0.4f or "text": for logs and test messages.
    std::string describe() const;
};

/// One attempted host call as the call log keeps it.
struct HostCall {
    std::string classPath;  // as the caller passed it
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
    bool found = false;       // the class and method resolved (and the arguments fit the signature)
    bool lookupOnly = false;  // looked up without calling
    /// "com.tollavine/AppActivity.setEvent(...)V ("a", "b", "c") found": for test messages.
    std::string describe() const;
};

class JniBridge {
public:
    /// The VM the host handed over (the Android entry or the desktop's embedded VM); null detaches.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread to the VM when needed
    /// (it is detached again when the thread ends). Null without a VM.
    static JNIEnv* getEnv();

    /// Looks the static method up and calls it. False (nothing called) when the class, the method
    /// or the arguments do not fit. The signature must return V.
    static bool callStaticVoid(const std::string& classPath, const std::string& method,
                               const std::string& signature, const std::vector<HostArg>& args = {});
    /// As callStaticVoid for a method returning I; 0 on any failure. `found`, when given, tells
    /// whether the method resolved.
    static int callStaticInt(const std::string& classPath, const std::string& method,
                             const std::string& signature, const std::vector<HostArg>& args = {},
                             bool* found = nullptr);
    /// Only looks the static method up; true when it resolves.
    static bool lookUp(const std::string& classPath, const std::string& method, const std::string& signature);

    /// Receives one line for each host call once it has returned, with its arguments and answer
    /// ("com.tollavine/AppActivity.getCurrentVersion()I () -> 11"), each lookup, and each native
    /// callback the host makes (traceCallback). Called on whatever thread the call or callback
    /// runs on; an empty function turns the trace off.
    using TraceSink = std::function<void(const std::string& line)>;
    static void setTrace(TraceSink sink);
    /// Reports a native callback and its arguments to the trace ("callback saveScore("a", "1,2")").
    static void traceCallback(const std::string& name, const std::vector<HostArg>& args = {});

    /// The call log keeps this many of the newest calls: a session calls the host without end.
    static constexpr size_t kCallLogLimit = 256;
    /// Every attempted call since the last clear, oldest first (the newest kCallLogLimit are kept).
    static std::vector<HostCall> callLog();
    static void clearCallLog();

    /// Java string -> UTF-8; null gives the empty text. Clears any exception it causes.
    static std::string toUtf8(JNIEnv* env, jstring text);
    /// UTF-8 -> a new local Java string (invalid bytes become U+FFFD); null when the VM refuses.
    static jstring toJava(JNIEnv* env, const std::string& utf8);
    /// "com.tollavine/AppActivity" -> "com/tollavine/AppActivity": '.' and '/' both separate packages.
    static std::string toJniClassName(const std::string& classPath);
};

/// Answers host calls while no VM is attached (fast tests, the runner's --no-host).
/// By default every lookup resolves and int methods return 0 unless a handler is set.
class InProcessHost {
public:
    /// Receives the call's arguments; the result is returned by int methods and ignored by void ones.
    using Handler = std::function<int(const std::vector<HostArg>& args)>;

    /// Handles (class path, method, signature); the class path matches with '.' and '/' alike.
    static void set(const std::string& classPath, const std::string& method, const std::string& signature,
                    Handler handler);
    /// Shorthand for a handler that always returns `value`.
    static void setResult(const std::string& classPath, const std::string& method, const std::string& signature,
                          int value);
    /// On: no host class exists, every lookup fails.
    static void setNoHost(bool on);
    static bool isNoHost();
    /// Drops every handler and leaves no-host mode.
    static void reset();

    /// Runs `entry` (a native's plain C++ entry point) on the engine thread: at the next frame's
    /// queue step, or `afterFrames` frames later.
    static void fire(std::function<void()> entry, int afterFrames = 0);
};

}  // namespace eng
