/*
 * Loads small skeletons from JSON and checks what they report, draw and play. The fixture
 * registers one flower skeleton and runs a scene; a typical test creates a node, starts or queues
 * entries on numbered tracks, steps the stage by a fixed time and then reads the track state, the
 * recorded history, the log or the last display list. Tracks move through those steps while the
 * node is in the running scene, except where a test calls advance itself. Durations and step
 * counts are chosen together, so a change to the flower's table shifts the expected times and pass
 * counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "support/media_fixtures.h"
#include "support/stage.h"

using namespace eng;

namespace {

using Entry = SkeletonAnimation::TrackEntry;
using EventType = SkeletonAnimation::EventType;

// Durations that are exact in binary, stepped with an exact divisor of 0.1 s.
constexpr float kDt = 0.05f;

// The order matters: getAnimationNames is expected to give the names in this sequence. sleep lasts
// no time and serves as the zero-length entry.
const test::AnimationList kFlower = {{"idle", 1.0f}, {"jump", 0.5f}, {"hit", 0.25f},
                                     {"stand", 1.0f}, {"wave", 2.0f}, {"sleep", 0.0f}};

class SkeletonTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the stage goes first and this one last; keep it
    // above stage.
    test::MediaReset media;
    test::Stage stage;
    Scene* scene = nullptr;

    void SetUp() override {
        // The skeleton is 80 x 120 in its own units, and the placeholder rects expected below
        // derive from that. No page picture is registered here, so a quad has no texture until a
        // test adds spine/flower.png.
        test::addSkeletonFixture("spine/flower.json", "spine/flower.atlas", kFlower, Size(80, 120));
        scene = Scene::create();
        stage.run(scene);
    }
    SkeletonAnimation* flower(float scale = 1.0f) {
        auto* s = SkeletonAnimation::createWithJsonFile("spine/flower.json", "spine/flower.atlas", scale);
        scene->addChild(s);
        return s;
    }
    static std::string currentName(const SkeletonAnimation* s, int track = 0) {
        const Entry* e = s->getCurrent(track);
        return e ? e->name : std::string("-");
    }
    /// Steps until the track's current entry is `name`; when it started, in seconds from now, or -1.
    float timeUntil(SkeletonAnimation* s, const std::string& name, float limit = 10) {
        // The name is checked before each step, so an entry already playing is found at t = 0.
        // limit is in stage seconds and ends the loop if the entry never comes.
        for (float t = 0; t < limit; t += kDt) {
            // An entry may start partway through a step, and elapsed holds what it has played
            // since: found at t = 0.55 with 0.05 played, it started at 0.5. The result is
            // therefore the same if rounding lets the switch fall one step later.
            if (currentName(s) == name) return t - s->getCurrent(0)->elapsed;
            stage.step(1, kDt);
        }
        return -1;
    }
};

}  // namespace

TEST_F(SkeletonTest, ReadsAnimationNamesDurationsAndCountFromTheJson) {
    SkeletonAnimation* s = flower(0.5f);
    ASSERT_TRUE(s->isLoaded());
    EXPECT_EQ(s->getAnimationCount(), 6);  // the six-animation flower picture
    EXPECT_EQ(s->getAnimationNames(), (std::vector<std::string>{"idle", "jump", "hit", "stand", "wave", "sleep"}));
    for (const auto& [name, seconds] : kFlower) EXPECT_FLOAT_EQ(s->getDuration(name), seconds) << name;
    EXPECT_TRUE(s->hasAnimation("wave"));
    // Names are case-sensitive. An unknown name has a duration of 0, the same as the existing
    // sleep, so only hasAnimation tells the two apart.
    EXPECT_FALSE(s->hasAnimation("Wave"));
    EXPECT_EQ(s->getDuration("none"), 0);
    EXPECT_EQ(s->getJsonFile(), "spine/flower.json");
    EXPECT_EQ(s->getJsonPath(), FileUtils::getInstance()->fullPathForFilename("spine/flower.json"));
    EXPECT_FLOAT_EQ(s->getSkeletonScale(), 0.5f);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_TRUE(stage.logLines().empty());

    // The duration is the largest time anywhere in the animation's timelines, not the last key.
    FileUtils::getInstance()->addVirtualFile("spine/deep.json", std::string(R"({
        "animations": {
            "a": {"bones": {"b1": {"rotate": [{"time": 0}, {"time": 1.5}], "scale": [{"time": 0.5}]}},
                  "slots": {"s": {"color": [{"time": 2.25, "color": "ffffffff"}, {"time": 1}]}},
                  "events": [{"time": 0.75, "name": "step"}]},
            "b": {},
            "c": {"deform": {"default": {"s": {"m": [{"time": 3, "vertices": [1, 2]}]}}}}
        }})"));
    auto* deep = SkeletonAnimation::createWithJsonFile("spine/deep.json", "spine/flower.atlas");
    EXPECT_EQ(deep->getAnimationCount(), 3);
    // The bones end at 1.5, the slots at 2.25 and the events at 0.75. The 2.25 key is followed by
    // one at 1, so looking at last keys alone would give 1.5.
    EXPECT_FLOAT_EQ(deep->getDuration("a"), 2.25f);
    EXPECT_FLOAT_EQ(deep->getDuration("b"), 0);
    EXPECT_FLOAT_EQ(deep->getDuration("c"), 3);
}

TEST_F(SkeletonTest, DrawsOnePlaceholderQuadFromTheAtlasPage) {
    SkeletonAnimation* s = flower(0.5f);
    s->setPosition(Vec2(200, 100));
    stage.step();
    auto quads = [&] {
        std::vector<DrawCommand> out;
        for (const DrawCommand& c : stage.director()->getLastDisplayList().commands)
            if (c.node == s) out.push_back(c);
        return out;
    };
    ASSERT_EQ(quads().size(), 1u);
    // The rect is in the node's own coordinates, so the position (200, 100) does not show in it.
    // The width of 80 x 0.5 = 40 is centred on x 0, which puts the left edge at -20.
    EXPECT_EQ(quads()[0].quad.rect, Rect(-20, 0, 40, 60));  // the skeleton's 80 x 120, scaled, standing on y 0
    EXPECT_TRUE(quads()[0].quad.texture.empty());            // the page picture is not there

    FileUtils::getInstance()->addVirtualFile("spine/flower.png", std::string("png"));
    SkeletonAnimation* paged = flower(1.0f);
    EXPECT_EQ(paged->getPlaceholderTexture(), FileUtils::getInstance()->fullPathForFilename("spine/flower.png"));
    EXPECT_EQ(paged->getPlaceholderRect(), Rect(-40, 0, 80, 120));
}

TEST_F(SkeletonTest, ASkeletonLargerThanAPictureCanBeIsNotDrawnButKeepsItsAnimations) {
    const std::string anims = R"("animations": {"idle": {"bones": {"b": {"rotate": [{"time": 1.5}]}}}})";
    // 1e308 fits a double but not a float, 1e39 is also past the float range of about 3.4e38, and
    // 16385 is one over the limit in one dimension. The 16384 case is drawn at scale 2, so the
    // limit applies to the size in the JSON and not to the scaled 32768.
    struct Case {
        const char* name;
        const char* size;
        bool drawn;
    } cases[] = {
        {"spine/huge.json", R"("width": 1e308, "height": 1e308)", false},
        {"spine/wide.json", R"("width": 16385, "height": 10)", false},
        {"spine/tall.json", R"("width": 10, "height": 1e39)", false},
        {"spine/largest.json", R"("width": 16384, "height": 16384)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.clearLog();
        FileUtils::getInstance()->addVirtualFile(c.name, "{\"skeleton\": {" + std::string(c.size) + "}, " + anims + "}");
        auto* s = SkeletonAnimation::createWithJsonFile(c.name, "spine/flower.atlas", 2.0f);
        scene->addChild(s);
        stage.step();
        size_t quads = 0;
        for (const DrawCommand& d : stage.director()->getLastDisplayList().commands)
            if (d.node == s) ++quads;
        EXPECT_EQ(quads, c.drawn ? 1u : 0u);
        // Skeletons of earlier cases stay in the scene. The last case expects no such line
        // although three undrawn ones are stepped with it, so the message has to come once per
        // skeleton and not once per frame.
        EXPECT_EQ(stage.countLogged("it is not drawn"), c.drawn ? 0u : 1u);
        EXPECT_TRUE(s->isLoaded());
        EXPECT_FLOAT_EQ(s->getDuration("idle"), 1.5f);
        const Size size = s->getSkeletonSize();
        EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height));
    }
}

TEST_F(SkeletonTest, MissingOrUnreadableFilesGiveAnEmptySkeletonThatRecordsEveryCall) {
    FileUtils* files = FileUtils::getInstance();
    files->addVirtualFile("bad/garbage.json", std::string("{\"animations\": {\"idle\": "));
    files->addVirtualFile("bad/empty.json", std::string());
    files->addVirtualFile("bad/array.json", std::string("[1, 2, 3]"));
    // Nested 200,000 deep: unclosed, and closed (well-formed, but deeper than any skeleton).
    const size_t deep = 200000;
    // A parser that recurses for each bracket could exhaust the stack on these two; they have to
    // fail like the other bad files.
    files->addVirtualFile("bad/unclosed.json", "{\"animations\": {\"idle\": " + std::string(deep, '['));
    files->addVirtualFile("bad/deep.json", "{\"animations\": {\"idle\": {\"bones\": " + std::string(deep, '[') +
                                               std::string(deep, ']') + "}}}");
    struct Case {
        const char* json;
        const char* atlas;
    };
    // A good JSON beside a missing atlas fails as well: such a skeleton reports no animations, not
    // those of its JSON.
    const Case cases[] = {
        {"bad/missing.json", "spine/flower.atlas"},
        {"spine/flower.json", "bad/missing.atlas"},
        {"bad/garbage.json", "spine/flower.atlas"},
        {"bad/empty.json", "spine/flower.atlas"},
        {"bad/array.json", "spine/flower.atlas"},
        {"bad/unclosed.json", "spine/flower.atlas"},
        {"bad/deep.json", "spine/flower.atlas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json + std::string(" + ") + c.atlas);
        stage.clearLog();
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 0.8f);
        ASSERT_NE(s, nullptr);
        scene->addChild(s);
        EXPECT_FALSE(s->isLoaded());
        EXPECT_EQ(s->getAnimationCount(), 0);
        EXPECT_EQ(stage.logLines().size(), 1u);

        // These calls must add no log line and still land in the history. Set and add are refused
        // because no animation is known, while the mix and the time scale are stored and can be
        // read back.
        s->setAnimation(0, "idle", true);
        s->addAnimation(1, "jump", false, 0.5f);
        s->setMix("idle", "jump", 0.2f);
        s->setTimeScale(1.8f);
        s->setToSetupPose();
        stage.step(10);
        EXPECT_EQ(stage.logLines().size(), 1u);  // said once, at creation
        EXPECT_EQ(s->historyLines(), (std::vector<std::string>{"set 0 idle loop (refused)",
                                                               "add 1 jump delay 0.5 (refused)", "mix idle jump 0.2",
                                                               "timeScale 1.8", "setupPose"}));
        EXPECT_EQ(s->getCurrent(0), nullptr);
        EXPECT_TRUE(s->getQueue(1).empty());
        EXPECT_FLOAT_EQ(s->getTimeScale(), 1.8f);
        EXPECT_FLOAT_EQ(s->getMix("idle", "jump"), 0.2f);
        for (const DrawCommand& d : stage.director()->getLastDisplayList().commands) EXPECT_NE(d.node, s);
    }

    // Valid JSON with no animations is a loaded skeleton with none.
    files->addVirtualFile("bad/none.json", std::string("{\"skeleton\": {}}"));
    auto* none = SkeletonAnimation::createWithJsonFile("bad/none.json", "spine/flower.atlas");
    EXPECT_TRUE(none->isLoaded());
    EXPECT_EQ(none->getAnimationCount(), 0);
}

TEST_F(SkeletonTest, NonLoopingEntryCompletesAndHoldsWhileALoopGoesOn) {
    SkeletonAnimation* s = flower();
    s->setAnimation(0, "jump", false);  // 0.5 s
    s->setAnimation(1, "idle", true);   // 1 s
    ASSERT_EQ(currentName(s, 0), "jump");
    stage.step(8, kDt);
    EXPECT_FALSE(s->getCurrent(0)->isComplete());
    stage.step(2, kDt);
    EXPECT_TRUE(s->getCurrent(0)->isComplete());
    // 40 steps add 2 s, so both tracks have run 2.5 s. The 1 s loop has finished two passes and is
    // halfway through its third, and isComplete stays false for it.
    stage.step(40, kDt);
    EXPECT_EQ(currentName(s, 0), "jump");  // holds its last pose
    EXPECT_EQ(s->getCurrent(0)->completedPasses(), 1);
    EXPECT_EQ(currentName(s, 1), "idle");
    EXPECT_NEAR(s->getCurrent(1)->elapsed, 2.5f, 1e-4);
    EXPECT_EQ(s->getCurrent(1)->completedPasses(), 2);
    EXPECT_FALSE(s->getCurrent(1)->isComplete());

    // Setting replaces the entry and clears the queue.
    s->addAnimation(0, "hit", false);
    s->addAnimation(0, "stand", true);
    // No step has run since these two were added, so hit still waits although the jump is over.
    // The next setAnimation drops both.
    ASSERT_EQ(s->getQueue(0).size(), 2u);
    s->setAnimation(0, "wave", false);
    EXPECT_EQ(currentName(s, 0), "wave");
    EXPECT_EQ(s->getCurrent(0)->elapsed, 0);
    EXPECT_TRUE(s->getQueue(0).empty());
}

TEST_F(SkeletonTest, QueuedEntryStartsAfterThePreviousCompletesOrAtTheEndOfTheLoopPass) {
    struct Case {
        const char* first;
        bool loop;
        float delay;
        float startsAt;
    };
    // Behind a loop, the delay counts from the end of the first pass, and the switch then waits
    // for the end of the pass it expires in. With 1 s passes a delay of 1.2 expires at 2.2, so
    // wave starts at 3.0; a delay of 1.0 expires at 2.0, just as a pass ends, and waits no longer.
    const Case cases[] = {
        {"jump", false, 0, 0.5f},    // right as the 0.5 s jump completes
        {"jump", false, 0.3f, 0.8f}, // delay after completion
        {"idle", true, 0, 1.0f},     // end of the first 1 s pass
        {"idle", true, 0.5f, 2.0f},  // the delay expires in the second pass
        {"idle", true, 1.0f, 2.0f},  // ... exactly at its end
        {"idle", true, 1.2f, 3.0f},  // ... in the third pass
        {"sleep", false, 0, 0.0f},   // a zero-length entry passes at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << (c.loop ? " loop" : "") << " delay " << c.delay);
        SkeletonAnimation* s = flower();
        s->setAnimation(0, c.first, c.loop);
        s->addAnimation(0, "wave", false, c.delay);
        // Even behind the zero-length sleep, the new entry stays queued until a step moves the
        // track.
        ASSERT_EQ(s->getQueue(0).size(), 1u);
        EXPECT_NEAR(timeUntil(s, "wave"), c.startsAt, 1e-4);
        EXPECT_TRUE(s->getQueue(0).empty());
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, AddingToAnEmptyOrFinishedTrackCountsTheDelayFromNow) {
    SkeletonAnimation* s = flower();
    s->addAnimation(2, "idle", true, 0);  // empty track, no delay: starts at once
    EXPECT_EQ(currentName(s, 2), "idle");

    s->addAnimation(0, "jump", false, 0.5f);  // empty track: waits the delay
    EXPECT_EQ(s->getCurrent(0), nullptr);
    EXPECT_NEAR(timeUntil(s, "jump"), 0.5f, 1e-4);

    stage.step(40, kDt);  // the jump completed 1.5 s ago
    s->addAnimation(0, "hit", false, 0.25f);
    // Counted from the jump's completion, the delay would have run out 1.25 s before the call.
    EXPECT_NEAR(timeUntil(s, "hit"), 0.25f, 1e-4);
}

TEST_F(SkeletonTest, JumpHitStandLoopingPlaysInOrderWithItsEvents) {
    SkeletonAnimation* s = flower();
    std::vector<std::string> events;
    s->setListener([&](int track, EventType type, const std::string& name, int passes) {
        // Indexed by the numeric value of EventType, so this order must match the enum's.
        const char* kinds[] = {"start", "complete", "end"};
        events.push_back(std::to_string(track) + " " + kinds[int(type)] + " " + name + " " + std::to_string(passes));
    });
    // The mix must not pull the switch forward: hit still starts at 0.5 s, when the jump
    // completes, and not 0.1 s earlier.
    s->setMix("jump", "hit", 0.1f);
    s->setAnimation(0, "jump", false);
    s->addAnimation(0, "hit", false);
    s->addAnimation(0, "stand", true);
    EXPECT_EQ(s->trackSequence(0), (std::vector<std::string>{"jump", "hit", "stand loop"}));
    EXPECT_EQ(s->historyLines(),
              (std::vector<std::string>{"mix jump hit 0.1", "set 0 jump", "add 0 hit", "add 0 stand loop"}));
    ASSERT_EQ(s->getQueue(0).size(), 2u);
    EXPECT_EQ(s->getQueue(0)[0].name, "hit");
    EXPECT_TRUE(s->getQueue(0)[1].loop);

    EXPECT_NEAR(timeUntil(s, "hit"), 0.5f, 1e-4);
    EXPECT_NEAR(timeUntil(s, "stand"), 0.25f, 1e-4);
    stage.step(50, kDt);  // two and a half passes of stand
    EXPECT_EQ(currentName(s), "stand");
    EXPECT_EQ(events, (std::vector<std::string>{"0 start jump 0", "0 complete jump 1", "0 end jump 1",
                                                "0 start hit 0", "0 complete hit 1", "0 end hit 1",
                                                "0 start stand 0", "0 complete stand 1", "0 complete stand 2"}));
    EXPECT_FLOAT_EQ(s->getMix("jump", "hit"), 0.1f);
    // A mix holds for one direction; the reverse pair was not set and gives 0.
    EXPECT_FLOAT_EQ(s->getMix("hit", "jump"), 0);
}

TEST_F(SkeletonTest, UnknownNamesAndTracksAreLoggedAndChangeNothing) {
    SkeletonAnimation* s = flower();
    s->setAnimation(0, "idle", true);
    s->addAnimation(0, "jump", false);
    stage.clearLog();
    // Each call has one thing wrong: the case of the name, an unknown name, a track past the last,
    // a negative track. The time scale test plays on track 3, so 4 is the first index out of
    // range.
    s->setAnimation(0, "Idle", false);
    s->addAnimation(0, "dance", false);
    s->setAnimation(4, "idle", true);
    s->addAnimation(-1, "idle", true);
    EXPECT_EQ(stage.logLines().size(), 4u);
    EXPECT_TRUE(stage.logged("dance"));
    EXPECT_EQ(currentName(s), "idle");
    ASSERT_EQ(s->getQueue(0).size(), 1u);
    EXPECT_EQ(s->getQueue(0)[0].name, "jump");
    EXPECT_EQ(s->getCurrent(4), nullptr);
    EXPECT_EQ(s->trackSequence(0), (std::vector<std::string>{"idle loop", "jump"}));
    EXPECT_EQ(s->historyLines().back(), "add -1 idle loop (refused)");
}

TEST_F(SkeletonTest, TimeScaleSpeedsUpAndSlowsDownEveryTrack) {
    struct Case {
        float scale;
        float completesAfter;  // a 1 s animation
        const char* recorded;
    };
    for (const Case& c : {Case{2.0f, 0.5f, "timeScale 2"}, Case{0.5f, 2.0f, "timeScale 0.5"},
                          Case{2.5f, 0.4f, "timeScale 2.5"}}) {
        SCOPED_TRACE(c.scale);
        SkeletonAnimation* s = flower();
        s->setTimeScale(c.scale);
        s->setAnimation(0, "idle", false);
        s->setAnimation(3, "stand", false);
        float t = 0;
        while (!s->getCurrent(0)->isComplete() && t < 10) {
            stage.step(1, kDt);
            t += kDt;
        }
        // t moves in whole steps. Half a step of slack absorbs rounding, while completing a full
        // 0.05 s early or late still fails. At scale 2.5 the 1 s animation needs 1 / 2.5 = 0.4 s,
        // which is 8 steps.
        EXPECT_NEAR(t, c.completesAfter, kDt / 2 + 1e-4);
        EXPECT_TRUE(s->getCurrent(3)->isComplete());
        EXPECT_EQ(s->historyLines().front(), c.recorded);
        s->removeFromParent();
    }
}

TEST_F(SkeletonTest, SetupPoseStopsOnlyCompletedNonLoopingEntries) {
    SkeletonAnimation* s = flower();
    s->setAnimation(0, "jump", false);  // completes at 0.5
    s->setAnimation(1, "idle", true);
    s->setAnimation(2, "wave", false);  // still running at 1 s
    // 20 steps make 1 s: the jump is over, idle has finished one pass and wave is halfway through
    // its 2 s.
    stage.step(20, kDt);
    s->setToSetupPose();
    EXPECT_FALSE(s->getCurrent(0)->applying);
    EXPECT_TRUE(s->getCurrent(1)->applying);
    EXPECT_TRUE(s->getCurrent(2)->applying);
    stage.step(10, kDt);
    EXPECT_NEAR(s->getCurrent(1)->elapsed, 1.5f, 1e-4);  // loops and running entries go on
    EXPECT_NEAR(s->getCurrent(2)->elapsed, 1.5f, 1e-4);
    EXPECT_EQ(s->historyLines().back(), "setupPose");
    s->setAnimation(0, "jump", false);  // a new entry applies again
    EXPECT_TRUE(s->getCurrent(0)->applying);
}

TEST_F(SkeletonTest, TracksAdvanceOnlyWhileTheNodeRuns) {
    // The Ptr holds its own reference, which keeps the skeleton alive before addChild and after
    // removeFromParent. flower() does not serve here because it adds the node to the scene at
    // once.
    Ptr<SkeletonAnimation> s(SkeletonAnimation::createWithJsonFile("spine/flower.json", "spine/flower.atlas"));
    s->setAnimation(0, "idle", true);
    stage.step(10, kDt);
    EXPECT_EQ(s->getCurrent(0)->elapsed, 0);  // never added
    scene->addChild(s);
    stage.step(10, kDt);
    EXPECT_NEAR(s->getCurrent(0)->elapsed, 0.5f, 1e-4);
    s->removeFromParent();
    stage.step(10, kDt);
    EXPECT_NEAR(s->getCurrent(0)->elapsed, 0.5f, 1e-4);

    // Durations can be given by hand, e.g. to an empty skeleton.
    auto* bare = SkeletonAnimation::create();
    // Giving a duration also makes the name known; an empty skeleton would otherwise refuse to
    // play pop.
    bare->setAnimationDuration("pop", 0.25f);
    scene->addChild(bare);
    bare->setAnimation(0, "pop", false);
    stage.step(5, kDt);
    EXPECT_TRUE(bare->getCurrent(0)->isComplete());
    EXPECT_EQ(bare->getAnimationCount(), 1);
}

TEST_F(SkeletonTest, AVeryShortLoopNeitherOverflowsNorFloodsItsListener) {
    FileUtils::getInstance()->addVirtualFile(
        "spine/short.json", std::string(R"({"animations": {"blink": {"t": [{"time": 1e-38}]},
                                                          "flicker": {"t": [{"time": 0.001}]}}})"));
    auto* s = SkeletonAnimation::createWithJsonFile("spine/short.json", "spine/flower.atlas");
    scene->addChild(s);
    EXPECT_EQ(s->getDuration("blink"), 0.0f);  // below what a track can tell apart: a pose
    EXPECT_FLOAT_EQ(s->getDuration("flicker"), 0.001f);
    std::vector<int> completes;
    s->setListener([&](int, EventType type, const std::string&, int passes) {
        if (type == EventType::Complete) completes.push_back(passes);
    });
    s->setAnimation(0, "blink", true);
    s->setAnimation(1, "flicker", true);
    s->advance(100000.0f);  // a hundred million passes of the flicker in one step
    // A loop of zero length counts no passes, since elapsed time divided by 0 gives no usable
    // number.
    EXPECT_EQ(s->getCurrent(0)->completedPasses(), 0);
    const int passes = s->getCurrent(1)->completedPasses();
    EXPECT_GT(passes, 99000000);
    // One step reports at most 1000 completes for the loop, and the last of them carries the true
    // pass count, so a listener still ends up with the right number.
    ASSERT_EQ(completes.size(), 1000u);
    EXPECT_EQ(completes.back(), passes);
    // Ten million seconds make about 10,000,000,000 passes, more than the 2,147,483,647 an int can
    // hold, so the count stops at INT_MAX instead of wrapping.
    s->advance(1.0e7f);  // past the int range of passes
    EXPECT_EQ(s->getCurrent(1)->completedPasses(), INT_MAX);
    EXPECT_EQ(completes.back(), INT_MAX);
}

namespace {

TEST_F(SkeletonTest, AFigureThatLivesAllSessionKeepsOnlyItsRecentCalls) {
    // The map's avatar switches between walking and standing for a whole session.
    SkeletonAnimation* s = flower();
    const size_t calls = SkeletonAnimation::kHistoryLimit * 5 + 3;
    for (size_t i = 0; i < calls; ++i) s->setAnimation(0, i % 2 ? "jump" : "idle", true);
    s->setTimeScale(1.5f);
    // The bounds leave room to trim in batches: the history may reach twice the limit before old
    // calls are dropped, but at least the limit's worth of recent calls must remain.
    EXPECT_LE(s->getHistory().size(), 2 * SkeletonAnimation::kHistoryLimit);
    EXPECT_GE(s->getHistory().size(), SkeletonAnimation::kHistoryLimit);
    const std::vector<std::string> lines = s->historyLines();
    EXPECT_EQ(lines.back(), "timeScale 1.5");
    EXPECT_EQ(lines[lines.size() - 2], "set 0 idle loop");  // the last of the calls, i = calls - 1 (even)
    EXPECT_EQ(currentName(s), "idle");
}

}  // namespace
