// The prize wheel on the real map: the spin, the prize timeline, the twelve-hour cool-down and
// every way the wheel can close.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/TimeStamp.h"
#include "app/TouchBackdrop.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sys.h"
#include "hub/MapRules.h"
#include "hub/Spin.h"
#include "support/map_stage.h"

using eng::Vec2;

namespace {

// Turns the radians of atan2 into degrees when the segment angles are measured.
constexpr double kPi = 3.14159265358979323846;

/// lrand48 returns the scripted values first, then a fixed generator's draws.
void scriptDraws(std::vector<long> values) {
    // The queue and the fallback generator are held by shared pointers because the installed
    // function outlives this call, and any copies of it must share one position. With {3} the
    // first draw is 3, and later ones come from the generator seeded with 7, so they repeat from
    // run to run.
    auto queue = std::make_shared<std::deque<long>>(values.begin(), values.end());
    auto rest = std::make_shared<eng::sys::Rand48>(7);
    eng::sys::setRandomSource([queue, rest] {
        if (queue->empty()) return rest->next();
        const long v = queue->front();
        queue->pop_front();
        return v;
    });
}

// Lists the texts of direct children in child order; labels deeper down are left out. A null root
// gives an empty list.
std::vector<std::string> labelTexts(eng::Node* root) {
    std::vector<std::string> out;
    if (!root) return out;
    for (eng::Node* c : root->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(c)) out.push_back(l->getString());
    return out;
}

// Gives a point inside the parent as a share of its size: for a parent of 200 by 100, the
// fractions 0.5 and 0.8 give (100, 80).
Vec2 fractionOf(const eng::Node* parent, float fx, float fy) {
    const eng::Size s = parent->getContentSize();
    return Vec2(s.width * fx, s.height * fy);
}

/// A map with the wheel opened from the bottom bar; times are counted from the SPIN tap.
struct WheelStage {
    // The stage owns the scene; the two pointers below are borrowed from it. The wheel pointer
    // isn't cleared when the wheel closes, so after that it may be compared or replaced but not
    // followed.
    eng::test::MapStage stage;
    MapLayer* map = nullptr;
    Spin* wheel = nullptr;
    // The time since the SPIN tap that until() has reached so far.
    double clock = 0;

    // Fatal assertions can't be used in a constructor, so a failed start leaves the map or the
    // wheel null, and each test asserts the pointers before going on.
    WheelStage() {
        map = stage.runMap();
        if (!map) return;
        stage.tapNode(map->spinButton);
        wheel = map->spinPopup.get();
    }
    eng::UserDefault* store() const { return stage.store(); }
    void tapSpin() {
        stage.tapNode(wheel->spinNowButton);
        clock = 0;
    }
    /// Steps frames until `t` seconds have passed since the SPIN tap.
    void until(double t) {
        // Times are absolute and must not go backwards: until(2.5) followed by until(4.9) advances
        // by 2.4 seconds.
        stage.advance(t - clock);
        clock = t;
    }
    // Both the map's pointer and the static flag have to be cleared, since a wheel that left one
    // of them set would still count as open.
    bool wheelGone() const { return !map->spinPopup.get() && !Spin::isLayerCreated; }
};

// The stage is held by a pointer so that a test can destroy it in the middle of a spin and check
// what remains.
struct SpinTest : ::testing::Test {
    std::unique_ptr<WheelStage> s;
    void SetUp() override {
        s = std::make_unique<WheelStage>();
        ASSERT_NE(s->map, nullptr);
        ASSERT_NE(s->wheel, nullptr);
    }
};

}  // namespace

TEST_F(SpinTest, TheBottomBarButtonOpensTheWheelOverTheMap) {
    Spin* w = s->wheel;
    EXPECT_TRUE(Spin::isLayerCreated);
    EXPECT_EQ(w->getParent(), s->map);
    EXPECT_EQ(w->getLocalZOrder(), 20);
    // True while the wheel is idle; a spin sets it to false.
    EXPECT_TRUE(w->isClosing);
    EXPECT_EQ(w->backdrop->getLocalZOrder(), 300);
    EXPECT_EQ(w->backdrop->getOpacity(), 200);
    EXPECT_EQ(w->wheelPanel->getParent(), w->backdrop);
    EXPECT_EQ(w->wheelPanel->getOpacity(), 100);
    EXPECT_EQ(w->wheelSprite->getFileName(), "spin/bg_nb.png");
    EXPECT_FLOAT_EQ(w->wheelSprite->getScale(), 1.3f);
    EXPECT_EQ(w->wheelSprite->getPosition(), fractionOf(w->backdrop, 0.5f, 0.6f));
    EXPECT_EQ(w->spinNowButton->getParent(), w->closeButton->getParent());
    EXPECT_EQ(labelTexts(w->spinNowButton), std::vector<std::string>{"SPIN"});
}

// Segment k must sit at 60 x (6 - k) degrees clockwise from the top, turned to face outwards, and the
// segments are added in the order 0, 5, 4, 3, 2, 1.
TEST_F(SpinTest, SegmentsSitAtTheirAnglesWithTheirCaptions) {
    struct Row {
        const char* caption;
        float captionSize;
    };
    // Indexed by segment number and not by child position, which is why the loop goes through the
    // order array.
    const Row rows[6] = {{"8Balls", 15}, {"500Gold", 12}, {"Health", 15}, {"100Gold", 15}, {"2Balls", 15}, {"1000Gold", 12}};
    eng::Sprite* wheel = s->wheel->wheelSprite;
    const std::vector<eng::Node*>& pieces = wheel->getChildren();
    ASSERT_EQ(pieces.size(), 6u);
    const int order[6] = {0, 5, 4, 3, 2, 1};
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        SCOPED_TRACE("segment " + std::to_string(k));
        auto* piece = dynamic_cast<eng::Sprite*>(pieces[size_t(i)]);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getFileName(), "spin/gift" + std::to_string(k) + ".png");
        // A segment's position is given in the wheel's own space, so the wheel's scale of 1.3
        // doesn't affect the angle.
        const Vec2 d = piece->getPosition() - fractionOf(wheel, 0.5f, 0.5f);
        // Passing x before y measures the angle clockwise from straight up: a point to the right
        // gives 90. Adding 360 and taking the remainder turns -60 into 300.
        const float clockwiseFromTop = std::fmod(float(std::atan2(d.x, d.y) * 180 / kPi) + 360, 360);
        // Segment 0 gives 360 % 360 = 0, the top; segment 5 gives 60 and segment 1 gives 300.
        const float expected = float((60 * (6 - k)) % 360);
        // The difference is taken around the circle, so 359 against 0 counts as one degree. The
        // position may be up to 5 degrees off, while the rotation below must match.
        EXPECT_LT(std::fabs(std::remainder(clockwiseFromTop - expected, 360.0f)), 5.0f);
        EXPECT_FLOAT_EQ(piece->getRotation(), expected);
        ASSERT_EQ(piece->getChildrenCount(), 1u);
        auto* caption = dynamic_cast<eng::Label*>(piece->getChildren()[0]);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), rows[k].caption);
        EXPECT_FLOAT_EQ(caption->getFontSize(), rows[k].captionSize);
        EXPECT_EQ(caption->getTextColor(), eng::Color4B(102, 0, 0, 255));
        EXPECT_FLOAT_EQ(caption->getPositionY(), -0.02f * piece->getContentSize().height);
    }
}

// One full spin per drawn segment: the turn, the segment at the top, the prize shown and granted,
// the cool-down stamped and the wheel closed. Bottles were never written, so they count on from
// the map's own number.
struct Drawn {
    // The raw generator value. In every row the segment is the draw modulo 5, for example 11 % 5 =
    // 1, which leaves segment 5 out of reach.
    long draw;
    int k;
    const char* shown;
    const char* key;
    int before;  ///< stored before (-1: never written)
    int after;
    // A pointer to member, because each test builds its own map.
    eng::Label* MapLayer::*label;
};

// gtest finds this by argument lookup and uses it to describe the row in its messages, so it must
// stay in the same namespace as the struct.
void PrintTo(const Drawn& d, std::ostream* os) { *os << "draw " << d.draw << " -> segment " << d.k; }

// Not based on SpinTest: the test body builds its own stage, one for each row.
class SpinPrizeTest : public ::testing::TestWithParam<Drawn> {};

TEST_P(SpinPrizeTest, TurnsToTheDrawnSegmentAndGrantsItsPrize) {
    const Drawn& row = GetParam();
    WheelStage w;
    ASSERT_NE(w.wheel, nullptr);
    // The stock is written after the wheel has opened, so the grant must read the store when it is
    // made: 10 balls become 18. The bottles key stays unwritten, and the map's 3 bottles become 4.
    w.store()->setIntegerForKey("numberOfBalls", 10);
    w.store()->setIntegerForKey("total_count_coin", 50);
    w.map->bottleCount = 3;
    // The script must be in place before the tap, because the prize is drawn in the tap and the
    // index is known right after it.
    scriptDraws({row.draw});
    w.tapSpin();
    EXPECT_EQ(w.wheel->prizeIndex, row.k);
    EXPECT_FALSE(w.wheel->isClosing);
    EXPECT_FALSE(w.wheel->spinNowButton->isEnabled());

    // Four full turns plus 60 degrees for each segment number. Segment 4 rests at 120 degrees and
    // the wheel turns 1440 + 240, so it ends at 360, the top.
    const float turn = float(1440 + 60 * row.k);
    eng::Sprite* wheel = w.wheel->wheelSprite;
    w.until(2.5);
    EXPECT_GT(wheel->getRotation(), 0);
    EXPECT_LT(wheel->getRotation(), turn);
    w.until(4.9);
    // The turn takes five seconds, so the checks at 4.9 and 5.1 lie on either side of its end.
    EXPECT_LT(wheel->getRotation(), turn);
    w.until(5.1);
    EXPECT_FLOAT_EQ(wheel->getRotation(), turn);
    // The drawn segment is at the top of the wheel.
    eng::Node* piece = nullptr;
    // The cast relies on all children of the wheel being sprites, which the segment test checks.
    for (eng::Node* c : wheel->getChildren())
        if (static_cast<eng::Sprite*>(c)->getFileName() == "spin/gift" + std::to_string(row.k) + ".png") piece = c;
    ASSERT_NE(piece, nullptr);
    // The segment's position in the wheel's space doesn't change as the wheel turns. Both points
    // are converted to world space so that the rotation counts.
    const Vec2 centre = wheel->convertToWorldSpace(fractionOf(wheel, 0.5f, 0.5f));
    const Vec2 at = wheel->convertToWorldSpace(piece->getPosition());
    // A sideways offset below a tenth of the distance keeps the segment within about 6 degrees of
    // the vertical; the next check excludes the bottom of the wheel.
    EXPECT_LT(std::fabs(at.x - centre.x), 0.1f * at.distance(centre));
    EXPECT_GT(at.y, centre.y);

    w.until(6.4);
    EXPECT_EQ(w.wheel->prizePanel, nullptr);
    w.until(6.6);
    ASSERT_NE(w.wheel->prizePanel, nullptr);
    EXPECT_EQ(labelTexts(w.wheel->prizePanel), (std::vector<std::string>{"YOU HAVE GOT", row.shown}));
    EXPECT_NE(w.wheel->wheelPanel, nullptr);  // the close button is still there
    // The prize is shown before it is granted, so at 6.6 seconds the store must still hold the old
    // value.
    EXPECT_EQ(w.store()->getIntegerForKey(row.key, -1), row.before);

    // Between 6.6 and 6.9 seconds the wheel panel goes and the prize is granted. The cool-down is
    // not stamped until the wheel leaves, about three seconds later.
    w.until(6.9);
    EXPECT_EQ(w.wheel->wheelPanel, nullptr);
    EXPECT_EQ(w.store()->getIntegerForKey(row.key, -1), row.after);
    EXPECT_EQ((w.map->*row.label)->getString(), std::to_string(row.after));
    EXPECT_FALSE(w.store()->hasKey("TIME_FOR_SPIN_START"));

    w.until(9.9);
    EXPECT_TRUE(w.wheelGone());
    EXPECT_EQ(w.store()->getIntegerForKey(row.key, -1), row.after);  // granted once
    EXPECT_TRUE(w.store()->hasKey("TIME_FOR_SPIN_START"));
}

// One row for each segment that can be drawn, with segment 2 repeated for 2147483647, the largest
// value lrand48 returns. The trailing space in "100 gold " belongs to the expected text.
INSTANTIATE_TEST_SUITE_P(
    Segments, SpinPrizeTest,
    ::testing::Values(Drawn{5, 0, "8 Balls", "numberOfBalls", 10, 18, &MapLayer::ballCountLabel},
                      Drawn{11, 1, "500 Gold", "total_count_coin", 50, 550, &MapLayer::coinCountLabel},
                      Drawn{7, 2, "1 Health", "numberOfhBotels", -1, 4, &MapLayer::bottleCountLabel},
                      Drawn{2147483647, 2, "1 Health", "numberOfhBotels", -1, 4, &MapLayer::bottleCountLabel},
                      Drawn{3, 3, "100 gold ", "total_count_coin", 50, 150, &MapLayer::coinCountLabel},
                      Drawn{14, 4, "2 Balls", "numberOfBalls", 10, 12, &MapLayer::ballCountLabel}));

TEST_F(SpinTest, TheCoolDownIsStampedAtTheEndAndTheCountdownShown) {
    scriptDraws({3});
    s->tapSpin();
    // The wheel leaves between 9.75 and 9.9 seconds; up to then neither the stamp nor the timer
    // flag may exist.
    s->until(9.75);
    EXPECT_FALSE(s->store()->hasKey("TIME_FOR_SPIN_START"));
    EXPECT_FALSE(s->store()->getBoolForKey("timerStart", false));
    EXPECT_EQ(s->map->spinPopup.get(), s->wheel);

    s->until(9.9);
    EXPECT_TRUE(s->wheelGone());
    EXPECT_LE(stamp::secondsSince("TIME_FOR_SPIN_START"), 1);
    EXPECT_FALSE(s->store()->getBoolForKey("btnClicked", true));  // the map took it and cleared it
    EXPECT_TRUE(s->store()->getBoolForKey("timerStart", false));
    EXPECT_EQ(s->map->spinIcon->getFileName(), "spin/disableSpin.png");
    EXPECT_EQ(s->map->spinIcon->getPosition(), fractionOf(s->map->spinButton, 0.5f, 0.6f));
    EXPECT_FLOAT_EQ(s->map->spinIcon->getScale(), 1.4f);
    EXPECT_EQ(s->map->mapIcon->getPosition(), fractionOf(s->map->mapButton, 0.5f, 0.8f));
    EXPECT_FLOAT_EQ(s->map->mapIcon->getScale(), 1.4f);

    s->until(11.0);
    // The first tick of the map's countdown, a second after the stamp.
    const std::string shown = s->map->spinCountdownLabel->getString();
    // The tick may see one or two whole seconds gone from 43200. 43199 reads 11:59:59 and 43198
    // reads 11:59:58, so the shared prefix holds for both.
    EXPECT_TRUE(shown == wheel::countdownText(43199) || shown == wheel::countdownText(43198)) << shown;
    EXPECT_EQ(shown.substr(0, 7), "11:59:5");
}

TEST_F(SpinTest, ASecondSpinIsRefusedUntilTwelveHoursHavePassed) {
    s->tapSpin();
    s->until(10);
    ASSERT_TRUE(s->wheelGone());
    s->stage.tapNode(s->map->spinButton);
    EXPECT_FALSE(Spin::isLayerCreated);

    // Stops a minute short of twelve hours. The few seconds played since the stamp don't use up
    // that minute, so the wheel must still be refused.
    s->stage.away(43200 - 60);
    s->stage.advance(1.1);
    // Calls the handler directly, so the refusal comes from the map's own check and not from a tap
    // that missed.
    s->map->btnSpinCall(nullptr);
    EXPECT_FALSE(Spin::isLayerCreated);
    EXPECT_FALSE(s->map->spinCountdownLabel->getString().empty());

    s->stage.away(60);
    // The map notices the end of the cool-down on its one-second tick, so a tick has to pass
    // before the label and the icon are checked.
    s->stage.advance(1.1);
    EXPECT_EQ(s->map->spinCountdownLabel->getString(), "");
    EXPECT_EQ(s->map->spinIcon->getFileName(), "spin/remove2_addscommon.png");
    s->stage.tapNode(s->map->spinButton);
    ASSERT_TRUE(Spin::isLayerCreated);
    Spin* again = s->map->spinPopup.get();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, s->wheel);
}

// Every way out at every phase. Before the grant nothing is kept; after it the prize stays and the
// cool-down is stamped as the wheel leaves; after the stamp the wheel has already gone.
TEST(SpinCloseTest, ClosingAtEveryPhase) {
    enum class How { Back, CloseButton, MapButton };
    struct Row {
        const char* phase;
        double at;  ///< seconds after SPIN; negative: never spun
        How how;
        // The two agree in every row: the cool-down starts in just those cases where a prize was
        // granted.
        bool granted, stamped;
    };
    // The times sit close to the borders of the timeline: 6.6 is before the grant and 6.9 after
    // it, 9.7 is before the stamp and 9.9 after it.
    const Row rows[] = {
        {"idle", -1, How::Back, false, false},
        {"idle, close button", -1, How::CloseButton, false, false},
        {"turning", 2.0, How::Back, false, false},
        {"turning, close button", 2.0, How::CloseButton, false, false},
        {"still", 5.8, How::Back, false, false},
        {"prize shown", 6.6, How::Back, false, false},
        {"prize shown, close button", 6.6, How::CloseButton, false, false},
        {"granted", 7.5, How::Back, true, true},
        {"granted, just after", 6.9, How::Back, true, true},
        {"granted, just before the stamp", 9.7, How::Back, true, true},
        {"granted, map button", 7.5, How::MapButton, true, true},
        {"after the stamp", 9.9, How::Back, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        WheelStage w;
        ASSERT_NE(w.wheel, nullptr);
        scriptDraws({0});  // 8 balls
        if (row.at >= 0) {
            w.tapSpin();
            w.until(row.at);
        }
        // In the row at 9.9 seconds the wheel has already left, so the back key comes too late to
        // close it and must not change the prize or the stamp.
        switch (row.how) {
            case How::Back: w.stage.back(); break;
            case How::CloseButton: w.stage.tapNode(w.wheel->closeButton); break;
            case How::MapButton: w.map->Map_button_call(nullptr); break;  // the backdrop covers the bar
        }
        w.stage.step();
        EXPECT_TRUE(w.wheelGone());
        // The store and the map's label are both checked, so a prize can be neither kept unseen
        // nor shown without being stored.
        EXPECT_EQ(w.store()->getIntegerForKey("numberOfBalls", 0), row.granted ? 8 : 0);
        EXPECT_EQ(w.map->ballCountLabel->getString(), row.granted ? "8" : "0");
        EXPECT_EQ(w.store()->hasKey("TIME_FOR_SPIN_START"), row.stamped);
        EXPECT_EQ(w.store()->getBoolForKey("timerStart", false), row.stamped);
        // The wheel's message to the map must not be left standing, whether the map has taken it
        // or it was never set.
        EXPECT_FALSE(w.store()->getBoolForKey("btnClicked", false));
        if (row.stamped) {
            EXPECT_LE(stamp::secondsSince("TIME_FOR_SPIN_START"), 3);
            EXPECT_EQ(w.map->spinIcon->getFileName(), "spin/disableSpin.png");
            EXPECT_TRUE(w.map->isScheduled("updateSpinTimer"));
            w.stage.advance(1.1);
            // The short prefix leaves room for the seconds that have passed since the stamp.
            EXPECT_EQ(w.map->spinCountdownLabel->getString().substr(0, 4), "11:5");
            w.map->btnSpinCall(nullptr);
            EXPECT_FALSE(Spin::isLayerCreated);
        } else {
            // Nothing started the cool-down: the wheel opens and spins again at once.
            w.map->btnSpinCall(nullptr);
            Spin* again = w.map->spinPopup.get();
            ASSERT_NE(again, nullptr);
            // The old wheel has gone, so the pointer is moved to the new one before tapSpin() uses
            // it. Its draw comes from the fallback generator, and any segment will do because the
            // check is only that it turns.
            w.wheel = again;
            w.tapSpin();
            w.until(1.0);
            EXPECT_GT(again->wheelSprite->getRotation(), 0);
        }
    }
}

// A granted prize whose wheel leaves with the whole map scene still starts the cool-down, and the
// teardown frees cleanly.
TEST_F(SpinTest, ASceneChangeDuringThePrizeStillStampsTheCoolDown) {
    s->tapSpin();
    s->until(7.5);
    // Nobody closes the wheel here; it leaves because its scene is replaced. The stamp must
    // therefore be made as the wheel goes, whatever the cause. The map pointer is not used after
    // this.
    s->stage.run(eng::Scene::create());
    EXPECT_TRUE(s->store()->hasKey("TIME_FOR_SPIN_START"));
    EXPECT_TRUE(s->store()->getBoolForKey("timerStart", false));
    s->stage.step(2);
    EXPECT_FALSE(Spin::isLayerCreated);
}

TEST_F(SpinTest, AStageTornDownDuringThePrizeFreesCleanly) {
    s->tapSpin();
    s->until(7.5);
    // Destroys the stage, the map and the wheel together in the middle of the prize. The static
    // flag outlives them all and would block the next wheel if it stayed set.
    s.reset();
    EXPECT_FALSE(Spin::isLayerCreated);
}

TEST_F(SpinTest, TappingSpinTwiceSpinsOnce) {
    // A second spin would draw 3, so a prize index that stays at 1 proves that no further draw was
    // used.
    scriptDraws({1, 3});
    s->tapSpin();
    s->until(1.0);
    s->stage.tapNode(s->wheel->spinNowButton);
    s->wheel->submitCall(nullptr);  // even a direct second call
    EXPECT_EQ(s->wheel->prizeIndex, 1);
    // A second turn action would run beside the first and carry the wheel past 1500 degrees.
    EXPECT_EQ(s->wheel->wheelSprite->getNumberOfRunningActions(), 1u);
    s->until(5.5);
    EXPECT_FLOAT_EQ(s->wheel->wheelSprite->getRotation(), 1440 + 60);
}

TEST_F(SpinTest, TheWheelButtonOnlyMovesTheIconsWhileIdleAndIsIgnoredWhileTurning) {
    MapLayer* map = s->map;
    // The icon is put out of place on purpose, so that the checks can tell being placed again from
    // not being touched.
    map->spinIcon->setScale(1);
    map->spinIcon->setPosition(0, 0);
    map->btnSpinCall(nullptr);
    EXPECT_EQ(map->spinPopup.get(), s->wheel);
    EXPECT_EQ(s->stage.findAllType<Spin>().size(), 1u);
    EXPECT_EQ(map->spinIcon->getPosition(), fractionOf(map->spinButton, 0.5f, 0.8f));
    EXPECT_FLOAT_EQ(map->spinIcon->getScale(), 1.5f);
    EXPECT_TRUE(s->wheel->isClosing);
    EXPECT_TRUE(s->wheel->spinNowButton->isEnabled());

    s->tapSpin();
    s->until(1.0);
    map->spinIcon->setScale(1);
    map->spinIcon->setPosition(0, 0);
    map->btnSpinCall(nullptr);
    // While the wheel turns the button returns early, so the icon stays where the test put it.
    EXPECT_EQ(map->spinIcon->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(map->spinIcon->getScale(), 1);
    EXPECT_EQ(map->spinPopup.get(), s->wheel);
    EXPECT_EQ(s->stage.findAllType<Spin>().size(), 1u);
}

TEST_F(SpinTest, EffectsOfTheSpinAndThePrize) {
    auto played = [] {
        std::vector<std::string> files;
        for (const auto& c : eng::AudioEngine::getInstance()->callsNamed("playEffect")) files.push_back(c.file);
        return files;
    };
    // Drops the effects played while the map and the wheel were opening.
    eng::AudioEngine::getInstance()->clearCalls();
    s->tapSpin();
    EXPECT_EQ(played(), std::vector<std::string>{"sunflower_blast.mp3"});
    s->until(6.6);
    EXPECT_EQ(played(), (std::vector<std::string>{"sunflower_blast.mp3", "egg collect tokari.mp3"}));
}

// The wheel's outcome per seed of the game's generator (values from the C library's lrand48 with the
// same seeds). "1000 Gold" (segment 5) is never drawn.
TEST_F(SpinTest, TheDrawnSegmentPerSeed) {
    // Adds a wheel to the map directly, because the map's button would refuse during a cool-down.
    // The index is read before the wheel is removed, and the wheel goes long before its prize is
    // due, so nothing is granted or stamped.
    auto spinOnce = [&] {
        Spin* wheel = Spin::create();
        s->map->addChild(wheel, 20);
        // Taken just before the spin, so the difference counts this spin's draws and no others.
        const uint64_t draws = eng::sys::randomDrawCount();
        wheel->submitCall(nullptr);
        EXPECT_EQ(eng::sys::randomDrawCount(), draws + 1);  // one draw per spin
        const int k = wheel->prizeIndex;
        wheel->removeFromParent();
        s->stage.step();
        return k;
    };
    // Pairs of seed and segment, chosen so that each of the segments 0 to 4 comes up once.
    const std::pair<long, int> firstSpins[] = {{1, 4}, {2, 3}, {6, 0}, {8, 1}, {14, 2}};
    for (auto [seed, segment] : firstSpins) {
        // An empty source hands the draws back to the seeded generator; with a scripted source in
        // place the seed would have no effect.
        eng::sys::setRandomSource({});
        eng::sys::srand48(seed);
        EXPECT_EQ(spinOnce(), segment) << "seed " << seed;
    }
    // A hundred spins from seed 5.
    eng::sys::setRandomSource({});
    // Seeded once for the whole run, so the hundred spins use consecutive draws. One extra draw
    // anywhere would shift the counts below.
    eng::sys::srand48(5);
    int counts[6] = {};
    for (int i = 0; i < 100; ++i) {
        const int k = spinOnce();
        // Fatal, because the index is used on the array in the next line.
        ASSERT_TRUE(k >= 0 && k < 6) << k;
        ++counts[k];
    }
    EXPECT_EQ(std::vector<int>(counts, counts + 6), (std::vector<int>{16, 14, 27, 21, 22, 0}));
}

// The grant table itself, including the segment that is never drawn and indices outside it.
TEST_F(SpinTest, GrantTableByIndex) {
    struct Row {
        int k;
        const char* key;
        int after;
        eng::Label* MapLayer::*label;
    };
    const Row rows[] = {
        {0, "numberOfBalls", 8, &MapLayer::ballCountLabel},       {1, "total_count_coin", 500, &MapLayer::coinCountLabel},
        {2, "numberOfhBotels", 1, &MapLayer::bottleCountLabel},   {3, "total_count_coin", 100, &MapLayer::coinCountLabel},
        {4, "numberOfBalls", 2, &MapLayer::ballCountLabel},       {5, "total_count_coin", 1000, &MapLayer::coinCountLabel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.k);
        // An empty store makes each prize start from zero. The map's bottle number must be cleared
        // as well, since it is the starting point when the bottles key is missing.
        s->store()->clearAll();
        s->map->bottleCount = 0;
        // Setting the index by hand skips the draw and is how segment 5 can be tested at all.
        s->wheel->prizeIndex = row.k;
        s->wheel->giveGift();
        EXPECT_EQ(s->store()->getIntegerForKey(row.key, -1), row.after);
        EXPECT_EQ((s->map->*row.label)->getString(), std::to_string(row.after));
        // A single stored value shows that the prize touched no other counter.
        EXPECT_EQ(s->store()->allValues().size(), 1u);
    }
    // The nearest indices on either side of the valid range 0 to 5. They must write nothing, not
    // even a zero.
    for (int k : {-1, 6}) {
        s->store()->clearAll();
        s->wheel->prizeIndex = k;
        s->wheel->giveGift();
        EXPECT_TRUE(s->store()->allValues().empty()) << k;
    }
    EXPECT_TRUE(s->stage.logged("spin: prize index 6 grants nothing"));
}
