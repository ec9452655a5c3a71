/*
 * Checks how touches and back-key releases travel through the node tree: who is asked first, who
 * keeps a touch, and what removal, pausing or a scene change does to a delivery. Each test builds
 * a scene of probes that append "name event" strings to one shared log, runs it on a stage, feeds
 * input and compares the whole log, so both the order and the absence of events are tested. Raw
 * touches are followed by a step before the log is read.
 */
#include <gtest/gtest.h>

#include "support/stage.h"

using namespace eng;

namespace {
// A full-window node with a touch listener that records what it gets.
class TouchProbe : public Node {
public:
    // The listener answers began with the fixed claim value and does not look at the touch point,
    // so a probe takes a touch anywhere. Its callbacks hold p as a raw pointer, which is valid
    // only while the node lives.
    static TouchProbe* create(const std::string& name, std::vector<std::string>* log, bool claim, bool swallow) {
        auto* p = new TouchProbe();
        p->autorelease();
        p->setName(name);
        p->setContentSize(Size(768, 1024));
        p->log_ = log;
        p->listener = TouchListener::create();
        p->listener->setSwallowTouches(swallow);
        p->listener->onTouchBegan = [p, claim](Touch*, Event*) {
            p->log_->push_back(p->getName() + " began");
            return claim;
        };
        p->listener->onTouchMoved = [p](Touch*, Event*) { p->log_->push_back(p->getName() + " moved"); };
        p->listener->onTouchEnded = [p](Touch*, Event*) { p->log_->push_back(p->getName() + " ended"); };
        p->listener->onTouchCancelled = [p](Touch*, Event*) { p->log_->push_back(p->getName() + " cancelled"); };
        Director::getInstance()->getEventDispatcher()->addListenerWithNode(p->listener, p);
        return p;
    }
    // Exposed so that a test can change swallowing or replace a callback after registration.
    TouchListener* listener = nullptr;
    std::vector<std::string>* log_ = nullptr;
};

// A layer with the back key that records key releases, optionally removing itself.
class KeyProbe : public Layer {
public:
    // Shared by all KeyProbes, null when unused. A test that points it at a local bool has to put
    // null back, or a later key release would read a dead variable.
    static bool* flag;
    static KeyProbe* create(const std::string& name, std::vector<std::string>* log) {
        auto* p = new KeyProbe();
        p->init();
        p->autorelease();
        p->setName(name);
        p->log_ = log;
        p->setKeyboardEnabled(true);
        return p;
    }
    // Makes the moment of destruction visible: with clearsFlag set, a key logged after this has
    // run no longer carries the flag.
    ~KeyProbe() override {
        if (clearsFlag && flag) *flag = false;
    }
    // The flag is read before the removal, so the entry shows its state on arrival. The member
    // stop is read after removeFromParent, so the object has to outlive its own removal until this
    // returns.
    void onKeyReleased(int code, Event* e) override {
        log_->push_back(getName() + " " + std::to_string(code) + (flag && *flag ? " flag" : ""));
        if (removeSelf) removeFromParent();
        if (stop) e->stopPropagation();
    }
    std::vector<std::string>* log_ = nullptr;
    bool removeSelf = false;
    bool clearsFlag = false;
    bool stop = false;
};
bool* KeyProbe::flag = nullptr;

using Log = std::vector<std::string>;

// Runs a scene holding one claiming, swallowing probe named "map".
TouchProbe* runMap(test::Stage& stage, Log* log) {
    Scene* scene = Scene::create();
    TouchProbe* map = TouchProbe::create("map", log, true, true);
    scene->addChild(map);
    stage.run(scene);
    return map;
}
}  // namespace

TEST(TouchTest, PriorityIsReverseDrawingOrderAcrossZTiesAndNesting) {
    // Declared before the stage and so destroyed after it, as the probes keep a pointer to the
    // log.
    Log log;
    test::Stage stage;
    Scene* scene = Scene::create();
    TouchProbe* back = TouchProbe::create("back", &log, false, false);
    TouchProbe* front = TouchProbe::create("front", &log, false, false);
    TouchProbe* frontChild = TouchProbe::create("frontChild", &log, false, false);
    TouchProbe* under = TouchProbe::create("under", &log, false, false);
    scene->addChild(back, 1);
    scene->addChild(front, 1);  // same z, later arrival: in front
    front->addChild(frontChild);
    front->addChild(under, -1);  // drawn below its parent
    stage.run(scene);
    // No probe claims, so the offer runs through all four and nobody gets an ended. Children are
    // placed relative to their parent first: frontChild and under both come before back, although
    // under has the lowest z.
    stage.tap(Vec2(10, 10));
    EXPECT_EQ(log, (Log{"frontChild began", "front began", "under began", "back began"}));
}

TEST(TouchTest, SwallowingClaimEndsTheOfferNonSwallowingLetsLowerClaimToo) {
    Log log;
    test::Stage stage;
    Scene* scene = Scene::create();
    TouchProbe* low = TouchProbe::create("low", &log, true, true);
    TouchProbe* mid = TouchProbe::create("mid", &log, true, false);
    // top would swallow but claims nothing, and swallowing counts only together with a claim, so
    // mid is still asked. mid claims without swallowing, so low can claim too, and both get the
    // ended, the upper one first.
    TouchProbe* top = TouchProbe::create("top", &log, false, true);
    scene->addChild(low);
    scene->addChild(mid);
    scene->addChild(top);
    stage.run(scene);
    stage.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"top began", "mid began", "low began", "mid ended", "low ended"}));
    log.clear();
    mid->listener->setSwallowTouches(true);  // read at began
    stage.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"top began", "mid began", "mid ended"}));
}

TEST(TouchTest, AClaimIsKeptWhileAPopupOpensAboveAndCancelReachesClaimers) {
    Log log;
    test::Stage stage;
    runMap(stage, &log);
    stage.touchDown(Vec2(100, 100));
    stage.step();
    // The popup covers the map and would swallow a new touch, yet the move and the end still go to
    // the map, which claimed this touch a step earlier.
    stage.scene()->addChild(TouchProbe::create("popup", &log, true, true), 10);
    stage.touchMove(Vec2(120, 100));
    stage.touchUp(Vec2(120, 100));
    stage.step();
    EXPECT_EQ(log, (Log{"map began", "map moved", "map ended"}));
    log.clear();
    // A fresh touch under another id goes to the popup, whose swallowing claim keeps it from the
    // map.
    stage.touchDown(Vec2(5, 5), 3);
    stage.step();
    stage.touchCancel(Vec2(5, 5), 3);
    stage.step();
    EXPECT_EQ(log, (Log{"popup began", "popup cancelled"}));
}

// A lost "ended" from the platform: the next touch with the same id first cancels the old claim.
TEST(TouchTest, ATouchBeginningWithAClaimedIdCancelsTheOldClaimersFirst) {
    Log log;
    test::Stage stage;
    TouchProbe* map = runMap(stage, &log);
    stage.touchDown(Vec2(100, 100));
    stage.step();
    // Uses the same default id as the touch above, with no end in between. The cancel is logged
    // before the new began, and the new touch is then claimed and ended as usual.
    stage.touchDown(Vec2(300, 300));
    stage.touchUp(Vec2(300, 300));
    stage.step();
    EXPECT_EQ(log, (Log{"map began", "map cancelled", "map began", "map ended"}));

    log.clear();
    stage.touchDown(Vec2(100, 100));
    stage.step();
    // Replaced after the first touch was claimed, so only the second is refused. The end that
    // follows has no claimer, hence no "map ended".
    map->listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("map began");
        return false;
    };
    stage.touchDown(Vec2(300, 300));  // claimed by no one: the stale claim is gone all the same
    stage.touchUp(Vec2(300, 300));
    stage.step();
    EXPECT_EQ(log, (Log{"map began", "map cancelled", "map began"}));
}

TEST(TouchTest, SnapshotRulesAndRemovedClaimers) {
    Log log;
    test::Stage stage;
    Scene* scene = Scene::create();
    // opener does not swallow, so the missing "added began" shows that a listener added during a
    // delivery is left out of it, not that a claim blocked it.
    TouchProbe* opener = TouchProbe::create("opener", &log, true, false);
    opener->listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("opener began");
        scene->addChild(TouchProbe::create("added", &log, true, true), 5);  // must not see this touch
        return true;
    };
    scene->addChild(opener);
    stage.run(scene);
    stage.touchDown(Vec2(1, 1));
    stage.step();
    EXPECT_EQ(log, (Log{"opener began"}));
    opener->removeFromParent();  // a removed claimer gets nothing more
    stage.touchUp(Vec2(1, 1));
    stage.step();
    EXPECT_EQ(log, (Log{"opener began"}));
}

TEST(TouchTest, PausedAndCoveredNodesGetNothingAndSceneSwitchForgetsTouches) {
    Log log;
    test::Stage stage;
    Scene* first = Scene::create();
    TouchProbe* a = TouchProbe::create("a", &log, true, true);
    first->addChild(a);
    stage.run(first);
    // The probe claims whatever it is offered, so an empty log means that a paused node is not
    // asked at all.
    a->pause();
    stage.tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    a->resume();
    stage.touchDown(Vec2(1, 1));
    stage.step();
    Scene* second = Scene::create();
    second->addChild(TouchProbe::create("b", &log, true, true));
    // The first scene's probe still holds its claim here. If the switch did not forget it, the
    // touchUp below would log "a ended".
    stage.director()->pushScene(second);
    stage.step();
    stage.touchUp(Vec2(1, 1));  // the old touch reaches no one after the switch
    stage.step();
    stage.tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"a began", "b began", "b ended"}));
}

TEST(KeyTest, KeyReachesPopupThenScreenBelowEvenAfterThePopupRemovedItself) {
    Log log;
    test::Stage stage;
    bool popupOpen = true;
    KeyProbe::flag = &popupOpen;
    Scene* scene = Scene::create();
    KeyProbe* screen = KeyProbe::create("screen", &log);
    KeyProbe* popup = KeyProbe::create("popup", &log);
    popup->removeSelf = true;
    popup->clearsFlag = true;  // its destructor clears the open flag
    Weak<KeyProbe> weakPopup(popup);
    screen->addChild(popup, 10);
    scene->addChild(screen);
    stage.run(scene);
    // The popup removes itself in its own handler, but its destructor clears popupOpen only after
    // the screen has had the key. Were it destroyed at once, the screen would log "screen 6"
    // without the flag and take the popup for closed.
    stage.back();
    // The screen below still finds the flag set on the same key press.
    EXPECT_EQ(log, (Log{"popup 6 flag", "screen 6 flag"}));
    EXPECT_EQ(weakPopup.get(), nullptr);
    EXPECT_FALSE(popupOpen);
    KeyProbe::flag = nullptr;
}

TEST(KeyTest, StopPropagationEndsTheDelivery) {
    Log log;
    test::Stage stage;
    Scene* scene = Scene::create();
    KeyProbe* screen = KeyProbe::create("screen", &log);
    KeyProbe* popup = KeyProbe::create("popup", &log);
    popup->stop = true;
    scene->addChild(screen);
    // Added later at the same z, so it is in front and gets the key first. The static flag is null
    // in this test, so the entry has no " flag" suffix.
    scene->addChild(popup);
    stage.run(scene);
    stage.key(KEY_BACK);
    EXPECT_EQ(log, (Log{"popup 6"}));
}
