// The library's entry on the device: the engine's Android layer calls it once, before it asks
// for the GL attributes.

#include <jni.h>

#include "app/AndroidEntry.h"
#include "app/GameApplication.h"
#include "engine/jni_bridge.h"
#include "engine/log.h"

extern "C" JNIEXPORT void mirabuddy_android_app_init(JNIEnv* env, jobject /*unused*/) {
    eng::log("mirabuddy_android_app_init: starting the game library");
    GameApplication::ensureInstance();  // the engine keeps it as its application
    if (!env) {
        eng::log("mirabuddy_android_app_init: no JNI environment, the host cannot be reached");
        return;
    }
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK || !vm) {
        eng::log("mirabuddy_android_app_init: the JNI environment gave no Java VM");
        return;
    }
    eng::JniBridge::setJavaVM(vm);
}
