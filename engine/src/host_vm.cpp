/*
 * Starts a Java VM inside this process and hands it to JniBridge. start locates and loads libjvm,
 * turns the options into JNI form, creates the VM and registers it; the returned HostVm shuts it
 * down when destroyed. Failures are logged and give null.
 */
#include "engine/host_vm.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>

#include "engine/jni_bridge.h"
#include "engine/log.h"

namespace eng {
namespace {

// Never cleared, even after the VM is destroyed, since JNI does not support creating another in
// the same process. The atomic exchange in start lets just one of several racing threads through.
std::atomic<bool> gStarted{false};

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// libjvm inside a JDK or JRE home.
std::string libJvmIn(const std::string& home) {
    for (const char* rel : {"/lib/server/libjvm.so", "/jre/lib/amd64/server/libjvm.so", "/lib/client/libjvm.so"}) {
        std::string path = home + rel;
        if (isFile(path)) return path;
    }
    return {};
}

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

}  // namespace

std::string HostVm::findLibJvm() {
    // A JAVA_HOME without a libjvm is not an error; the fixed locations are tried next.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        std::string path = libJvmIn(home);
        if (!path.empty()) return path;
    }
    for (const char* home : {"/usr/lib/jvm/default-java", "/usr/lib/jvm/java-17-openjdk-amd64"}) {
        std::string path = libJvmIn(home);
        if (!path.empty()) return path;
    }
    return {};
}

std::string HostVm::libraryPathOf(const void* address) {
    Dl_info info{};
    if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname) return {};
    // Resolves symbolic links. With a null buffer realpath allocates the result, hence the free.
    // If it fails, the loader's own name is returned.
    char* real = ::realpath(info.dli_fname, nullptr);
    if (!real) return info.dli_fname;
    std::string out = real;
    std::free(real);
    return out;
}

std::unique_ptr<HostVm> HostVm::start(const HostVmOptions& options) {
    if (gStarted.exchange(true)) {
        log("HostVm: a Java VM was already started in this process");
        return nullptr;
    }
    const std::string libjvm = options.libjvmPath.empty() ? findLibJvm() : options.libjvmPath;
    if (libjvm.empty()) {
        log("HostVm: no libjvm.so found (set JAVA_HOME to a JDK)");
        return nullptr;
    }
    // Never closed: the VM's threads and code stay until the process ends.
    void* lib = ::dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        const char* err = ::dlerror();
        log("HostVm: could not load %s: %s", libjvm.c_str(), err ? err : "unknown error");
        return nullptr;
    }
    auto create = reinterpret_cast<CreateJavaVM>(::dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
        log("HostVm: %s has no JNI_CreateJavaVM", libjvm.c_str());
        return nullptr;
    }

    std::vector<std::string> texts;
    if (!options.classPath.empty()) {
        std::string cp = "-Djava.class.path=";
        // Entries a.jar and b.jar give "-Djava.class.path=a.jar:b.jar".
        for (size_t k = 0; k < options.classPath.size(); ++k) {
            if (k) cp += ':';
            cp += options.classPath[k];
        }
        texts.push_back(cp);
    }
    for (const auto& [name, value] : options.properties) texts.push_back("-D" + name + "=" + value);
    for (const auto& o : options.vmOptions) texts.push_back(o);

    // Must stay the last text added, because the hook is attached to vmOptions.back() below.
    if (options.printHook) texts.push_back("vfprintf");

    std::vector<JavaVMOption> vmOptions(texts.size());
    for (size_t k = 0; k < texts.size(); ++k) {
        // The options point into texts, so texts must not grow from here on and must outlive the
        // create call.
        vmOptions[k].optionString = texts[k].data();
        vmOptions[k].extraInfo = nullptr;
    }
    if (options.printHook) vmOptions.back().extraInfo = reinterpret_cast<void*>(options.printHook);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(vmOptions.size());
    args.options = vmOptions.empty() ? nullptr : vmOptions.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // The calling thread becomes attached to the VM, and env is valid on that thread only.
    const jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK || !vm || !env) {
        log("HostVm: the Java VM did not start (%d)", int(rc));
        return nullptr;
    }
    log("HostVm: Java VM started from %s", libjvm.c_str());
    JniBridge::setJavaVM(vm);
    return std::unique_ptr<HostVm>(new HostVm(vm, env));
}

HostVm::~HostVm() {
    // Unregistered first, so the bridge no longer hands out a VM that is shutting down; a
    // different VM set meanwhile is left alone. DestroyJavaVM then waits for the remaining
    // non-daemon Java threads.
    if (JniBridge::getJavaVM() == vm_) JniBridge::setJavaVM(nullptr);
    vm_->DestroyJavaVM();
}

}  // namespace eng
