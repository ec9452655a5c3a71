/*
 * Starts one Java VM for the whole test process and gives the tests its handles, its system
 * properties, the calls the host recorded and a log that several threads can write. The VM exists
 * only between the environment's SetUp and TearDown, so the helpers that call into Java work only
 * in that span. Log lines and the VM's own output gather in one mutex-guarded record, because Java
 * threads add to it while a test reads. A test calls captureLog first; logLines and waitForLog
 * then see what was logged since.
 */
#include "jvm_environment.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdarg>
#include <memory>
#include <mutex>

#include "engine/host_vm.h"
#include "engine/jni_bridge.h"
#include "engine/log.h"

// Declared here only for its address, from which libraryPathOf finds the library that holds the
// natives.
extern "C" JNIEXPORT void JNICALL Java_com_tollavine_AppActivity_onRewardVideoCompleted(JNIEnv*, jclass);

namespace hosttest {
namespace {

// Never destroyed: Java threads may still log while the process ends.
struct Shared {
    std::mutex m;
    std::condition_variable changed;
    std::vector<LogLine> lines;
    std::string vmText;
};
// A function-local static is initialised once even when several threads arrive together.
Shared& shared() {
    static auto* s = new Shared;
    return *s;
}

// Takes the VM's messages in place of its normal output. A message longer than 4,095 characters is
// stored cut off.
jint printHook(FILE*, const char* format, va_list args) {
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard<std::mutex> lock(shared().m);
    shared().vmText += buf;
    return n;
}

std::unique_ptr<eng::HostVm> gVm;

// Starts the VM only when the tests run: discovery (--gtest_list_tests) never gets here.
class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        eng::HostVmOptions options;
        options.classPath = {MIRABUDDY_HOST_JAR, HOST_PROBE_JAR};
        // The host loads the natives' library by path, as the device loads it by name.
        options.properties = {
            {"host.nativeLibrary",
             eng::HostVm::libraryPathOf(reinterpret_cast<const void*>(&Java_com_tollavine_AppActivity_onRewardVideoCompleted))},
            {"host.version", "27"},
            {"host.days", "3"},
            {"host.rewardComplete", "false"},
            {"host.purchaseFail", "true"},
            {"host.rewardDelayMs", "20"},
            {"host.purchaseDelayMs", "20"},
        };
        // -Xcheck:jni makes the VM print a warning when JNI is misused, and the print hook
        // collects it. The other options keep the heap small and the collector and compiler
        // simple.
        options.vmOptions = {"-Xcheck:jni", "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1"};
        options.printHook = &printHook;
        gVm = eng::HostVm::start(options);
        ASSERT_NE(gVm, nullptr) << "the Java VM did not start";
    }
    void TearDown() override { gVm.reset(); }
};

// Registering only stores the object, which googletest then owns and deletes; the VM waits for
// SetUp.
testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

JavaVM* vm() { return gVm ? gVm->vm() : nullptr; }
// A JNIEnv belongs to a single thread, so other threads must get their own from vm().
JNIEnv* env() { return gVm ? gVm->env() : nullptr; }

std::vector<std::string> takeHostCalls() {
    JNIEnv* e = env();
    std::vector<std::string> out;
    jclass cls = e->FindClass("com/tollavine/AppActivity");
    if (!cls) {
        // The failed lookup left an exception pending, which would spoil the next JNI call.
        e->ExceptionClear();
        ADD_FAILURE() << "no host class";
        return out;
    }
    jmethodID take = e->GetStaticMethodID(cls, "takeCalls", "()[Ljava/lang/String;");
    auto calls = static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, take));
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        ADD_FAILURE() << "takeCalls threw";
    } else if (calls) {
        const jsize n = e->GetArrayLength(calls);
        for (jsize k = 0; k < n; ++k) {
            auto s = static_cast<jstring>(e->GetObjectArrayElement(calls, k));
            if (e->ExceptionCheck()) {
                e->ExceptionClear();
                break;
            }
            out.push_back(eng::JniBridge::toUtf8(e, s));
            // The test's thread does not return to Java between calls, so local references are not
            // freed for it and each one is deleted by hand.
            e->DeleteLocalRef(s);
        }
        e->DeleteLocalRef(calls);
    }
    e->DeleteLocalRef(cls);
    return out;
}

void setSystemProperty(const std::string& name, const std::string& value) {
    JNIEnv* e = env();
    jclass system = e->FindClass("java/lang/System");
    jmethodID set =
        e->GetStaticMethodID(system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring n = eng::JniBridge::toJava(e, name);
    jstring v = eng::JniBridge::toJava(e, value);
    jobject old = e->CallStaticObjectMethod(system, set, n, v);
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        ADD_FAILURE() << "System.setProperty threw";
    }
    // setProperty returns the previous value, which is null if the property was not set before.
    if (old) e->DeleteLocalRef(old);
    e->DeleteLocalRef(n);
    e->DeleteLocalRef(v);
    e->DeleteLocalRef(system);
}

std::string vmOutput() {
    std::lock_guard<std::mutex> lock(shared().m);
    return shared().vmText;
}

void captureLog() {
    {
        // The inner block releases the mutex before the sink is replaced, so the two locks are
        // never held together.
        std::lock_guard<std::mutex> lock(shared().m);
        shared().lines.clear();
    }
    eng::setLogSink([](const std::string& line) {
        Shared& s = shared();
        {
            std::lock_guard<std::mutex> lock(s.m);
            // The sink runs on the thread that logs, so this id tells where a line came from.
            s.lines.push_back({line, std::this_thread::get_id()});
        }
        s.changed.notify_all();
    });
}

std::vector<LogLine> logLines() {
    std::lock_guard<std::mutex> lock(shared().m);
    return shared().lines;
}

bool waitForLog(const std::string& text, LogLine* found, std::chrono::milliseconds limit) {
    Shared& s = shared();
    std::unique_lock<std::mutex> lock(s.m);
    // The condition is tested before any waiting, so a line logged earlier is found at once and a
    // limit of zero is a plain check. On a timeout found is left untouched.
    return s.changed.wait_for(lock, limit, [&] {
        for (const LogLine& l : s.lines) {
            if (l.text.find(text) != std::string::npos) {
                if (found) *found = l;
                return true;
            }
        }
        return false;
    });
}

}  // namespace hosttest
