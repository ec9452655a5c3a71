/*
 * These tests drive the social plugin double and the message box record through scripted answers
 * and stepped frames. A request takes its scripted answer, if there is one, at the moment of the
 * call, but its callback runs only when the stage steps, so each test sends, checks that nothing
 * has come yet, steps, then reads what arrived. The plugin, the boxes and the language are state
 * shared by the whole process, which is why tests reset them before counting from zero again.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/media_fixtures.h"
#include "support/stage.h"

using namespace eng;

namespace {

struct Received {
    // No result in these tests uses -99, so a callback that never ran can't pass for success (0)
    // or cancel (1).
    int code = -99;
    std::string text;
    int calls = 0;
};

// The callback keeps a reference to r, so r must stay alive and in place until the result is
// delivered or a reset drops it. The call count exposes a result delivered twice.
SocialPlugin::ResultCallback into(Received& r) {
    return [&r](int code, const std::string& text) {
        r.code = code;
        r.text = text;
        ++r.calls;
    };
}

class PlatformTest : public ::testing::Test {
protected:
    test::MediaReset media;
    test::Stage stage;
    SocialPlugin* social() { return SocialPlugin::getInstance(); }
};

}  // namespace

TEST_F(PlatformTest, AppRequestResultsArriveOnALaterFrameNeverInsideTheCall) {
    struct Case {
        const char* name;
        // Left empty, the plugin makes up its own success, numbered by request.
        std::optional<SocialPlugin::Result> scripted;
        int code;
        std::string text;
        // The step on which the result must arrive. A scripted delay of 0 counts as 1, as the last
        // case shows.
        int frames;
    };
    const Case cases[] = {
        {"default success", std::nullopt, 0, "{\"request\":\"1\"}", 1},
        {"scripted success", SocialPlugin::Result{0, "{\"request\":\"77\",\"to\":[\"a\"]}", 1}, 0,
         "{\"request\":\"77\",\"to\":[\"a\"]}", 1},
        {"user cancel", SocialPlugin::Result{SocialPlugin::kUserCanceledCode, SocialPlugin::kUserCanceledText, 1},
         1, "{\"error_message\":\"User canceled request\"}", 1},
        {"failure after three frames", SocialPlugin::Result{3, "{\"error_message\":\"network\"}", 3}, 3,
         "{\"error_message\":\"network\"}", 3},
        {"zero frames still waits one", SocialPlugin::Result{0, "ok", 0}, 0, "ok", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever an earlier case left behind, so the pending count of 1 below belongs to
        // this case alone.
        SocialPlugin::reset();
        if (c.scripted) social()->scriptResult(*c.scripted);
        Received got;
        social()->appRequest({{"message", "Play with me"}, {"title", "Invite"}}, into(got));
        EXPECT_EQ(got.calls, 0);
        EXPECT_EQ(social()->pendingResults(), 1u);
        // Covers the frames before the due one: for 3 frames it steps twice without a call and the
        // step after the loop delivers; for 1 frame it doesn't run.
        for (int f = 1; f < c.frames; ++f) {
            stage.step();
            EXPECT_EQ(got.calls, 0) << "frame " << f;
        }
        stage.step();
        EXPECT_EQ(got.calls, 1);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(social()->pendingResults(), 0u);
        // Extra frames show that a delivered result isn't sent again.
        stage.step(3);
        EXPECT_EQ(got.calls, 1);
    }
}

TEST_F(PlatformTest, RequestsAreRecordedWithTheLoginStateAndScriptedResultsGoInOrder) {
    EXPECT_FALSE(social()->isLoggedIn());
    // Scripts form a queue: the first request takes the cancel, the second takes "second", and the
    // third finds the queue empty and gets the default answer.
    social()->scriptCancel();
    social()->scriptResult({0, "second", 1});
    Received first, second, third;
    social()->appRequest({{"message", "m1"}, {"title", "t1"}}, into(first));
    // Changed between two requests to show that each record keeps the login state of its own
    // moment, not the latest one.
    social()->setLoggedIn(true);
    social()->appRequest({{"message", "m2"}, {"title", "t2"}}, into(second));
    social()->appRequest({{"message", "m3"}, {"title", "t3"}}, into(third));
    // No frame has passed yet, so scripts are used up when a request is made, not when its result
    // arrives.
    EXPECT_EQ(social()->scriptedResultsLeft(), 0u);
    stage.step();
    EXPECT_EQ(first.text, SocialPlugin::kUserCanceledText);
    EXPECT_NE(first.code, 0);
    EXPECT_EQ(second.text, "second");
    EXPECT_EQ(third.code, 0);
    // The number is 3 because requests answered by a script are counted too.
    EXPECT_EQ(third.text, "{\"request\":\"3\"}");

    const auto& reqs = social()->getRequests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].params.at("message"), "m1");
    EXPECT_EQ(reqs[0].params.at("title"), "t1");
    EXPECT_FALSE(reqs[0].loggedIn);
    EXPECT_TRUE(reqs[1].loggedIn);
    for (const auto& r : reqs) EXPECT_TRUE(r.delivered);
}

TEST_F(PlatformTest, AGoneRequesterIsSafeWhenItsCallbackGuardsItself) {
    stage.run(Scene::create());  // the popup's parent
    Node* popup = Node::create();
    stage.scene()->addChild(popup);
    Weak<Node> weak(popup);
    bool ranWithPopup = false, ran = false;
    // A delay of two frames leaves time to remove the popup while its result is still on the way.
    social()->scriptResult({SocialPlugin::kUserCanceledCode, SocialPlugin::kUserCanceledText, 2});
    // Captures the weak handle, not the raw pointer, so the callback can find out that the popup
    // has gone. The two flags tell "ran without the popup" from "didn't run".
    social()->appRequest({{"message", "m"}, {"title", "t"}}, [weak, &ran, &ranWithPopup](int, const std::string&) {
        ran = true;
        if (Node* p = weak.get()) ranWithPopup = p->getParent() != nullptr;
    });
    popup->removeFromParent();
    stage.step(2);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranWithPopup);

    // A reset drops results still on their way.
    bool late = false;
    social()->appRequest({}, [&late](int, const std::string&) { late = true; });
    // The request above would arrive on the next frame; resetting before any step drops it.
    SocialPlugin::reset();
    stage.step(3);
    EXPECT_FALSE(late);
}

TEST_F(PlatformTest, MessageBoxesAreRecordedLiterallyAndTheLanguageIsConfigurable) {
    std::vector<std::string> shown;
    setMessageBoxHandler([&shown](const std::string& text, const std::string& title) { shown.push_back(title + ": " + text); });
    // The percent sign, line break and quotes must come through unchanged, which shows that the
    // text isn't used as a format string.
    MessageBox("100% done %s\n{\"a\":1}", "Well done");
    // An empty box is recorded and handed to the handler as well, so both counts reach 2.
    MessageBox("", "");
    ASSERT_EQ(getMessageBoxes().size(), 2u);
    EXPECT_EQ(getMessageBoxes()[0].text, "100% done %s\n{\"a\":1}");
    EXPECT_EQ(getMessageBoxes()[0].title, "Well done");
    EXPECT_EQ(shown.front(), "Well done: 100% done %s\n{\"a\":1}");

    EXPECT_EQ(currentLanguageCode(), "en");
    setCurrentLanguageCode("nl");
    EXPECT_EQ(currentLanguageCode(), "nl");
    resetPlatform();
    EXPECT_EQ(currentLanguageCode(), "en");
    EXPECT_TRUE(getMessageBoxes().empty());
    MessageBox("after reset", "t");
    EXPECT_EQ(shown.size(), 2u);  // the handler went with the reset
}

TEST_F(PlatformTest, ARecordOfRequestsAndMessageBoxesKeepsTheRecentOnesOfALongSession) {
    // A slow result whose request leaves the record before it arrives still gets it.
    Received slow;
    social()->scriptResult({0, "slow", 5});
    social()->appRequest({{"message", "first"}}, into(slow));
    const size_t requests = 3 * SocialPlugin::kRequestRecordLimit;
    // Sized once up front: the callbacks keep references to its elements, and growing it later
    // would leave them dangling. Element 0 stays unused, as request 0 reports to slow.
    std::vector<Received> got(requests);
    for (size_t i = 1; i < requests; ++i) social()->appRequest({{"message", std::to_string(i)}}, into(got[i]));
    // Five frames cover the slow result as well as the default ones, which need a single frame.
    stage.step(5);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(slow.text, "slow");
    EXPECT_EQ(got.back().text, "{\"request\":\"" + std::to_string(requests) + "\"}");  // numbered on, past the drops
    EXPECT_EQ(social()->pendingResults(), 0u);
    const auto& reqs = social()->getRequests();
    ASSERT_EQ(reqs.size(), SocialPlugin::kRequestRecordLimit);
    EXPECT_EQ(social()->requestCount(), requests);
    EXPECT_EQ(reqs.back().params.at("message"), std::to_string(requests - 1));
    // The oldest go first. If the limit were 10, 30 requests would leave the messages "20" to
    // "29".
    EXPECT_EQ(reqs.front().params.at("message"), std::to_string(requests - SocialPlugin::kRequestRecordLimit));
    for (const auto& r : reqs) EXPECT_TRUE(r.delivered);

    for (size_t i = 0; i < 3 * kMessageBoxRecordLimit; ++i) MessageBox("text " + std::to_string(i), "title");
    ASSERT_EQ(getMessageBoxes().size(), kMessageBoxRecordLimit);
    EXPECT_EQ(getMessageBoxes().back().text, "text " + std::to_string(3 * kMessageBoxRecordLimit - 1));
    EXPECT_EQ(getMessageBoxes().front().text, "text " + std::to_string(2 * kMessageBoxRecordLimit));
}
