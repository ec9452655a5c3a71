#pragma once
// The library's entry, called once by the engine's Android layer (and by the desktop runner
// once its embedded VM is up) with the JNI environment and an unused object.

#include <jni.h>

extern "C" JNIEXPORT void mirabuddy_android_app_init(JNIEnv* env, jobject unused);
