// The host bridge without a Java VM: the in-process host's registry, the argument check against
// the signature, the call log and natives fired through the engine-thread queue.

#include <gtest/gtest.h>

#include <thread>

#include "engine/jni_bridge.h"
#include "support/stage.h"

using eng::HostArg;
using eng::InProcessHost;
using eng::JniBridge;

namespace {

// Mixes a dot and a slash on purpose; the log and the trace show this spelling unchanged.
constexpr char kHost[] = "com.tollavine/AppActivity";

// Handlers, the no-host switch and the call log are static state shared by the whole process, so
// the fixture clears them on both sides of each test.
class InProcessHostTest : public testing::Test {
protected:
    InProcessHostTest() {
        InProcessHost::reset();
        JniBridge::clearCallLog();
    }
    // Runs before stage is destroyed. It also drops handlers that captured locals of the test
    // body, which are gone by now.
    ~InProcessHostTest() override {
        InProcessHost::reset();
        JniBridge::clearCallLog();
    }
    // Supplies the engine log that stage.logged() searches and the frames that run queued natives.
    eng::test::Stage stage;
};

TEST_F(InProcessHostTest, DotsAndSlashesBothSeparatePackages) {
    EXPECT_EQ(JniBridge::toJniClassName("com.tollavine/AppActivity"), "com/tollavine/AppActivity");
    EXPECT_EQ(JniBridge::toJniClassName("com.common.InAppManager"), "com/common/InAppManager");
    // Registered under one spelling, yet the loop must reach it through all three, so registration
    // and calls have to normalise the path alike.
    InProcessHost::setResult("com/tollavine/AppActivity", "getCurrentVersion", "()I", 11);
    for (const char* path : {"com.tollavine/AppActivity", "com.tollavine.AppActivity", "com/tollavine/AppActivity"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(JniBridge::callStaticInt(path, "getCurrentVersion", "()I"), 11);
    }
    // The log keeps the path as the caller wrote it.
    EXPECT_EQ(JniBridge::callLog().at(0).classPath, "com.tollavine/AppActivity");
}

TEST_F(InProcessHostTest, HandlerReceivesTheArgumentsInOrder) {
    std::vector<HostArg> seen;
    // The signature mixes the three kinds the bridge passes, int, string and float, so a swap or a
    // wrong conversion shows up in seen.
    InProcessHost::set(kHost, "mix", "(ILjava/lang/String;F)V", [&seen](const std::vector<HostArg>& args) {
        seen = args;
        return 99;  // ignored by a void call
    });
    // True means that the method resolved and the arguments fitted, whatever the handler returned.
    EXPECT_TRUE(JniBridge::callStaticVoid(kHost, "mix", "(ILjava/lang/String;F)V", {4, "four", 4.5f}));
    EXPECT_EQ(seen, (std::vector<HostArg>{4, "four", 4.5f}));
    // A method without a handler resolves and answers 0.
    bool found = false;
    // Since 0 is also the answer of a failed call, found is what tells the two apart.
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "unconfigured", "()I", {}, &found), 0);
    EXPECT_TRUE(found);
}

// A mismatch is refused before the handler runs, and the refusal is still logged as an attempt.
TEST_F(InProcessHostTest, ArgumentsThatDoNotFitTheSignatureCallNothing) {
    int calls = 0;
    // intCall picks the entry point, so a return type that contradicts it is tested alongside
    // wrong arguments.
    const struct {
        const char* signature;
        std::vector<HostArg> args;
        bool intCall;
    } cases[] = {
        {"(I)V", {"text"}, false},         // wrong kind
        {"(I)V", {1.5f}, false},           // float for int
        {"(FF)V", {1.0f}, false},          // too few
        {"()V", {1}, false},               // too many
        {"(J)V", {1}, false},              // a kind the bridge does not pass
        {"(Ljava/lang/Object;)V", {"x"}, false},
        {"()I", {}, false},                // void call of an int method
        {"()V", {}, true},                 // int call of a void method
        {"()", {}, false},                 // malformed
        {"", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        // The handler is registered under the very signature being called, so a failure comes from
        // the check and not from a missing method.
        InProcessHost::set(kHost, "m", c.signature, [&calls](const std::vector<HostArg>&) { return ++calls; });
        // Leaves exactly one entry per case, which the size check below relies on.
        JniBridge::clearCallLog();
        if (c.intCall) {
            EXPECT_EQ(JniBridge::callStaticInt(kHost, "m", c.signature, c.args), 0);
        } else {
            EXPECT_FALSE(JniBridge::callStaticVoid(kHost, "m", c.signature, c.args));
        }
        // Stops the test before the index below could read an empty log.
        ASSERT_EQ(JniBridge::callLog().size(), 1u);
        EXPECT_FALSE(JniBridge::callLog()[0].found);
    }
    // The counter is shared by all cases, so one handler run in any of them fails here.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(stage.logged("arguments do not fit"));
}

TEST_F(InProcessHostTest, NoHostFailsEveryLookupUntilReset) {
    InProcessHost::setResult(kHost, "getCurrentVersion", "()I", 11);
    // Even the method configured just above is out of reach now, so its 11 turns into 0.
    InProcessHost::setNoHost(true);
    EXPECT_FALSE(JniBridge::lookUp(kHost, "updateTopScoreLeaderboard", "(Ljava/lang/String;I)V"));
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "getCurrentVersion", "()I"), 0);
    EXPECT_FALSE(JniBridge::callStaticVoid(kHost, "hideAdBanner", "()V"));
    // Undoes both the switch and the registrations: lookups succeed again, but getCurrentVersion
    // answers 0 instead of 11.
    InProcessHost::reset();
    EXPECT_TRUE(JniBridge::lookUp(kHost, "updateTopScoreLeaderboard", "(Ljava/lang/String;I)V"));
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "getCurrentVersion", "()I"), 0);  // handlers went too
    const auto log = JniBridge::callLog();
    // Three attempts without a host and two after the reset. Resetting the host leaves the call
    // log alone, and a bare lookup is logged too.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_TRUE(log[0].lookupOnly);
    EXPECT_FALSE(log[0].found);
    EXPECT_TRUE(log[3].found);
}

TEST_F(InProcessHostTest, HandlerMayCallTheHostAgain) {
    // The bridge must not hold a non-recursive lock while a handler runs, or this nested call
    // would deadlock. The inner 41 plus 1 gives the 42 expected below.
    InProcessHost::set(kHost, "outer", "()I", [](const std::vector<HostArg>&) {
        return JniBridge::callStaticInt(kHost, "inner", "()I") + 1;
    });
    InProcessHost::setResult(kHost, "inner", "()I", 41);
    EXPECT_EQ(JniBridge::callStaticInt(kHost, "outer", "()I"), 42);
    const auto log = JniBridge::callLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "outer");  // logged when attempted, before its handler runs
    EXPECT_EQ(log[1].method, "inner");
}

TEST_F(InProcessHostTest, CallLogKeepsTheNewestCalls) {
    // 5000 has to exceed kCallLogLimit, or nothing would be pushed out. Each k marks its call, so
    // the log's ends show which calls survived.
    for (int k = 0; k < 5000; ++k) JniBridge::callStaticVoid(kHost, "showInterstitialAd", "(I)V", {k});
    const auto log = JniBridge::callLog();
    ASSERT_EQ(log.size(), JniBridge::kCallLogLimit);
    // With a limit of N, the calls numbered 5000 - N to 4999 remain. The cast keeps the
    // subtraction in signed ints.
    EXPECT_EQ(log.front().args.at(0).i, 5000 - int(JniBridge::kCallLogLimit));
    EXPECT_EQ(log.back().args.at(0).i, 4999);
}

TEST_F(InProcessHostTest, CallLogIsSafeFromSeveralThreads) {
    std::vector<std::thread> threads;
    // Together the threads fill the log exactly: none of their calls may be lost.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            // The limit must be divisible by 4, or the rounded shares would add up to less than
            // the size expected below.
            for (size_t k = 0; k < JniBridge::kCallLogLimit / 4; ++k) JniBridge::callStaticVoid(kHost, "hideRectAd", "()V");
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(JniBridge::callLog().size(), JniBridge::kCallLogLimit);
}

TEST_F(InProcessHostTest, FiredNativesRunOnTheEngineThreadAtTheirFrame) {
    // Holds each native's name and the frame it ran in. It needs no lock, because the host thread
    // only queues work and is joined before the test reads the list.
    std::vector<std::pair<std::string, uint64_t>> ran;
    // The test's own thread steps the stage, which makes it the engine thread.
    const auto engineThread = std::this_thread::get_id();
    bool onEngineThread = true;
    // Builds a native that records itself. The name is captured by value because the parameter is
    // gone by the time the native runs.
    auto entry = [&](const char* name) {
        return [&, name] {
            onEngineThread = onEngineThread && std::this_thread::get_id() == engineThread;
            ran.emplace_back(name, stage.director()->getFrameCount());
        };
    };
    const uint64_t start = stage.director()->getFrameCount();
    std::thread host([&] {
        InProcessHost::fire(entry("now"));
        // The second argument delays the native by that many frames; the call above leaves it out
        // and runs at the next frame.
        InProcessHost::fire(entry("after two"), 2);
    });
    host.join();
    // Both fire() calls have returned, yet nothing has run: they queue without waiting for the
    // engine.
    EXPECT_TRUE(ran.empty());
    // The first native runs by start + 1 and the second two frames later, so four frames cover
    // both with one to spare.
    stage.step(4);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_TRUE(onEngineThread);
    EXPECT_EQ(ran[0].first, "now");
    EXPECT_EQ(ran[1].first, "after two");
    EXPECT_EQ(ran[1].second - ran[0].second, 2u);
    EXPECT_LE(ran[0].second, start + 1);
}

TEST_F(InProcessHostTest, NoVmMeansNoEnvironment) {
    EXPECT_EQ(JniBridge::getJavaVM(), nullptr);
    EXPECT_EQ(JniBridge::getEnv(), nullptr);
    // With neither an environment nor a string to read, the conversion gives empty text instead of
    // failing.
    EXPECT_EQ(JniBridge::toUtf8(nullptr, nullptr), "");
}

}  // namespace

TEST_F(InProcessHostTest, TheTraceShowsEachCallWithItsAnswerAndEachCallback) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it has to be removed before the test ends.
    JniBridge::setTrace([&lines](const std::string& line) { lines.push_back(line); });
    // Answers 1 + 6 = 7, the value that the first expected line shows after the arrow.
    InProcessHost::set(kHost, "getDaysSpentSinceLastEgg", "(I)I", [](const std::vector<HostArg>& a) { return a[0].i + 6; });
    JniBridge::callStaticInt(kHost, "getDaysSpentSinceLastEgg", "(I)I", {1});
    // Strings are traced in quotes, which keeps the empty third one visible.
    JniBridge::callStaticVoid(kHost, "setEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                              {"a", "b", ""});
    // A refused call is traced as "not found", the same as a missing method, with its arguments
    // printed as they were given.
    JniBridge::callStaticVoid(kHost, "showRectAd", "(FF)V", {1});  // an int where floats belong
    JniBridge::lookUp(kHost, "submitScore", "()V");
    // A callback has no class, signature or answer in its line, and the comma inside "3,4" stays
    // within one quoted argument.
    JniBridge::traceCallback("saveScore", {"id", "3,4"});
    InProcessHost::setNoHost(true);
    JniBridge::callStaticInt(kHost, "getCurrentVersion", "()I");
    JniBridge::setTrace({});
    JniBridge::callStaticVoid(kHost, "showAdBanner", "()V");  // the trace is off again

    // The comparison is exact in text, count and order. The showAdBanner call made after the trace
    // ended must not appear.
    const std::vector<std::string> expected = {
        "call com.tollavine/AppActivity.getDaysSpentSinceLastEgg(I)I (1) -> 7",
        "call com.tollavine/AppActivity.setEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V "
        "(\"a\", \"b\", \"\") -> done",
        "call com.tollavine/AppActivity.showRectAd(FF)V (1) -> not found",
        "call com.tollavine/AppActivity.submitScore()V () -> found (looked up only)",
        "callback saveScore(\"id\", \"3,4\")",
        "call com.tollavine/AppActivity.getCurrentVersion()I () -> not found",
    };
    EXPECT_EQ(lines, expected);
}
