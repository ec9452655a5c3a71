// The gesture recognizer fed by the real touch dispatch on the stage: taps and double taps with
// their delays pinned to frames, long press, pan and swipe, two-finger pinch and rotation, and a
// first finger lifted while the second is down.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/TSimpleGestureRecognizer.h"
#include "engine/layer.h"
#include "support/stage.h"

using eng::Vec2;

namespace {

// One flat record for all gesture kinds, so that a single list keeps the order in which reports of
// different kinds arrived. Fields a kind does not use stay at zero.
struct Seen {
    std::string kind;  // "tap", "long", "pan", "pinch", "rotation", "swipe"
    int id = 0;
    Vec2 location;
    float value = 0;  // clicks, threshold, scale, degrees, duration
    Vec2 extra;       // pan translation, swipe end
};

// Copies the values out of each gesture as it is reported, so the checks do not depend on the
// gesture object after the callback returns.
class Recorder : public TGestureHandler {
public:
    std::vector<Seen> seen;
    void onGestureTap(TGestureTap* g) override {
        seen.push_back({"tap", g->getID(), g->getLocation(), float(g->getNumClicks()), {}});
    }
    void onGestureLongPress(TGestureLongPress* g) override {
        seen.push_back({"long", g->getID(), g->getLocation(), g->getThreshold(), {}});
    }
    void onGesturePan(TGesturePan* g) override {
        seen.push_back({"pan", g->getID(), g->getLocation(), 0, g->getTranslation()});
    }
    void onGesturePinch(TGesturePinch* g) override {
        seen.push_back({"pinch", g->getID(), g->getLocation(), g->getScale(), {}});
    }
    void onGestureRotation(TGestureRotation* g) override {
        seen.push_back({"rotation", g->getID(), g->getLocation(), g->getRotation(), {}});
    }
    void onGestureSwipe(TGestureSwipe* g) override {
        seen.push_back({"swipe", g->getID(), g->getLocation(), g->getDuration(), g->getEndLocation()});
    }
    // Returns copies in order of arrival, so a result kept by a test survives a later
    // seen.clear().
    std::vector<Seen> of(const std::string& kind) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.kind == kind) out.push_back(s);
        return out;
    }
};

// A layer that claims every touch and hands it to the recognizer, as a screen using it would.
class GestureLayer : public eng::Layer {
public:
    static GestureLayer* create() { return eng::createWith<GestureLayer>(); }
    // The recognizer is created before touches are switched on, since the touch methods use it
    // without a null check.
    bool init() override {
        if (!eng::Layer::init()) return false;
        recognizer = TSimpleGestureRecognizer::create();
        setTouchEnabled(true);
        return true;
    }
    // Returns true whatever the recognizer answers, so that the later moves and the end of this
    // touch reach the layer too.
    bool onTouchBegan(eng::Touch* t, eng::Event* e) override {
        recognizer->onTouchBegan(t, e);
        return true;
    }
    void onTouchMoved(eng::Touch* t, eng::Event* e) override { recognizer->onTouchMoved(t, e); }
    void onTouchEnded(eng::Touch* t, eng::Event* e) override { recognizer->onTouchEnded(t, e); }
    void onTouchCancelled(eng::Touch* t, eng::Event* e) override { recognizer->onTouchCancelled(t, e); }
    eng::Ptr<TSimpleGestureRecognizer> recognizer;
};

// Each touch goes from the stage through the dispatch to GestureLayer, on to the recognizer and
// back into `handler`. Time passes only when a test steps or advances the stage, which makes the
// delays exact.
class GestureTest : public testing::Test {
protected:
    void SetUp() override {
        eng::Scene* scene = eng::Scene::create();
        layer = GestureLayer::create();
        scene->addChild(layer);
        stage.run(scene);
        layer->recognizer->setGestureHandler(&handler);
    }
    TSimpleGestureRecognizer& recognizer() { return *layer->recognizer; }

    // Each helper also runs one frame, so successive events arrive in separate frames and every
    // call costs one frame of gesture time.
    void down(Vec2 p, int id = 0) { stage.touchDown(p, id), stage.step(); }
    void move(Vec2 p, int id = 0) { stage.touchMove(p, id), stage.step(); }
    void up(Vec2 p, int id = 0) { stage.touchUp(p, id), stage.step(); }
    /// Down, `frames` frames held, up.
    void tap(Vec2 p, int frames = 1, int id = 0) {
        // down() has already run the began frame, so frames - 1 more put the release exactly
        // `frames` frames after it.
        down(p, id);
        stage.step(frames - 1);
        up(p, id);
    }

    eng::test::Stage stage;
    GestureLayer* layer = nullptr;
    Recorder handler;
};

// The times and distances in the tests below are chosen around these defaults. An id of -1 means
// that no such gesture has happened yet; the first one gets 0.
TEST_F(GestureTest, DefaultsAndIdsBeforeAnyGesture) {
    TSimpleGestureRecognizer& r = recognizer();
    EXPECT_TRUE(r.getTapEnabled() && r.getDoubleTapEnabled() && r.getLongPressEnabled() && r.getPanEnabled() &&
                r.getPinchEnabled() && r.getRotationEnabled() && r.getSwipeEnabled());
    EXPECT_EQ(r.getTapFingerMoveTolerance(), Vec2(10, 10));
    EXPECT_FLOAT_EQ(r.getTapThreshold(), 1.0f);
    EXPECT_FLOAT_EQ(r.getDoubleTapInterval(), 0.3f);
    EXPECT_FLOAT_EQ(r.getLongPressThreshold(), 0.05f);
    EXPECT_TRUE(r.getTapRequiresDoubleTapRecognitionToFail());
    EXPECT_FLOAT_EQ(r.getRotationFingersDistanceChangeTolerance(), 0.5f);
    EXPECT_FLOAT_EQ(r.getPinchFingersDistanceChangeTolerance(), 0.1f);
    EXPECT_FLOAT_EQ(r.getSwipeThreshold(), 0.3f);
    for (int id : {r.getLastTapID(), r.getLastLongPressID(), r.getLastPanID(), r.getLastPinchID(),
                   r.getLastRotationID(), r.getLastSwipeID()})
        EXPECT_EQ(id, -1);
}

// Both cases pass the 0.05 s long press threshold, so each gives a long press. Only the 0.5 s hold
// stays under the tap threshold of 1 s and gives a tap as well.
TEST_F(GestureTest, ALongPressComesAfterItsThresholdAndATapOnlyWhenReleasedWithinASecond) {
    struct Case {
        double held;
        bool tap;
    };
    for (Case c : {Case{1.2, false}, Case{0.5, true}}) {
        SCOPED_TRACE(c.held);
        handler.seen.clear();
        stage.touchDown({300, 300});
        stage.step(3);  // 0.033 s after the began frame
        EXPECT_TRUE(handler.of("long").empty());
        stage.step(2);  // 0.067 s
        ASSERT_EQ(handler.of("long").size(), 1u);
        EXPECT_EQ(handler.seen[0].location, Vec2(300, 300));
        EXPECT_FLOAT_EQ(handler.seen[0].value, 0.05f);

        // Five frames have already been run since the touch went down, so only the rest of the
        // hold is left: about 0.417 s for the 0.5 s case.
        stage.advance(c.held - 5 * eng::test::Stage::kDt);
        up({300, 300});
        stage.advance(0.5);  // past the double-tap wait
        EXPECT_EQ(handler.of("tap").size(), c.tap ? 1u : 0u);
        EXPECT_TRUE(handler.of("swipe").empty());
        EXPECT_EQ(handler.of("long").size(), 1u);
    }
}

TEST_F(GestureTest, ALoneTapWaitsTheDoubleTapIntervalAfterItsRelease) {
    tap({200, 200});
    // 16 frames are 0.267 s and 19 are 0.317 s, one on each side of the 0.3 s interval and clear
    // of the exact limit at 18 frames.
    stage.step(16);  // 0.27 s after the release
    EXPECT_TRUE(handler.of("tap").empty());
    stage.step(3);  // 0.32 s
    const auto taps = handler.of("tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].value, 1);
    EXPECT_EQ(taps[0].location, Vec2(200, 200));
    EXPECT_EQ(taps[0].id, 0);
    EXPECT_EQ(recognizer().getLastTapID(), 0);

    stage.advance(1);
    tap({500, 200});
    stage.advance(0.5);
    ASSERT_EQ(handler.of("tap").size(), 2u);
    EXPECT_EQ(handler.of("tap")[1].id, 1);
}

// The second release comes 7 frames, about 0.117 s, after the first, well inside the interval, so
// only the distance decides whether the taps pair. Without the wait, each release reports its
// single tap at once and the double tap follows as a third report.
TEST_F(GestureTest, TwoQuickTapsCloseTogetherAreOneDoubleTap) {
    struct Case {
        const char* name;
        bool waitForDouble;
        float apart;
        std::vector<int> clicks;  // the taps reported, in order
    };
    const Case cases[] = {
        {"waits, 15 apart", true, 15, {2}},
        {"fires at once, 15 apart", false, 15, {1, 1, 2}},
        {"waits, 25 apart", true, 25, {1, 1}},  // the first reported when the second is lifted
        {"fires at once, 25 apart", false, 25, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.seen.clear();
        recognizer().setTapRequiresDoubleTapRecognitionToFail(c.waitForDouble);
        tap({400, 400});
        stage.step(5);
        tap({400 + c.apart, 400});
        // Lets any single tap still being held back come out before the reports are counted.
        stage.advance(1);
        std::vector<int> clicks;
        for (const Seen& s : handler.of("tap")) clicks.push_back(int(s.value));
        EXPECT_EQ(clicks, c.clicks);
        if (c.clicks.back() == 2) {
            // A double tap is reported where the second tap was, not the first.
            EXPECT_EQ(handler.of("tap").back().location, Vec2(400 + c.apart, 400));
        }
    }
}

TEST_F(GestureTest, ASecondTapAfterTheIntervalIsASingleTapAgain) {
    tap({400, 400});
    stage.step(20);  // 0.33 s after the first release: the first is reported, the window closed
    // Only 5 away from the first tap, which is close enough to pair, so it is the elapsed time
    // alone that keeps the two apart.
    tap({405, 400});
    stage.advance(1);
    const auto taps = handler.of("tap");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0].value, 1);
    EXPECT_EQ(taps[1].value, 1);
}

// The tap tolerance of 10 applies to each move and not to the whole path: one move of 40 rules the
// tap out, while six moves of 9 leave it possible. Pans are reported in both halves, next to the
// swipe or the tap.
TEST_F(GestureTest, AFlickIsASwipeAndASlowDragStaysATap) {
    down({100, 500});
    move({140, 505});  // one move of 40
    up({140, 505});
    stage.advance(1);
    auto swipes = handler.of("swipe");
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].location, Vec2(100, 500));
    EXPECT_EQ(swipes[0].extra, Vec2(140, 505));
    // The duration runs from the began frame to the ended frame: one frame for the move and one
    // for the release.
    EXPECT_NEAR(swipes[0].value, 2 * eng::test::Stage::kDt, 1e-3);
    EXPECT_TRUE(handler.of("tap").empty());
    const auto pans = handler.of("pan");
    ASSERT_EQ(pans.size(), 1u);
    EXPECT_EQ(pans[0].location, Vec2(140, 505));
    EXPECT_EQ(pans[0].extra, Vec2(40, 5));

    handler.seen.clear();
    down({100, 300});
    for (int i = 1; i <= 6; ++i) move({100.0f + 9 * i, 300});  // steps of 9, 54 in all
    // Holds the finger past the swipe limit of 0.3 s but keeps the whole touch, about 0.62 s,
    // under the tap threshold of 1 s.
    stage.advance(0.5);
    up({154, 300});
    stage.advance(0.5);
    const auto taps = handler.of("tap");
    ASSERT_EQ(taps.size(), 1u);
    // The tap is placed where the finger went down, not at (154, 300) where it was lifted.
    EXPECT_EQ(taps[0].location, Vec2(100, 300));
    EXPECT_TRUE(handler.of("swipe").empty());
    EXPECT_EQ(handler.of("pan").size(), 6u);
}

// The touch lasts about 0.43 s. That is over the swipe limit of 0.3 s but under the tap limit of 1
// s, so it is the move of 60 that rules out the tap.
TEST_F(GestureTest, AFlickHeldTooLongIsNeitherSwipeNorTap) {
    down({100, 500});
    move({160, 500});
    stage.advance(0.4);
    up({160, 500});
    stage.advance(1);
    EXPECT_TRUE(handler.of("swipe").empty());
    EXPECT_TRUE(handler.of("tap").empty());
}

TEST_F(GestureTest, EachDragIsOnePanGestureWithItsOwnId) {
    for (int drag = 0; drag < 2; ++drag) {
        down({300, 300});
        move({320, 300});
        move({340, 310});
        up({340, 310});
    }
    const auto pans = handler.of("pan");
    // Two drags of two moves each: every move gives one report, and the id changes only with the
    // next drag.
    ASSERT_EQ(pans.size(), 4u);
    EXPECT_EQ(pans[0].id, 0);
    EXPECT_EQ(pans[1].id, 0);
    // The translation is measured from the previous move, (320, 300) to (340, 310), and not from
    // the start, which would give (40, 10).
    EXPECT_EQ(pans[1].extra, Vec2(20, 10));
    EXPECT_EQ(pans[2].id, 1);
    EXPECT_EQ(recognizer().getLastPanID(), 1);
}

// The fingers start 100 apart around x = 384. Going to 150 changes the distance by half, which
// still allows a turn with the tolerance of 0.5; going to 300 changes it by twice the start and
// leaves only the pinch.
TEST_F(GestureTest, SpreadingFingersPinchAndTurnWhileTheDistanceChangesLittle) {
    struct Case {
        float to;  // the fingers end this far apart, from 100
        bool rotates;
    };
    for (Case c : {Case{150, true}, Case{300, false}}) {
        SCOPED_TRACE(c.to);
        handler.seen.clear();
        down({334, 500}, 0);
        down({434, 500}, 1);
        const float half = c.to / 2;
        move({384 - half, 500}, 0);
        move({384 + half, 500}, 1);
        const auto pinches = handler.of("pinch");
        // Moving the first finger alone already changes the distance, yet there is one report: it
        // waits until both fingers have moved.
        ASSERT_EQ(pinches.size(), 1u);
        EXPECT_FLOAT_EQ(pinches[0].value, c.to / 100);
        EXPECT_EQ(pinches[0].location, Vec2(384, 500));
        EXPECT_EQ(handler.of("rotation").size(), c.rotates ? 1u : 0u);
        EXPECT_TRUE(handler.of("pan").empty());  // no pan while two fingers are down
        // Both fingers are lifted so that the next case starts a new pinch with its own starting
        // distance of 100.
        up({384 + half, 500}, 1);
        up({384 - half, 500}, 0);
    }
}

TEST_F(GestureTest, TurningFingersReportTheLargerTurnClockwisePositive) {
    down({300, 500}, 0);
    down({500, 500}, 1);
    // The second finger turns 30 degrees clockwise about the midpoint (400, 500); the first 10.
    const float r = 100;
    // With y pointing up, a clockwise turn lowers the angle, hence the subtraction: at(30, 0) is
    // about (486.6, 450), and at(10, 180) is about (301.5, 517.4).
    auto at = [&](float clockwiseDeg, float fromDeg) {
        const float a = (fromDeg - clockwiseDeg) * float(M_PI) / 180;
        return Vec2(400 + r * std::cos(a), 500 + r * std::sin(a));
    };
    move(at(10, 180), 0);
    move(at(30, 0), 1);
    const auto turns = handler.of("rotation");
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_NEAR(turns[0].value, 30, 0.01);
    // This is the midpoint at the start of the gesture. The uneven turns move the actual midpoint
    // to about (394, 484).
    EXPECT_EQ(turns[0].location, Vec2(400, 500));
    // The distance goes from 200 to about 197, a change of 1.5 %, under the pinch tolerance of
    // 0.1.
    EXPECT_TRUE(handler.of("pinch").empty());  // the distance barely changed
}

// The first and second finger have separate slots. Lifting the first empties only its own slot,
// and the second finger is not promoted into it.
TEST_F(GestureTest, LiftingTheFirstFingerWhileTheSecondIsDownLetsItGo) {
    down({300, 500}, 0);
    down({400, 500}, 1);
    move({290, 500}, 0);
    move({440, 500}, 1);
    ASSERT_EQ(handler.of("pinch").size(), 1u);
    const int pinchId = handler.of("pinch")[0].id;

    up({290, 500}, 0);
    EXPECT_EQ(recognizer().getFirstTouch(), nullptr);
    ASSERT_NE(recognizer().getSecondTouch(), nullptr);
    move({460, 500}, 1);  // the pinch ended with the first finger
    EXPECT_EQ(handler.of("pinch").size(), 1u);

    // A new finger is the first again, not a second one.
    down({100, 100}, 2);
    // Finger 2 fills the empty first slot while finger 1 keeps the second one, although finger 1
    // has been down for longer.
    ASSERT_NE(recognizer().getFirstTouch(), nullptr);
    EXPECT_EQ(recognizer().getFirstTouch()->getId(), 2);
    EXPECT_EQ(recognizer().getSecondTouch()->getId(), 1);
    up({100, 100}, 2);
    up({460, 500}, 1);
    EXPECT_EQ(recognizer().getSecondTouch(), nullptr);

    // Taps are recognised again, and a new pinch is a new gesture.
    handler.seen.clear();
    tap({600, 600}, 1, 3);
    stage.advance(0.5);
    ASSERT_EQ(handler.of("tap").size(), 1u);
    EXPECT_EQ(handler.of("tap")[0].location, Vec2(600, 600));

    down({300, 500}, 4);
    down({400, 500}, 5);
    move({280, 500}, 4);
    move({450, 500}, 5);
    ASSERT_EQ(handler.of("pinch").size(), 1u);
    // Exactly one higher: fingers 2 and 1 were down together above without moving, and that used
    // up no pinch id.
    EXPECT_EQ(handler.of("pinch")[0].id, pinchId + 1);
}

// A third finger finds both slots taken, so neither its arrival nor its lifting changes them. A
// cancelled finger frees its slot just as a lifted one does.
TEST_F(GestureTest, AThirdFingerAndACancelledFingerAreLetGo) {
    down({300, 500}, 0);
    down({400, 500}, 1);
    down({500, 500}, 2);
    EXPECT_EQ(recognizer().getFirstTouch()->getId(), 0);
    EXPECT_EQ(recognizer().getSecondTouch()->getId(), 1);
    up({500, 500}, 2);
    EXPECT_NE(recognizer().getSecondTouch(), nullptr);

    stage.touchCancel({300, 500}, 0);
    stage.step();
    EXPECT_EQ(recognizer().getFirstTouch(), nullptr);
    up({400, 500}, 1);
    EXPECT_EQ(recognizer().getSecondTouch(), nullptr);
    tap({200, 200});
    stage.advance(0.5);
    // The recorder was not cleared in this test, so the count of one also shows that the earlier
    // fingers left no tap behind.
    EXPECT_EQ(handler.of("tap").size(), 1u);
}

// The second pair of fingers starts 100 apart around (550, 700), far from the first pair around
// (250, 300). Anything kept from the cancelled gestures would show as a wrong midpoint, scale,
// angle or id.
TEST_F(GestureTest, CancelledFingersEndTheirGesturesSoTheNextOnesStartAfresh) {
    // A pinch and a turn over there, then both fingers cancelled (the app sent to the background).
    down({200, 300}, 0);
    down({300, 300}, 1);
    move({190, 300}, 0);
    move({340, 300}, 1);
    ASSERT_EQ(handler.of("pinch").size(), 1u);
    ASSERT_EQ(handler.of("rotation").size(), 1u);
    const int pinchId = handler.of("pinch")[0].id, rotationId = handler.of("rotation")[0].id;
    stage.touchCancel({190, 300}, 0);
    stage.touchCancel({340, 300}, 1);
    stage.step();

    // Two fingers spreading straight apart elsewhere: a new pinch at their own midpoint, and no turn
    // about it.
    handler.seen.clear();
    down({500, 700}, 2);
    down({600, 700}, 3);
    move({475, 700}, 2);
    move({625, 700}, 3);
    const auto pinches = handler.of("pinch");
    ASSERT_EQ(pinches.size(), 1u);
    EXPECT_EQ(pinches[0].id, pinchId + 1);
    EXPECT_EQ(pinches[0].location, Vec2(550, 700));
    // 150 over the new starting distance of 100.
    EXPECT_FLOAT_EQ(pinches[0].value, 1.5f);
    const auto turns = handler.of("rotation");
    // A turn is reported even though the fingers move along a straight line, because the distance
    // changes little enough; its angle is then close to zero.
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].id, rotationId + 1);
    EXPECT_EQ(turns[0].location, Vec2(550, 700));
    EXPECT_NEAR(turns[0].value, 0, 1e-3);
    up({625, 700}, 3);
    up({475, 700}, 2);

    // A drag after a cancelled drag is a pan of its own.
    handler.seen.clear();
    down({100, 100});
    move({120, 100});
    const int panId = handler.of("pan")[0].id;
    stage.touchCancel({120, 100});
    stage.step();
    down({400, 100});
    move({420, 100});
    // One move in each drag, so one report each; the cancel has to close the first pan for the
    // second to get a new id.
    ASSERT_EQ(handler.of("pan").size(), 2u);
    EXPECT_EQ(handler.of("pan")[1].id, panId + 1);
}

TEST_F(GestureTest, SwitchedOffGesturesAreNotReported) {
    TSimpleGestureRecognizer& r = recognizer();
    r.setLongPressEnabled(false);
    r.setPanEnabled(false);
    r.setSwipeEnabled(false);
    r.setDoubleTapEnabled(false);
    // Ten frames are about 0.167 s, past the long press threshold of 0.05 s, so a long press would
    // be recorded here if it were still on.
    tap({200, 200}, 10);
    EXPECT_EQ(handler.of("tap").size(), 1u);  // no double tap to wait for: reported at once
    down({100, 500});
    // The same kind of quick drag gives a pan and a swipe when they are enabled. Here the total
    // stays at the one tap from before, as the move of 60 is too far for another.
    move({160, 500});
    up({160, 500});
    stage.advance(1);
    EXPECT_EQ(handler.seen.size(), 1u);

    r.setTapEnabled(false);
    tap({200, 200});
    stage.advance(1);
    EXPECT_EQ(handler.seen.size(), 1u);
}

}  // namespace
