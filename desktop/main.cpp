// The desktop program: parses the flags, starts the Java stand-in host when asked, and hands the
// game to the runner (a build without the game shows the engine demo).

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "demo_scene.h"
#include "engine/log.h"
#include "options.h"
#include "runner.h"

#ifdef MIRABUDDY_HAS_GAME
#include "app/AndroidEntry.h"
#include "app/Common.h"
#include "app/GameApplication.h"
#include "app/OpenScreens.h"
#include "engine/host_vm.h"
#include "engine/jni_bridge.h"
#endif

namespace {

#ifdef MIRABUDDY_HAS_GAME
std::unique_ptr<eng::HostVm> startHost(const runner::Options& o) {
#ifdef MIRABUDDY_HOST_JAR
    eng::HostVmOptions vm;
    vm.classPath = {MIRABUDDY_HOST_JAR};
    // The host loads the natives from this very library, as the device loads it by name.
    vm.properties["host.nativeLibrary"] =
        eng::HostVm::libraryPathOf(reinterpret_cast<const void*>(&mirabuddy_android_app_init));
    if (o.hostVersion) vm.properties["host.version"] = std::to_string(*o.hostVersion);
    if (o.hostDays) vm.properties["host.days"] = std::to_string(*o.hostDays);
    // A script runs frames faster than real time: the host then completes videos and purchases
    // at once, so they land within the script's next frames.
    if (!o.script.empty()) {
        vm.properties["host.rewardDelayMs"] = "0";
        vm.properties["host.purchaseDelayMs"] = "0";
    }
    // -Xrs leaves Ctrl-C and the terminal signals to the runner.
    vm.vmOptions = {"-Xrs", "-Xmx128m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1"};
    return eng::HostVm::start(vm);
#else
    (void)o;
    eng::log("runner: this build has no Java host");
    return nullptr;
#endif
}

/// `--open demo`: the engine demo scene in place of the map.
void registerEngineDemo() {
    open_screens::add({"demo", "", "the engine demo scene in place of the map (engine types only)",
                       [](const std::string&, std::string&) {
                           eng::Director::getInstance()->replaceScene(runner::makeDemoScene());
                           return true;
                       }});
}

/// Without the Java host the in-process host answers the queries as the stand-in would.
void answerInProcess(const runner::Options& o) {
    eng::InProcessHost::setResult(AppActivityClassName, "getCurrentVersion", "()I", o.hostVersion.value_or(11));
    eng::InProcessHost::setResult(AppActivityClassName, "getDaysSpentSinceLastEgg", "(I)I", o.hostDays.value_or(0));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    runner::Options options;
    std::string error;
    if (!runner::parseOptions(args, options, error)) {
        std::cerr << "mirabuddy: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << runner::helpText();
        return 0;
    }

#ifdef MIRABUDDY_HAS_GAME
    registerEngineDemo();
    std::string openName, openArg;
    open_screens::split(options.open, openName, openArg);
    if (openName == "list") {
        std::cout << open_screens::listText();
        return 0;
    }
    const open_screens::Entry* toOpen = nullptr;
    if (!openName.empty()) {
        toOpen = open_screens::find(openName);
        if (!toOpen) {
            std::cerr << "mirabuddy: --open: no screen called \"" << openName << "\" (see --open list)\n";
            return 2;
        }
    }
#else
    if (!options.open.empty()) {
        std::cerr << "mirabuddy: --open: this build has no game\n";
        return 2;
    }
#endif

    std::unique_ptr<eng::Application> demo;
#ifdef MIRABUDDY_HAS_GAME
    std::unique_ptr<eng::HostVm> host;
#endif
    int code = 0;
    {
        runner::Runner run(options);
#ifdef MIRABUDDY_HAS_GAME
        if (toOpen) {
            run.setAfterLaunch([&](std::string& error) { return toOpen->open(openArg, error); });
            if (toOpen->prepare) run.setPrepareFreshStore(toOpen->prepare);
        }
#endif
        code = run.run([&]() -> eng::Application* {
#ifdef MIRABUDDY_HAS_GAME
            const runner::Options& o = run.options();
            if (!o.noHost) {
                host = startHost(o);
                if (!host) eng::log("runner: the Java host did not start; running without it");
            }
            if (host) {
                mirabuddy_android_app_init(host->env(), nullptr);
            } else {
                answerInProcess(o);
            }
            return GameApplication::ensureInstance();
#else
            demo = std::make_unique<runner::DemoApplication>();
            return demo.get();
#endif
        });
    }
    return code;
}
