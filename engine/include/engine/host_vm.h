#pragma once
// An embedded Java VM for the desktop: started through the JNI invocation API with libjvm loaded
// at run time, so nothing links libjvm at build time. One VM per process (a JVM cannot be
// started again after it is destroyed).

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HostVmOptions {
    /// Jars and folders for -Djava.class.path.
    std::vector<std::string> classPath;
    /// -Dname=value system properties.
    std::map<std::string, std::string> properties;
    /// Further VM options as given ("-Xmx64m", "-Xcheck:jni").
    std::vector<std::string> vmOptions;
    /// libjvm.so to load; empty: found through JAVA_HOME, then the default JDKs.
    std::string libjvmPath;
    /// Receives the VM's own messages (-Xcheck:jni warnings, crashes) instead of stdout.
    using PrintHook = jint (*)(FILE* stream, const char* format, va_list args);
    PrintHook printHook = nullptr;
};

class HostVm {
public:
    /// Starts the VM and hands it to JniBridge. Null, with a log line, when libjvm is not found,
    /// the VM does not start, or a VM was already started in this process.
    static std::unique_ptr<HostVm> start(const HostVmOptions& options);
    /// Detaches the VM from JniBridge and destroys it (waits for non-daemon Java threads).
    ~HostVm();

    JavaVM* vm() const { return vm_; }
    /// The environment of the thread that started the VM.
    JNIEnv* env() const { return env_; }

    /// The libjvm.so that `start` would load; empty when none is found.
    static std::string findLibJvm();
    /// The file of the loaded library (or program) that contains `address`; empty when unknown.
    static std::string libraryPathOf(const void* address);

    HostVm(const HostVm&) = delete;
    HostVm& operator=(const HostVm&) = delete;

private:
    HostVm(JavaVM* vm, JNIEnv* env) : vm_(vm), env_(env) {}
    JavaVM* vm_;
    JNIEnv* env_;
};

}  // namespace eng
