// Common and CommonNuts against the Java stand-in host in a real VM: every lookup resolves and the
// Java side receives the arguments; failures leave no pending exception; natives round-trip.

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "app/AndroidEntry.h"
#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/host_call_table.h"
#include "engine/director.h"
#include "engine/jni_bridge.h"
#include "jvm_environment.h"
#include "support/stage.h"

using eng::JniBridge;

namespace {

// A dot and a slash are mixed in this path, a form the bridge resolves and the VM's own FindClass
// rejects, so code below that goes through the raw JNIEnv spells the class with slashes
// throughout.
constexpr char kHost[] = "com.tollavine/AppActivity";

eng::test::StageOptions quietStage() {
    eng::test::StageOptions o;
    o.captureLog = false;  // Java threads log too: the thread-safe capture takes the lines
    return o;
}

// The text the stand-in records for a call: name(args), texts quoted, floats as Java prints them.
std::string javaRecord(const hostcalls::Row& row) {
    // Builds one line per call: a row for setEvent with the texts Run, Start and worker gives
    // setEvent("Run", "Start", "worker"), and a row without arguments gives just name(). Quotes
    // inside a text are not escaped.
    std::string out = std::string(row.method) + "(";
    for (size_t k = 0; k < row.args.size(); ++k) {
        const eng::HostArg& a = row.args[k];
        if (k) out += ", ";
        char buf[32];
        switch (a.kind) {
            case eng::HostArg::Kind::Int: std::snprintf(buf, sizeof buf, "%d", a.i); out += buf; break;
            case eng::HostArg::Kind::Float: std::snprintf(buf, sizeof buf, "%g", double(a.f)); out += buf; break;
            case eng::HostArg::Kind::String: out += "\"" + a.s + "\""; break;
        }
    }
    return out + ")";
}

// The VM and the host's static state outlive each test, so the fixture empties every record in
// SetUp and a test sees only what it caused itself.
class JvmTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come first: takeHostCalls below uses the JNIEnv without a null check, and the
        // fatal assertion leaves SetUp before that.
        ASSERT_NE(hosttest::vm(), nullptr);
        ASSERT_EQ(JniBridge::getJavaVM(), hosttest::vm());
        // The stage member is constructed before SetUp runs, so this sink is installed after the
        // stage has set itself up.
        hosttest::captureLog();
        hosttest::takeHostCalls();
        JniBridge::clearCallLog();
        // Taken last, so that whatever the VM prints during the setup above is not charged to the
        // test.
        vmOutputBefore = hosttest::vmOutput().size();
    }
    void TearDown() override {
        EXPECT_FALSE(hosttest::env()->ExceptionCheck());
        // -Xcheck:jni reports misuse (unchecked exceptions, leaked or wrong references) here.
        EXPECT_EQ(hosttest::vmOutput().substr(vmOutputBefore), "");
    }
    eng::test::Stage stage{quietStage()};
    // Length of the VM's text when the test began. That text only grows, so everything past this
    // offset belongs to the current test.
    size_t vmOutputBefore = 0;
};

// The parameter is an index into hostcalls::rows(), not the row itself.
class JvmHostCallTest : public JvmTest, public testing::WithParamInterface<size_t> {};

TEST_P(JvmHostCallTest, ResolvesAndTheHostReceivesTheArguments) {
    const hostcalls::Row& row = hostcalls::rows()[GetParam()];
    row.call();
    const auto log = JniBridge::callLog();
    // A row makes exactly one bridge call; a second one would leave it unclear which entry the
    // checks below describe.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].found) << log[0].describe();
    const auto received = hosttest::takeHostCalls();
    // For these rows the lookup must succeed, yet no call may show up in the host's records.
    if (row.lookupOnly) {
        EXPECT_TRUE(received.empty());
    } else {
        EXPECT_EQ(received, std::vector<std::string>{javaRecord(row)});
    }
}

// The range excludes its end, so the indices run from 0 to size - 1, and a row added to the table
// becomes a test with no change here.
INSTANTIATE_TEST_SUITE_P(AllMembers, JvmHostCallTest, testing::Range(size_t(0), hostcalls::rows().size()),
                         hostcalls::rowName);

TEST_F(JvmTest, ClassPathWithDotAndSlashResolvesThroughTheBridgeOnly) {
    EXPECT_TRUE(JniBridge::lookUp("com.tollavine/AppActivity", "getCurrentVersion", "()I"));
    EXPECT_TRUE(JniBridge::lookUp("com.common.InAppManager", "nativeUpdateGoldOrGemsOnPurchase", "(I)V"));
    // Handed to the VM as written, the same text names no class.
    JNIEnv* env = hosttest::env();
    jclass raw = env->FindClass("com.tollavine/AppActivity");
    EXPECT_EQ(raw, nullptr);
    EXPECT_TRUE(env->ExceptionCheck());
    // A failed FindClass leaves its exception pending. It has to go before further JNI calls, and
    // TearDown would fail on it too.
    env->ExceptionClear();
}

TEST_F(JvmTest, QueriesAnswerTheConfiguredValues) {
    // 27 is the host.version property given when the VM started, and the 3 days below are
    // host.days; changing either there changes these expectations.
    EXPECT_EQ(Common::getCurrentVersion(), 27);
    EXPECT_TRUE(hosttest::waitForLog("#################current version ::  27", nullptr, std::chrono::seconds(0)));
    // The configured days until the box is emptied; the count then starts again from 0.
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(false), 3);
    // Asked twice with false to show that reading alone does not reset the count. The call with
    // true still answers the old 3, and only the one after it gives 0.
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(false), 3);
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(true), 3);
    EXPECT_EQ(Common::getDaysSpentSinceLastEgg(false), 0);
    const struct {
        const char* answer;
        bool available;
    } cases[] = {{"1", true}, {"0", false}, {"2", false}};
    // Only the answer 1 means available: 2 is not zero either, yet it must come out false. Both
    // classes are asked, since each has its own function for it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        hosttest::setSystemProperty("host.rewardAvailable", c.answer);
        EXPECT_EQ(Common::isRewardVideoAvailable(), c.available);
        EXPECT_EQ(CommonNuts::isRewardVideoAvailable(), c.available);
    }
    // System properties last as long as the VM, so the value is put back for the tests that
    // follow.
    hosttest::setSystemProperty("host.rewardAvailable", "1");
}

TEST_F(JvmTest, FailuresReturnZeroAndLeaveNoPendingException) {
    JNIEnv* env = hosttest::env();
    const struct {
        const char* what;
        const char* classPath;
        const char* method;
        const char* signature;
    } cases[] = {
        {"missing method", kHost, "noSuchMethod", "()I"},
        {"wrong signature", kHost, "getCurrentVersion", "(I)I"},
        {"missing class", "com.tollavine/NoSuchActivity", "getCurrentVersion", "()I"},
        {"method that throws", "hosttest.EngineThreadProbe", "fail", "()I"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<eng::HostArg> args =
            std::string(c.signature) == "(I)I" ? std::vector<eng::HostArg>{1} : std::vector<eng::HostArg>{};
        EXPECT_EQ(JniBridge::callStaticInt(c.classPath, c.method, c.signature, args), 0);
        EXPECT_FALSE(env->ExceptionCheck());
        // Fails in every case, the last included: fail is declared as ()I, so asking for it as ()V
        // finds no method.
        EXPECT_FALSE(JniBridge::callStaticVoid(c.classPath, c.method, "()V"));
        EXPECT_FALSE(env->ExceptionCheck());
    }
    EXPECT_FALSE(JniBridge::lookUp(kHost, "noSuchMethod", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    // A limit of zero accepts only a line that is already there, so the exception must have been
    // logged before the call returned.
    EXPECT_TRUE(hosttest::waitForLog("IllegalStateException: probe failure", nullptr, std::chrono::seconds(0)));
    // The call that threw did resolve.
    const auto log = JniBridge::callLog();
    // Each case logs two calls, the int one at 2k and the void one at 2k + 1. The throwing method
    // is case 3, so its int call is entry 6; entry 0 is the missing method.
    EXPECT_TRUE(log.at(6).found);
    EXPECT_FALSE(log.at(0).found);
}

TEST_F(JvmTest, TextsCrossTheBridgeAsUnicode) {
    // Java strings are UTF-16, so the flower, U+1F33C, crosses as the surrogate pair D83C DF3C and
    // has to come back as one four-byte UTF-8 sequence.
    const struct {
        std::string sent;
        std::string received;
    } cases[] = {
        {"Blume \xF0\x9F\x8C\xBC \xC3\xA9", "Blume \xF0\x9F\x8C\xBC \xC3\xA9"},  // outside the BMP, and U+00E9
        {"", ""},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},  // invalid UTF-8 becomes U+FFFD
    };
    for (const auto& c : cases) {
        Common::updateScreenName(c.sent);
        EXPECT_EQ(hosttest::takeHostCalls(), std::vector<std::string>{"changeScreenName(\"" + c.received + "\")"});
    }
}

TEST_F(JvmTest, UnattachedThreadIsAttachedForItsCalls) {
    JavaVM* vm = hosttest::vm();
    jint before = 0, during = 0;
    // The worker asks the VM about itself before and after a bridge call. JNI_EDETACHED turning
    // into JNI_OK shows that the bridge attached the thread and left it attached when the call
    // returned.
    std::thread worker([&] {
        JNIEnv* e = nullptr;
        before = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
        Common::setEvent("Run", "Start", "worker");
        during = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    });
    // Joining first makes the worker's writes to before and during visible here without a lock.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(during, JNI_OK);
    EXPECT_EQ(hosttest::takeHostCalls(), std::vector<std::string>{"setEvent(\"Run\", \"Start\", \"worker\")"});
}

TEST_F(JvmTest, AndroidEntryHandsTheVmToTheBridge) {
    // Clears the pointer that SetUp found in place, so the check below can pass only if the entry
    // function sets it again. Later tests need it back as well.
    JniBridge::setJavaVM(nullptr);
    mirabuddy_android_app_init(hosttest::env(), nullptr);
    EXPECT_EQ(JniBridge::getJavaVM(), hosttest::vm());
    EXPECT_TRUE(hosttest::waitForLog("mirabuddy_android_app_init", nullptr, std::chrono::seconds(0)));
}

// ---- natives ----

struct Posted {
    std::string text;
    std::thread::id postedOn;
    std::thread::id ranOn;
    bool ran = false;
};
// A JNI native gets no user pointer, so probePost reaches the running test's record through this
// global. It must be set before the Java thread starts and stay valid until the queued task has
// run.
Posted* gPosted = nullptr;

void JNICALL probePost(JNIEnv* env, jclass, jstring text) {
    gPosted->postedOn = std::this_thread::get_id();
    // Converted here because env and text are valid only on this thread and during this call. The
    // queued task runs later on another thread and therefore captures the finished std::string by
    // value.
    std::string value = JniBridge::toUtf8(env, text);
    eng::Director::getInstance()->runOnEngineThread([value] {
        gPosted->text = value;
        gPosted->ranOn = std::this_thread::get_id();
        gPosted->ran = true;
    });
}

TEST_F(JvmTest, NativeCalledFromAJavaThreadRunsAtTheNextFrameOnTheEngineThread) {
    JNIEnv* env = hosttest::env();
    jclass probe = env->FindClass("hosttest/EngineThreadProbe");
    ASSERT_NE(probe, nullptr);
    JNINativeMethod method{const_cast<char*>("post"), const_cast<char*>("(Ljava/lang/String;)V"),
                           reinterpret_cast<void*>(&probePost)};
    // Binds post to probePost by address, so this native needs no exported symbol.
    ASSERT_EQ(env->RegisterNatives(probe, &method, 1), JNI_OK);
    Posted posted;
    gPosted = &posted;

    jmethodID fromThread = env->GetStaticMethodID(probe, "postFromThread", "(Ljava/lang/String;)V");
    jstring text = JniBridge::toJava(env, "ping \xC3\xA9");
    env->CallStaticVoidMethod(probe, fromThread, text);  // returns once the Java thread has ended
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(probe);

    EXPECT_NE(posted.postedOn, std::this_thread::get_id());
    // The Java thread has ended, yet its text is still only queued: one task is pending, and the
    // step below is what runs it on this thread.
    EXPECT_FALSE(posted.ran);
    EXPECT_EQ(stage.director()->pendingEngineTasks(), 1u);
    stage.step();
    EXPECT_TRUE(posted.ran);
    EXPECT_EQ(posted.ranOn, std::this_thread::get_id());
    EXPECT_EQ(posted.text, "ping \xC3\xA9");
    gPosted = nullptr;
}

TEST_F(JvmTest, HostFindsEveryNativeByItsExportedName) {
    JNIEnv* env = hosttest::env();
    jclass host = env->FindClass("com/tollavine/AppActivity");
    jclass inApp = env->FindClass("com/common/InAppManager");
    ASSERT_TRUE(host && inApp);
    jstring id = JniBridge::toJava(env, "abc");
    jstring list = JniBridge::toJava(env, "3,,4");
    // The arguments pass through C varargs, where nothing converts them to the parameter types in
    // sig. Callers therefore write jint(4) or jobject(nullptr) instead of a bare number or
    // nullptr.
    auto call = [&](jclass cls, const char* name, const char* sig, auto... args) {
        jmethodID m = env->GetStaticMethodID(cls, name, sig);
        // Returns from the lambda only, so one missing method is reported and the remaining
        // natives are still tried.
        ASSERT_NE(m, nullptr) << name;
        env->CallStaticVoidMethod(cls, m, args...);
        if (env->ExceptionCheck()) {  // UnsatisfiedLinkError when the export is missing
            env->ExceptionClear();
            ADD_FAILURE() << name << " is not bound to an export";
        }
    };
    call(host, "saveScore", "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;)V", jobject(nullptr), id, list);
    call(host, "saveAchievement", "(Ljava/lang/Object;Ljava/lang/String;)V", jobject(nullptr), list);
    call(host, "saveAchievementStatus", "(Ljava/lang/Object;Ljava/lang/String;)V", jobject(nullptr), list);
    call(host, "savePowersAndGoldEgg", "(Ljava/lang/Object;Ljava/lang/String;I)V", jobject(nullptr), list, jint(1500));
    call(host, "nativeSetLoggedIn", "(Z)V", jboolean(JNI_TRUE));
    call(host, "onRewardVideoCompleted", "()V");
    call(inApp, "nativeUpdateGoldOrGemsOnPurchase", "(I)V", jint(4));
    call(host, "saveScore", "(Ljava/lang/Object;Ljava/lang/String;Ljava/lang/String;)V", jobject(nullptr),
         jstring(nullptr), jstring(nullptr));
    env->DeleteLocalRef(id);
    env->DeleteLocalRef(list);
    env->DeleteLocalRef(host);
    env->DeleteLocalRef(inApp);

    std::vector<std::string> texts;
    for (const auto& l : hosttest::logLines()) texts.push_back(l.text);
    // Compares the whole log in order, so an extra line fails the test just as a missing one does.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "host callback saveScore: account \"abc\", scores \"3,,4\"",
                         "host callback saveAchievement: \"3,,4\"",
                         "host callback saveAchievementStatus: \"3,,4\"",
                         "host callback savePowersAndGoldEgg: powers \"3,,4\", gold 1500",
                         "host callback nativeSetLoggedIn: true",
                         "host callback onRewardVideoCompleted",
                         "host callback nativeUpdateGoldOrGemsOnPurchase: item 4",
                         "host callback saveScore: account \"\", scores \"\"",  // null texts arrive empty
                     }));
}

TEST_F(JvmTest, RewardVideoAndPurchaseCompleteLaterFromAHostThread) {
    hosttest::setSystemProperty("host.rewardComplete", "true");
    Common::showRewardVideo();
    hosttest::LogLine line;
    ASSERT_TRUE(hosttest::waitForLog("host callback onRewardVideoCompleted", &line));
    // The line carries the id of the thread that logged it, which shows that the callback did not
    // run inside showRewardVideo on the test's thread.
    EXPECT_NE(line.thread, std::this_thread::get_id());
    hosttest::setSystemProperty("host.rewardComplete", "false");

    // Were the refused purchase completed after all, its callback (due at once) would come before
    // the later purchase's (due 200 ms after it): once that one is in, item 2 is known not to come.
    hosttest::setSystemProperty("host.purchaseDelayMs", "0");
    Common::buyInappItem(2);  // refused: host.purchaseFail is true
    hosttest::setSystemProperty("host.purchaseFail", "false");
    hosttest::setSystemProperty("host.purchaseDelayMs", "200");
    CommonNuts::buyInappItem(5);
    ASSERT_TRUE(hosttest::waitForLog("host callback nativeUpdateGoldOrGemsOnPurchase: item 5", &line));
    EXPECT_NE(line.thread, std::this_thread::get_id());
    for (const auto& l : hosttest::logLines()) EXPECT_EQ(l.text.find("item 2"), std::string::npos) << l.text;
    // Purchases are refused again from here on, as they were when the VM started.
    hosttest::setSystemProperty("host.purchaseFail", "true");
    hosttest::setSystemProperty("host.purchaseDelayMs", "1000");
}

}  // namespace
