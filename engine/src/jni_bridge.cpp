/*
 * Calls static Java methods from C++ and keeps a bounded log of the requests. callStaticVoid and
 * callStaticInt share invoke, which checks the arguments against the signature and then takes one
 * of two routes: handlers inside the process while no Java VM is set, or JNI once there is one.
 * lookUp follows the same split but calls nothing. The call log, the trace sink and the handlers
 * each have their own mutex, and sinks and handlers run after it is released, so they may call
 * back in here.
 */
#include "engine/jni_bridge.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "engine/director.h"
#include "engine/log.h"

namespace eng {
namespace {

// Null selects the in-process host. It is atomic because any thread may make a call while another
// sets the VM.
std::atomic<JavaVM*> gVm{nullptr};

struct CallLogState {
    std::mutex m;
    std::deque<HostCall> calls;
};
CallLogState& callLogState() {
    static CallLogState s;
    return s;
}

// Appends to the log and drops the oldest entries beyond the limit, so a long session can't grow
// it without bound.
void record(const HostCall& call) {
    CallLogState& s = callLogState();
    std::lock_guard<std::mutex> lock(s.m);
    s.calls.push_back(call);
    while (s.calls.size() > JniBridge::kCallLogLimit) s.calls.pop_front();
}

struct TraceState {
    std::mutex m;
    JniBridge::TraceSink sink;
};
TraceState& traceState() {
    static TraceState s;
    return s;
}

void trace(const std::string& line) {
    JniBridge::TraceSink sink;
    {
        TraceState& t = traceState();
        std::lock_guard<std::mutex> lock(t.m);
        // The sink is copied under the lock and called after it, so a sink may call setTrace
        // without deadlock. A sink that was just replaced can still get this one line.
        sink = t.sink;
    }
    if (sink) sink(line);
}

// Lets callers skip building the text when nobody listens. The sink can change right after this
// answer, so trace tests its own copy again.
bool tracing() {
    TraceState& t = traceState();
    std::lock_guard<std::mutex> lock(t.m);
    return bool(t.sink);
}

std::string argList(const std::vector<HostArg>& args) {
    std::string out = "(";
    for (size_t k = 0; k < args.size(); ++k) {
        if (k) out += ", ";
        out += args[k].describe();
    }
    return out + ")";
}

// "class.method(sig) (args) -> answer": the answer is the int returned, "done" for a void
// method, or "not found" when nothing was called.
void traceCall(const HostCall& call, char ret, int result) {
    if (!tracing()) return;
    std::string line = "call " + call.classPath + "." + call.method + call.signature + " " + argList(call.args) + " -> ";
    if (!call.found) {
        line += "not found";
    } else if (call.lookupOnly) {
        line += "found (looked up only)";
    } else {
        line += ret == 'V' ? std::string("done") : std::to_string(result);
    }
    trace(line);
}

struct HostState {
    std::mutex m;
    bool noHost = false;
    std::map<std::string, InProcessHost::Handler> handlers;
};
HostState& hostState() {
    static HostState s;
    return s;
}

// Dots become slashes first, so "a.b.C" and "a/b/C" reach the same handler. The newlines keep the
// three parts from running together.
std::string handlerKey(const std::string& classPath, const std::string& method, const std::string& signature) {
    return JniBridge::toJniClassName(classPath) + '\n' + method + '\n' + signature;
}

// Detaches a thread that getEnv attached, when the thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        // The VM is compared with the current one so that a thread ending after setJavaVM changed
        // or cleared it doesn't call through a stale pointer.
        if (vm && vm == gVm.load()) vm->DetachCurrentThread();
    }
};
// One per thread. Its vm stays null unless getEnv did the attaching, so threads that Java attached
// itself are not detached here.
thread_local AttachedThread tAttached;

// True when the arguments match the parameter list one by one (I, F and String only) and the
// signature returns `ret`. Anything else would hand the VM a wrongly typed jvalue.
bool argsFit(const std::string& sig, const std::vector<HostArg>& args, char ret) {
    static const std::string kString = "Ljava/lang/String;";
    if (sig.empty() || sig[0] != '(') return false;
    size_t pos = 1;
    size_t n = 0;
    while (pos < sig.size() && sig[pos] != ')') {
        if (n >= args.size()) return false;
        HostArg::Kind want;
        if (sig[pos] == 'I') {
            want = HostArg::Kind::Int;
            pos += 1;
        } else if (sig[pos] == 'F') {
            want = HostArg::Kind::Float;
            pos += 1;
        } else if (sig.compare(pos, kString.size(), kString) == 0) {
            want = HostArg::Kind::String;
            pos += kString.size();
        } else {
            return false;
        }
        if (args[n].kind != want) return false;
        ++n;
    }
    // The count catches surplus arguments. The length test comes before the two index reads and
    // keeps them in range when the closing bracket is missing.
    return n == args.size() && pos + 2 == sig.size() && sig[pos] == ')' && sig[pos + 1] == ret;
}

// ---- UTF-8 <-> UTF-16 ----

std::u16string utf8ToUtf16(const std::string& in) {
    std::u16string out;
    out.reserve(in.size());
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = p[i];
        char32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is invalid, and testing that first keeps the
        // loop from reading past the buffer.
        bool valid = i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Smallest code point that needs each length, indexed by len. It refuses overlong forms:
        // C0 80 decodes to 0, below the 0x80 a two-byte sequence must reach. Encoded surrogates
        // and values above 0x10FFFF are refused as well.
        static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the value into a surrogate pair. U+1F600 leaves 0xF600, whose top bits 0x3D
            // give D83D and whose low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

// Writes the shortest form, 1 to 4 bytes: U+20AC becomes E2 82 AC. It does not check for
// surrogates, so utf16ToUtf8 replaces those before calling.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

std::string utf16ToUtf8(const jchar* s, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t u = s[i];
        // A high surrogate counts only with a low one right behind it, and i + 1 < n guards the
        // look-ahead. D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600, and the extra
        // ++i skips the second half.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);  // unpaired surrogate
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// ---- JNI ----

// Logs and clears a pending exception; true when there was one.
bool clearException(JNIEnv* env, const char* what, const HostCall& call) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before the lookups below, because JNI doesn't allow such calls while an exception
    // is pending. The reference in thrown stays valid after clearing.
    env->ExceptionClear();
    std::string text = "a Java exception";
    if (thrown) {
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto str = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString runs Java code and may throw too. In that case the general text stays, and
            // the second exception is cleared as well.
            if (!env->ExceptionCheck() && str) text = JniBridge::toUtf8(env, str);
            env->ExceptionClear();
            if (str) env->DeleteLocalRef(str);
        }
        env->ExceptionClear();
        if (objectClass) env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(thrown);
    }
    log("JniBridge: %s %s.%s%s: %s", what, call.classPath.c_str(), call.method.c_str(), call.signature.c_str(),
        text.c_str());
    return true;
}

// Resolves the class and the static method; on success the caller owns the class reference.
bool resolve(JNIEnv* env, const HostCall& call, jclass& cls, jmethodID& method) {
    cls = nullptr;
    method = nullptr;
    // A leftover exception would make FindClass illegal to call, and the checks below would take
    // it for a failed lookup.
    clearException(env, "exception pending before", call);
    const std::string name = JniBridge::toJniClassName(call.classPath);
    cls = env->FindClass(name.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (cls) env->DeleteLocalRef(cls);
        cls = nullptr;
    }
    if (!cls) {
        log("JniBridge: class %s not found", call.classPath.c_str());
        return false;
    }
    method = env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        method = nullptr;
    }
    if (!method) {
        // Releasing the class here and nulling cls means callers own a reference exactly when cls
        // is not null. lookUp relies on that.
        env->DeleteLocalRef(cls);
        cls = nullptr;
        log("JniBridge: no static method %s %s in %s", call.method.c_str(), call.signature.c_str(),
            call.classPath.c_str());
        return false;
    }
    return true;
}

int callThroughJni(JNIEnv* env, HostCall& call, char ret) {
    jclass cls;
    jmethodID method;
    call.found = resolve(env, call, cls, method);
    // Recorded before the Java method runs, so if that method calls back into C++ and more calls
    // follow, the log keeps the order in which they started.
    record(call);
    if (!call.found) return 0;

    std::vector<jvalue> values(call.args.size());
    std::vector<jstring> strings;
    bool argsMade = true;
    for (size_t k = 0; k < call.args.size(); ++k) {
        const HostArg& a = call.args[k];
        switch (a.kind) {
            case HostArg::Kind::Int: values[k].i = a.i; break;
            case HostArg::Kind::Float: values[k].f = a.f; break;
            case HostArg::Kind::String: {
                jstring s = JniBridge::toJava(env, a.s);
                // One failed string blocks the call, but the loop goes on and the strings that
                // were made are still released below.
                if (!s) argsMade = false;
                strings.push_back(s);
                values[k].l = s;
                break;
            }
        }
    }
    int result = 0;
    if (argsMade) {
        if (ret == 'V') {
            env->CallStaticVoidMethodA(cls, method, values.data());
        } else {
            jint r = env->CallStaticIntMethodA(cls, method, values.data());
            // After an exception the returned value means nothing, so result stays 0. The check
            // has to happen before clearException removes the evidence.
            if (!env->ExceptionCheck()) result = r;
        }
        clearException(env, "exception thrown by", call);
    } else {
        log("JniBridge: could not make the text arguments of %s.%s", call.classPath.c_str(), call.method.c_str());
    }
    // Released by hand because a native thread that never returns to Java would keep its local
    // references until it detaches, and repeated calls would fill the table.
    for (jstring s : strings) {
        if (s) env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(cls);
    return result;
}

// Stands in for Java. Unless noHost is set, any method counts as found, and one without a handler
// answers 0.
int callInProcess(HostCall& call) {
    InProcessHost::Handler handler;
    {
        HostState& h = hostState();
        std::lock_guard<std::mutex> lock(h.m);
        call.found = !h.noHost;
        if (call.found) {
            auto it = h.handlers.find(handlerKey(call.classPath, call.method, call.signature));
            if (it != h.handlers.end()) handler = it->second;
        }
    }
    record(call);
    if (!call.found) {
        log("JniBridge: no host, %s.%s not called", call.classPath.c_str(), call.method.c_str());
        return 0;
    }
    // Outside the lock: a handler may call the host again.
    return handler ? handler(call.args) : 0;
}

// Common path of both call types. A mismatch between arguments and signature is logged and
// recorded but reaches neither host. It also leaves found untouched, so callers must start it at
// false.
int invoke(const std::string& classPath, const std::string& methodName, const std::string& signature,
           const std::vector<HostArg>& args, char ret, bool& found) {
    HostCall call;
    call.classPath = classPath;
    call.method = methodName;
    call.signature = signature;
    call.args = args;
    if (!argsFit(signature, args, ret)) {
        log("JniBridge: arguments do not fit %s%s (expected a %c method), %s not called", methodName.c_str(),
            signature.c_str(), ret, classPath.c_str());
        record(call);
        traceCall(call, ret, 0);
        return 0;
    }
    int result = 0;
    if (!gVm.load()) {
        result = callInProcess(call);
    } else if (JNIEnv* env = JniBridge::getEnv()) {
        result = callThroughJni(env, call, ret);
    } else {
        // A VM is set but this thread could not get an environment. There is no fallback to the
        // in-process host, and the call is recorded as not found.
        record(call);
    }
    found = call.found;
    traceCall(call, ret, result);
    return result;
}

}  // namespace

// ---- HostArg, HostCall ----

bool HostArg::operator==(const HostArg& o) const {
    // An Int 1 and a Float 1 differ even though the numbers agree. Floats are compared exactly,
    // with no tolerance.
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Int: return i == o.i;
        case Kind::Float: return f == o.f;
        case Kind::String: return s == o.s;
    }
    return false;
}

std::string HostArg::describe() const {
    char buf[48];
    switch (kind) {
        case Kind::Int: std::snprintf(buf, sizeof buf, "%d", i); return buf;
        // The trailing f tells floats from ints in logs: 2.0 prints as "2f" and the int 2 as "2".
        case Kind::Float: std::snprintf(buf, sizeof buf, "%gf", double(f)); return buf;
        case Kind::String: return "\"" + s + "\"";
    }
    return {};
}

std::string HostCall::describe() const {
    std::string out = classPath + "." + method + signature + " " + argList(args);
    out += lookupOnly ? " looked up" : "";
    out += found ? " found" : " not found";
    return out;
}

// ---- JniBridge ----

void JniBridge::setJavaVM(JavaVM* vm) { gVm.store(vm); }

JavaVM* JniBridge::getJavaVM() { return gVm.load(); }

// An environment belongs to one thread, so it is asked for on each call and must not be kept for
// use on another. A detached thread is attached here and stays so until it ends.
JNIEnv* JniBridge::getEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc == JNI_EDETACHED) {
#ifdef __ANDROID__
        // The Android header declares this parameter as JNIEnv**, the desktop one as void**, hence
        // the two forms.
        rc = vm->AttachCurrentThread(&env, nullptr);
#else
        rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
        if (rc == JNI_OK) {
            tAttached.vm = vm;
            return env;
        }
        log("JniBridge: could not attach this thread to the Java VM (%d)", int(rc));
        return nullptr;
    }
    log("JniBridge: the Java VM gave no environment (%d)", int(rc));
    return nullptr;
}

// True means the method was found, not that it succeeded: a Java exception is logged and cleared,
// and the result is still true.
bool JniBridge::callStaticVoid(const std::string& classPath, const std::string& method,
                               const std::string& signature, const std::vector<HostArg>& args) {
    bool found = false;
    invoke(classPath, method, signature, args, 'V', found);
    return found;
}

int JniBridge::callStaticInt(const std::string& classPath, const std::string& method, const std::string& signature,
                             const std::vector<HostArg>& args, bool* found) {
    bool resolved = false;
    const int result = invoke(classPath, method, signature, args, 'I', resolved);
    if (found) *found = resolved;
    return result;
}

// Without a VM the answer depends on noHost alone, and registered handlers are not consulted. With
// one, the class and static method are really resolved.
bool JniBridge::lookUp(const std::string& classPath, const std::string& method, const std::string& signature) {
    HostCall call;
    call.classPath = classPath;
    call.method = method;
    call.signature = signature;
    call.lookupOnly = true;
    if (!gVm.load()) {
        {
            HostState& h = hostState();
            std::lock_guard<std::mutex> lock(h.m);
            call.found = !h.noHost;
        }
        record(call);
        traceCall(call, 'V', 0);
        return call.found;
    }
    JNIEnv* env = getEnv();
    if (env) {
        jclass cls;
        jmethodID id;
        call.found = resolve(env, call, cls, id);
        if (cls) env->DeleteLocalRef(cls);
    }
    record(call);
    // The return type is a placeholder, as traceCall prints lookups without using it.
    traceCall(call, 'V', 0);
    return call.found;
}

void JniBridge::setTrace(TraceSink sink) {
    TraceState& t = traceState();
    std::lock_guard<std::mutex> lock(t.m);
    t.sink = std::move(sink);
}

void JniBridge::traceCallback(const std::string& name, const std::vector<HostArg>& args) {
    if (tracing()) trace("callback " + name + argList(args));
}

std::vector<HostCall> JniBridge::callLog() {
    CallLogState& s = callLogState();
    std::lock_guard<std::mutex> lock(s.m);
    // A copy in order from oldest to newest, so the caller can go through it while other threads
    // record.
    return {s.calls.begin(), s.calls.end()};
}

void JniBridge::clearCallLog() {
    CallLogState& s = callLogState();
    std::lock_guard<std::mutex> lock(s.m);
    s.calls.clear();
}

// Reads UTF-16 and converts it here because JNI's own UTF functions use modified UTF-8, which
// encodes characters above U+FFFF as two three-byte surrogates. Null, empty and unreadable strings
// all give an empty result.
std::string JniBridge::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize n = env->GetStringLength(text);
    if (env->ExceptionCheck() || n <= 0) {
        env->ExceptionClear();
        return {};
    }
    std::vector<jchar> chars(static_cast<size_t>(n));
    env->GetStringRegion(text, 0, n, chars.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        log("JniBridge: could not read a Java string");
        return {};
    }
    return utf16ToUtf8(chars.data(), chars.size());
}

// Goes through UTF-16 for the same reason as toUtf8. The caller owns the local reference. On
// failure the result is null and no exception is left pending.
jstring JniBridge::toJava(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    const std::u16string u = utf8ToUtf16(utf8);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

// FindClass wants slashes, "a/b/C" for "a.b.C". Names that already have slashes pass unchanged.
std::string JniBridge::toJniClassName(const std::string& classPath) {
    std::string out = classPath;
    for (char& c : out) {
        if (c == '.') c = '/';
    }
    return out;
}

// ---- InProcessHost ----

void InProcessHost::set(const std::string& classPath, const std::string& method, const std::string& signature,
                        Handler handler) {
    HostState& h = hostState();
    std::lock_guard<std::mutex> lock(h.m);
    // Setting the same method again replaces its handler, and the signature is part of the key, so
    // overloads are separate.
    h.handlers[handlerKey(classPath, method, signature)] = std::move(handler);
}

void InProcessHost::setResult(const std::string& classPath, const std::string& method, const std::string& signature,
                              int value) {
    set(classPath, method, signature, [value](const std::vector<HostArg>&) { return value; });
}

void InProcessHost::setNoHost(bool on) {
    HostState& h = hostState();
    std::lock_guard<std::mutex> lock(h.m);
    h.noHost = on;
}

bool InProcessHost::isNoHost() {
    HostState& h = hostState();
    std::lock_guard<std::mutex> lock(h.m);
    return h.noHost;
}

void InProcessHost::reset() {
    HostState& h = hostState();
    std::lock_guard<std::mutex> lock(h.m);
    h.noHost = false;
    h.handlers.clear();
}

// Runs entry on the engine thread, even with a count of 0, and never inside this call's own stack
// frame if the queue only drains later. With afterFrames 2 the task reposts itself with 1, then
// with 0, and then calls entry. Negative counts act as 0.
void InProcessHost::fire(std::function<void()> entry, int afterFrames) {
    // A task posted while the queue drains runs at the next frame, so re-posting counts frames.
    Director::getInstance()->runOnEngineThread([entry = std::move(entry), afterFrames]() mutable {
        if (afterFrames <= 0) {
            entry();
        } else {
            fire(std::move(entry), afterFrames - 1);
        }
    });
}

}  // namespace eng
