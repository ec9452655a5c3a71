// The natives the host calls, under their exact exported names. Each only converts its Java
// arguments and hands them to HostCallbacks; the first parameter of the save natives is unused.

#include <jni.h>

#include "app/HostCallbacks.h"
#include "engine/jni_bridge.h"

using eng::JniBridge;

extern "C" {

// The JVM finds a native by a symbol built from package, class and method name, so renaming either
// side alone breaks the link; extern "C" keeps the symbol unmangled. The jclass parameter means
// the Java method is static.
JNIEXPORT void JNICALL Java_com_tollavine_AppActivity_saveScore(JNIEnv* env, jclass, jobject, jstring accountId,
                                                                jstring scoreList) {
    HostCallbacks::saveScore(JniBridge::toUtf8(env, accountId), JniBridge::toUtf8(env, scoreList));
}

// The unnamed jobject has to stay: the parameters follow the Java signature by position, and
// without it the string would be read from the wrong argument.
JNIEXPORT void JNICALL Java_com_tollavine_AppActivity_saveAchievement(JNIEnv* env, jclass, jobject,
                                                                      jstring achievementList) {
    HostCallbacks::saveAchievement(JniBridge::toUtf8(env, achievementList));
}

JNIEXPORT void JNICALL Java_com_tollavine_AppActivity_saveAchievementStatus(JNIEnv* env, jclass, jobject,
                                                                            jstring statusList) {
    HostCallbacks::saveAchievementStatus(JniBridge::toUtf8(env, statusList));
}

JNIEXPORT void JNICALL Java_com_tollavine_AppActivity_savePowersAndGoldEgg(JNIEnv* env, jclass, jobject,
                                                                           jstring powerList, jint gold) {
    HostCallbacks::savePowersAndGoldEgg(JniBridge::toUtf8(env, powerList), gold);
}

// jboolean is an 8-bit integer, so the comparison makes a real bool; a value other than 1 counts
// as false.
JNIEXPORT void JNICALL Java_com_tollavine_AppActivity_nativeSetLoggedIn(JNIEnv*, jclass, jboolean loggedIn) {
    HostCallbacks::setLoggedIn(loggedIn == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_tollavine_AppActivity_onRewardVideoCompleted(JNIEnv*, jclass) {
    HostCallbacks::rewardVideoCompleted();
}

// Declared by a different Java class from the others, hence the other prefix. The item index is
// passed on without a range check here.
JNIEXPORT void JNICALL Java_com_common_InAppManager_nativeUpdateGoldOrGemsOnPurchase(JNIEnv*, jclass, jint item) {
    HostCallbacks::purchaseCompleted(item);
}

}  // extern "C"
