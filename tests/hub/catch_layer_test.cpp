// The throwing mini-game on the map, played through real taps and swipes: building per kind, the
// wind, the throw and the hit test, the ball accounting, the ten-ball message, the out-of-balls
// popup with and without a map host, the reward reopen and the tutorial catch.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "app/CustomMenuItemImage.h"
#include "app/HostCallbacks.h"
#include "app/TouchBackdrop.h"
#include "engine/audio.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/sys.h"
#include "hub/GameWin.h"
#include "hub/WumbletHitLayer.h"
#include "support/catch_throw.h"
#include "support/map_stage.h"

using eng::Vec2;

namespace {
// Layout positions in the tests are fractions of this window, with y growing upward; 0.07 of the
// width, for example, is 53.76.
constexpr float W = 768, H = 1024;
// The resting point of the ready ball, (384, 102.4). Swipes have to start here to count as throws,
// and the expected flight is measured from it.
const Vec2 kBall(0.5f * W, 0.1f * H);
constexpr char kBallPicture[] = "mapscreen/wumblet ball.png";

// A null node is allowed: the cast then gives null and the answer is false. Callers rely on this
// when they pass a menu item's normal image straight in.
bool showsPicture(const eng::Node* n, const std::string& file) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->getFileName() == file;
}

// Counts without consuming, so the result is the total since SetUp cleared the audio calls. A test
// with several throws must compare against a running total, not against one per throw.
int effectsPlayed(const std::string& file) {
    int n = 0;
    for (const auto& c : eng::AudioEngine::getInstance()->callsNamed("playEffect"))
        if (c.file == file) ++n;
    return n;
}

// Like effectsPlayed this is a running total, here since the call log was last cleared in SetUp.
int hostCalls(const std::string& method) {
    int n = 0;
    for (const auto& c : eng::JniBridge::callLog())
        if (c.method == method) ++n;
    return n;
}

// Fixture with a running map for every test. Catches are opened by tapMonster and driven by the
// swipe helpers; results are read from the layer's fields, the store, the audio calls and the host
// call log.
struct CatchTest : ::testing::Test {
    eng::test::MapStage stage;
    MapLayer* map = nullptr;

    // The order matters. The host and its log are reset before the map runs, the tutorial flag is
    // switched off before any monster is tapped so that the tests get ordinary catches, and the
    // audio calls are cleared last so that sounds made while the map starts are not counted.
    void SetUp() override {
        eng::InProcessHost::reset();
        eng::JniBridge::clearCallLog();
        map = stage.runMap();
        ASSERT_NE(map, nullptr);
        store()->setBoolForKey("key_catch_tutorial", false);
        eng::AudioEngine::getInstance()->clearCalls();
    }
    // A test may have installed a random source that captures its own locals by reference, and a
    // failed ASSERT can leave the body before it is removed. Dropping it here keeps a dangling
    // reference out of the next test.
    void TearDown() override {
        eng::sys::setRandomSource({});
        eng::InProcessHost::reset();
        eng::JniBridge::clearCallLog();
    }
    eng::UserDefault* store() const { return stage.store(); }
    int stored(const char* key) const { return store()->getIntegerForKey(key, 0); }
    // The count kept for one kind, 0 when the key was never written. The prefix has 20 characters
    // and an int needs at most 11 more, so with the terminator the key fits the 40-byte buffer.
    int collected(int kind) const {
        char key[40];
        std::snprintf(key, sizeof key, "key_wumblet_collect_%d", kind);
        return stored(key);
    }

    /// Taps a monster of the kind with the ball count in the store: an item in its own menu on the
    /// map, handled by the map's monster tap.
    WumbletHitLayer* tapMonster(int kind, int balls) {
        // The store has to hold the count before the tap, because the map takes the budget of the
        // catch from there. Opening an ordinary catch readies one ball at once, so a count of 5
        // reads 4 afterwards.
        store()->setIntegerForKey("numberOfBalls", balls);
        auto* item = eng::MenuItemImage::create("graphic/wumblet 01.png", "graphic/wumblet 01.png",
                                                [this](eng::Ref* s) { map->Wumb_call(s); });
        // The tag is how the map's tap handler learns the kind.
        item->setTag(kind);
        item->setPosition(0.5f * W, 0.7f * H);
        eng::Menu* menu = eng::Menu::create(item);
        menu->setPosition(0, 0);
        // At order 200 the menu lies above the catch layer, which sits at 5, and this helper does
        // not take it away again. Later taps and swipes should keep clear of (0.5 W, 0.7 H); the
        // longest throw here ends at 0.4 H.
        map->addChild(menu, 200);
        stage.tapNode(item);
        stage.step();
        // Null when the tap opened no catch, as for a kind outside the table, so callers assert on
        // the result before using it.
        return map->catchLayer.get();
    }

    void swipe(Vec2 from, Vec2 to) { eng::test::swipe(stage, from, to); }
    /// From the ball straight up by a tenth of the window.
    void throwStraight() { swipe(kBall, kBall + Vec2(0, 0.1f * H)); }
    /// Aimed so that the wind carries the ball back onto the monster at the hit test (0.94 s).
    void throwAgainst(float wind) { eng::test::throwAgainst(stage, wind); }
    /// Far to the side: no wind brings this one back.
    void throwWide() { swipe(kBall, kBall + Vec2(0.2f * W, 0.1f * H)); }
    /// From the release to the next ball readied after a miss.
    void toNextBall() { stage.advance(1.5); }

    // The icons use the same picture as the ball itself, so the scale tells them apart. The
    // comparison is exact and holds only while the layer sets the very same float, 0.2f. The
    // result follows the order of the layer's children, which the position checks depend on.
    static std::vector<eng::Sprite*> shownIcons(WumbletHitLayer* layer) {
        std::vector<eng::Sprite*> out;
        for (eng::Node* n : layer->getChildren())
            if (showsPicture(n, kBallPicture) && n->getScale() == 0.2f && n->isVisible())
                out.push_back(static_cast<eng::Sprite*>(n));
        return out;
    }
    BallFinishPopup* popupOf(WumbletHitLayer* layer) const { return stage.findType<BallFinishPopup>(layer); }
    // The downcast of the search result is sound because the predicate accepts nothing but
    // MenuItemImage nodes; a search without a match stays null.
    eng::MenuItemImage* button(const eng::Node* root, const std::string& picture) const {
        return static_cast<eng::MenuItemImage*>(stage.find(
            [&](const eng::Node* n) {
                auto* b = dynamic_cast<const eng::MenuItemImage*>(n);
                return b && showsPicture(b->getNormalImage(), picture);
            },
            root));
    }
    // The out-of-balls popup contains a TouchColor as well, so the type alone does not identify
    // the message. Use this while balls remain and that popup is not up.
    TouchColor* tenBallMessage(WumbletHitLayer* layer) const { return stage.findType<TouchColor>(layer); }
};

// ---------------------------------------------------------------- the kinds

struct KindCase {
    // One row of expectations per monster kind. Exactly one of picture and skeleton is set. The
    // sign of the wind gives its direction, while the label shows only its size: -2.2 reads "2.2"
    // and the arrow is flipped instead.
    int kind;
    const char* background;
    const char* picture;   // null: a skeleton monster
    const char* skeleton;
    float wind;
    const char* label;
    int streaks;
};

constexpr char kBg1[] = "catch wumblet/wumblet_bg.jpg";
constexpr char kBg2[] = "catch wumblet/wumblet_bg2.jpg";

const KindCase kKinds[] = {
    {1, kBg1, "graphic/wumblet 01.png", nullptr, 0, "0.0", 0},
    {2, kBg2, nullptr, "catch wumblet/spoon.json", 2.1f, "2.1", 15},
    {3, kBg2, "graphic/wumblet 03.png", nullptr, -2.2f, "2.2", 7},
    {4, kBg1, nullptr, "catch wumblet/wumblet 02.json", -3, "3.0", 7},
    {5, kBg1, "graphic/wumblet 05.png", nullptr, 3.2f, "3.2", 15},
    {6, kBg2, "graphic/wumblet 06.png", nullptr, -3.5f, "3.5", 7},
    {7, kBg1, "graphic/wumblet 07.png", nullptr, 3.8f, "3.8", 15},
    {8, kBg2, "graphic/wumblet 08.png", nullptr, -4, "4.0", 7},
    {9, kBg2, "graphic/wumblet 09.png", nullptr, -4.5f, "4.5", 10},
    {10, kBg1, "graphic/wumblet 010.png", nullptr, 5, "5.0", 10},
    {11, kBg2, "graphic/wumblet 011.png", nullptr, -4, "4.0", 7},
    {12, kBg2, "graphic/wumblet 012.png", nullptr, 5, "5.0", 10},
    {13, kBg1, "graphic/wumblet 013.png", nullptr, 5, "5.0", 10},
    {14, kBg2, "graphic/wumblet 014.png", nullptr, 5, "5.0", 10},
    {15, kBg1, "graphic/wumblet 015.png", nullptr, 5, "5.0", 10},
};

// Lets the test framework name the row in its messages; without it a struct with no stream
// operator is printed as raw bytes. It must stay in the namespace of KindCase to be found.
void PrintTo(const KindCase& k, std::ostream* os) { *os << "kind " << k.kind; }

struct CatchKindTest : CatchTest, ::testing::WithParamInterface<KindCase> {};

// Suffixes of parameterised tests must be unique and made of letters, digits or underscores, which
// the kind number guarantees as long as no kind is listed twice.
std::string kindName(const ::testing::TestParamInfo<KindCase>& info) { return "kind" + std::to_string(info.param.kind); }

TEST_P(CatchKindTest, BuildsTheKindsSceneAndWind) {
    const KindCase& k = GetParam();
    WumbletHitLayer* layer = tapMonster(k.kind, 5);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), 101);
    EXPECT_EQ(layer->getLocalZOrder(), 5);
    EXPECT_EQ(layer->getParent(), map);
    EXPECT_TRUE(WumbletHitLayer::islayerCreated);
    EXPECT_EQ(layer->kind, k.kind);
    // The budget keeps the count the catch was opened with; readying the first ball lowers the
    // stored count, not this.
    EXPECT_EQ(layer->ballBudget, 5);
    EXPECT_FLOAT_EQ(layer->wind, k.wind);

    EXPECT_EQ(layer->background->getFileName(), k.background);
    EXPECT_EQ(layer->background->getPosition(), Vec2(0.5f * W, 0.5f * H));
    // The box is 53.76 wide and 71.68 high, centred on the window's middle from x = 357.12 and
    // standing at y = 532.48. The monster hangs in it as a child at half its width, so moving or
    // scaling the box carries the monster along.
    const eng::Rect box = layer->hitBox->getBoundingBox();
    EXPECT_NEAR(box.minX(), 0.5f * W - 0.035f * W, 1e-3);
    EXPECT_NEAR(box.minY(), 0.52f * H, 1e-3);
    EXPECT_NEAR(box.size.width, 0.07f * W, 1e-3);
    EXPECT_NEAR(box.size.height, 0.07f * H, 1e-3);
    if (k.picture) {
        ASSERT_NE(layer->monsterSprite, nullptr);
        EXPECT_TRUE(layer->isSpriteMonster);
        EXPECT_EQ(layer->monsterSprite->getFileName(), k.picture);
        EXPECT_EQ(layer->monsterSprite->getParent(), layer->hitBox);
        EXPECT_EQ(layer->monsterSprite->getPosition(), Vec2(0.035f * W, 0));
        stage.advance(1.0);
        EXPECT_NEAR(layer->monsterSprite->getRotation(), 20, 1);  // swinging
    } else {
        ASSERT_NE(layer->monsterSkeleton, nullptr);
        EXPECT_FALSE(layer->isSpriteMonster);
        EXPECT_EQ(layer->monsterSkeleton->getJsonFile(), k.skeleton);
        EXPECT_EQ(layer->monsterSkeleton->getParent(), layer->hitBox);
        // The standing animation runs on track 1, the same track whose sequence the catching test
        // reads after a hit.
        const auto* stand = layer->monsterSkeleton->getCurrent(1);
        ASSERT_NE(stand, nullptr);
        EXPECT_EQ(stand->name, "stand");
        EXPECT_TRUE(stand->loop);
    }

    auto* label = stage.find([](const eng::Node* n) { return dynamic_cast<const eng::Label*>(n) != nullptr; }, layer);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(static_cast<eng::Label*>(label)->getString(), k.label);
    EXPECT_EQ(label->getPosition(), Vec2(0.5f * W, 0.84f * H));
    EXPECT_EQ(layer->windArrow->getFileName(), "catch wumblet/murga arrow.png");
    EXPECT_EQ(layer->windArrow->isFlippedX(), k.wind < 0);

    const auto streaks = stage.findAll([](const eng::Node* n) { return showsPicture(n, "graphic/wind.png"); }, layer);
    EXPECT_EQ(int(streaks.size()), k.streaks);
    for (eng::Node* s : streaks) {
        EXPECT_EQ(s->getOpacity(), 70);
        EXPECT_EQ(s->getLocalZOrder(), 100);
    }
}

TEST_P(CatchKindTest, TheWindCarriesAStraightThrowSideways) {
    const KindCase& k = GetParam();
    WumbletHitLayer* layer = tapMonster(k.kind, 5);
    ASSERT_NE(layer, nullptr);
    throwStraight();
    ASSERT_NE(layer->flyingBall, nullptr);
    EXPECT_FALSE(layer->readyBall->isVisible());
    // The wind moves the ball by wind * 0.06 W over the full second. For kind 8 that is -4 * 46.08
    // = -184.32, of which 0.9 is done here: 384 - 165.89 gives about x = 218.
    stage.advance(0.9);  // before the hit test; the sideways move is linear over 1 s
    ASSERT_NE(layer->flyingBall, nullptr);
    EXPECT_NEAR(layer->flyingBall->getPositionX(), kBall.x + k.wind * 0.06f * W * 0.9f, 4);
    // This passes the hit test at 0.94 s. Even the weakest wind, 2.1, has pushed the ball about 91
    // aside by then, while the box reaches only 26.88 to either side of the middle, so every windy
    // kind is missed.
    stage.advance(0.1);
    // Only a windless catch is met by a straight throw.
    EXPECT_EQ(collected(k.kind), k.wind == 0 ? 1 : 0);
    EXPECT_EQ(stored("scoreincrease"), k.wind == 0 ? 1 : 0);
}

TEST_P(CatchKindTest, AThrowAimedAgainstTheWindCatches) {
    const KindCase& k = GetParam();
    WumbletHitLayer* layer = tapMonster(k.kind, 5);
    ASSERT_NE(layer, nullptr);
    throwAgainst(k.wind);
    EXPECT_EQ(effectsPlayed("zombi move.mp3"), 1);  // effect 31: the throw
    // Just past the hit test at 0.94 s, so the score, the sound and the removal of the ball are
    // checked at the moment of the catch, before the win popup of a second later.
    stage.advance(0.95);
    EXPECT_EQ(collected(k.kind), 1);
    EXPECT_EQ(stored("scoreincrease"), 1);
    EXPECT_EQ(effectsPlayed("wumblet hit.mp3"), 1);
    EXPECT_EQ(layer->flyingBall, nullptr);
    EXPECT_EQ(layer->hitBox->getLocalZOrder(), 6);
    EXPECT_EQ(stage.findType<GameWin>(layer), nullptr);  // the popup comes a second later

    stage.advance(1.0);
    EXPECT_FLOAT_EQ(layer->hitBox->getScale(), 4);
    // The caught monster is brought forward four times as large. A skeleton monster ends at 0.45 H
    // and a picture at 0.5 H, which is why the height depends on the row.
    EXPECT_EQ(layer->hitBox->getPosition(), Vec2(0.52f * W, (k.picture ? 0.5f : 0.45f) * H));
    ASSERT_NE(layer->flashLayer, nullptr);
    EXPECT_EQ(layer->flashLayer->getOpacity(), 150);
    EXPECT_TRUE(layer->won);
    EXPECT_NE(stage.findType<GameWin>(layer), nullptr);
    if (!k.picture) {
        EXPECT_EQ(layer->monsterSkeleton->trackSequence(1), (std::vector<std::string>{"stand loop", "jump", "hit", "stand loop"}));
    }
    // The analytics event of the catch: category, the XP level and the new XP score.
    bool sent = false;
    // Both numbers travel to the host as strings. The score is "1" because this is the first catch
    // in a fresh store.
    for (const auto& c : eng::JniBridge::callLog())
        if (c.method == "setEvent" && c.args == std::vector<eng::HostArg>{"catch monstar", "1", "1"}) sent = true;
    EXPECT_TRUE(sent);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, CatchKindTest, ::testing::ValuesIn(kKinds), kindName);

TEST_F(CatchTest, KindsOutsideTheTableOpenNoCatch) {
    // The two values right outside 1..15, and a negative one.
    for (int kind : {0, 16, -3}) {
        SCOPED_TRACE(kind);
        // Cleared on each pass so that the message found below belongs to this kind and not to an
        // earlier one.
        stage.clearLog();
        EXPECT_EQ(tapMonster(kind, 5), nullptr);
        EXPECT_FALSE(WumbletHitLayer::islayerCreated);
        EXPECT_TRUE(stage.logged("catch: monster kind " + std::to_string(kind) + " is not one of 1..15, no catch layer"));
    }
    // Each tap put 5 in the store. It is still 5, so a refused catch takes no ball, where an
    // opened one would have left 4.
    EXPECT_EQ(stored("numberOfBalls"), 5);
}

// Feeds the layer a scripted random source, then follows the first two streaks through their cycle
// of waiting, crossing and jumping back to the start.
TEST_F(CatchTest, WindStreaksTakeTheirHeightAndWaitFromTheDraws) {
    // Kind 8 (wind -4): 7 streaks from 1.5 W to 0 in 1.5 s; each takes a height draw, then a wait draw.
    std::deque<long> draws = {13, 6, 7, 1};
    eng::sys::setRandomSource([&draws] {
        // Once the script is used up each draw is 0, which puts the third streak at height 0. The
        // literal must be a long, since both returns have to give the lambda the same result type.
        if (draws.empty()) return 0L;
        const long d = draws.front();
        draws.pop_front();
        return d;
    });
    const uint64_t before = eng::sys::randomDrawCount();
    WumbletHitLayer* layer = tapMonster(8, 5);
    ASSERT_NE(layer, nullptr);
    // Seven streaks at two draws each make 14. The count spans the whole tap, so any other random
    // draw made while the catch opens would show up here as well.
    EXPECT_EQ(eng::sys::randomDrawCount() - before, 14u);
    eng::sys::setRandomSource({});
    const auto streaks = stage.findAll([](const eng::Node* n) { return showsPicture(n, "graphic/wind.png"); }, layer);
    ASSERT_EQ(streaks.size(), 7u);
    // The draws are reduced before use: 13 gives 3/10 of the height and 6 gives a wait of 2 s,
    // while 7 and 1 come through as 7/10 and 1 s.
    eng::Node* first = streaks[0];   // height 3/10, wait 2 s
    eng::Node* second = streaks[1];  // height 7/10, wait 1 s
    EXPECT_EQ(first->getPosition(), Vec2(1.5f * W, 0.3f * H));
    EXPECT_EQ(second->getPosition(), Vec2(1.5f * W, 0.7f * H));
    EXPECT_FLOAT_EQ(streaks[2]->getPositionY(), 0);
    // The first streak waits until 2 s and crosses until 3.5 s. The second waits until 1 s,
    // crosses until 2.5 s, waits again and sets off at 3.5 s. The checks at 1.9, 3 and 3.6 s each
    // fall inside one of these phases, away from the turning points.
    stage.advance(1.9);
    EXPECT_FLOAT_EQ(first->getPositionX(), 1.5f * W);  // waiting 2 s
    EXPECT_LT(second->getPositionX(), 1.5f * W);       // crossing since 1 s
    stage.advance(1.1);                                // 3 s
    EXPECT_LT(first->getPositionX(), 1.5f * W);
    EXPECT_EQ(second->getPosition(), Vec2(1.5f * W, 0.7f * H));  // crossed at 2.5 s, waiting again
    stage.advance(0.6);                                          // 3.6 s
    EXPECT_EQ(first->getPosition(), Vec2(1.5f * W, 0.3f * H));   // crossed at 3.5 s, back at the start
    EXPECT_LT(second->getPositionX(), 1.5f * W);

    // A windless kind draws nothing.
    const uint64_t calm = eng::sys::randomDrawCount();
    // The windy layer has to go before another catch is opened, or its streaks and the new layer
    // would be on the map together.
    map->removeChild(layer);
    EXPECT_NE(tapMonster(1, 5), nullptr);
    EXPECT_EQ(eng::sys::randomDrawCount(), calm);
}

// ---------------------------------------------------------------- the swipe

TEST_F(CatchTest, SwipesThatDoNotRiseFromTheBallThrowNothing) {
    WumbletHitLayer* layer = tapMonster(1, 5);
    ASSERT_NE(layer, nullptr);
    // Each row breaks one condition of a throw. The least rise is 5 % of the height, 51.2, so 0.04
    // H is too short. The last two rows rise by 71.68, which is enough, but end at 92.16 and at
    // exactly 102.4: the end has to lie strictly above the ball's centre.
    const struct {
        const char* name;
        Vec2 from, to;
    } cases[] = {
        {"not from the ball", Vec2(0.2f * W, 0.1f * H), Vec2(0.2f * W, 0.3f * H)},
        {"downward", kBall, kBall - Vec2(0, 0.08f * H)},
        {"rises under 5 %", kBall, kBall + Vec2(0, 0.04f * H)},
        {"sideways", kBall, kBall + Vec2(0.2f * W, 0)},
        {"rises, but ends under the ball's centre", kBall - Vec2(0, 0.08f * H), kBall - Vec2(0, 0.01f * H)},
        {"ends exactly at the centre's height", kBall - Vec2(0, 0.07f * H), kBall + Vec2(0.1f * W, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        swipe(c.from, c.to);
        stage.advance(1.0);
        EXPECT_EQ(layer->flyingBall, nullptr);
        EXPECT_TRUE(layer->ready);
        EXPECT_TRUE(layer->readyBall->isVisible());
    }
    EXPECT_EQ(effectsPlayed("zombi move.mp3"), 0);
    // Five balls less the one readied on opening; the six rejected swipes cost nothing.
    EXPECT_EQ(stored("numberOfBalls"), 4);
    // The catch layer took every touch: the map never walked.
    EXPECT_EQ(map->avatar->getCurrent(1)->name, "idle");
    // The ball is still ready for a real throw.
    throwStraight();
    EXPECT_NE(layer->flyingBall, nullptr);
}

// The length of a swipe must not change how high the ball goes. Two catches are thrown with swipes
// of 102.4 and 307.2, and the heights are compared at the same moment of flight.
TEST_F(CatchTest, AStraightSwipeReachesTheSameHeightWhateverItsLength) {
    float reached[2] = {};
    const float lengths[2] = {0.1f * H, 0.3f * H};
    for (int i = 0; i < 2; ++i) {
        WumbletHitLayer* layer = tapMonster(8, 5);  // windy: a miss, so the ball flies on to the end
        ASSERT_NE(layer, nullptr);
        swipe(kBall, kBall + Vec2(0, lengths[i]));
        stage.advance(0.9);
        ASSERT_NE(layer->flyingBall, nullptr);
        reached[i] = layer->flyingBall->getPositionY();
        // Takes the layer away with its ball still in flight, so that the second round starts with
        // a new layer and a full count.
        map->removeChild(layer);
    }
    EXPECT_FLOAT_EQ(reached[0], reached[1]);
    // The rise is 0.55 W = 422.4 and slows along a circular curve. At 0.9 the curve gives sqrt(1 -
    // 0.1 * 0.1) = 0.995, so the ball stands near 102.4 + 420.3 = 522.7.
    EXPECT_NEAR(reached[0], kBall.y + 0.55f * W * eng::easeValue(eng::EaseKind::CircleOut, 0.9f), 3);
}

// ---------------------------------------------------------------- balls

TEST_F(CatchTest, MissesUseBallsUntilThePopupShows) {
    WumbletHitLayer* layer = tapMonster(8, 3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(stored("numberOfBalls"), 2);  // one ball is ready
    EXPECT_EQ(layer->ballsLeft, 2);
    // The value of left is the stored count once the next ball is readied. With 3 balls it goes 2,
    // 1, 0, and the running total of miss sounds, 2 - left, goes 1, 2.
    for (int left = 1; left >= 0; --left) {
        throwStraight();
        stage.advance(0.95);
        EXPECT_EQ(effectsPlayed("wumblet mis.mp3"), 2 - left);
        EXPECT_EQ(collected(8), 0);
        stage.advance(0.6);
        EXPECT_EQ(layer->flyingBall, nullptr);  // faded out and removed
        EXPECT_TRUE(layer->ready);
        EXPECT_EQ(stored("numberOfBalls"), left);
    }
    // A stored count of 0 does not mean the balls are gone: the last one is ready in the layer.
    // Only when that one is missed too does the popup come, and the stored count stays at 0
    // instead of going below.
    EXPECT_EQ(popupOf(layer), nullptr);
    throwStraight();
    stage.advance(1.5);
    EXPECT_NE(popupOf(layer), nullptr);
    EXPECT_EQ(layer->outOfBallsPopup.get(), popupOf(layer));
    EXPECT_EQ(stored("numberOfBalls"), 0);
    EXPECT_EQ(stored("scoreincrease"), 0);
    // The back key closes the catch; the top bar shows what the store holds.
    stage.back();
    stage.step();
    EXPECT_EQ(map->catchLayer.get(), nullptr);
    EXPECT_FALSE(WumbletHitLayer::islayerCreated);
    EXPECT_EQ(map->ballCountLabel->getString(), "0");
}

TEST_F(CatchTest, TheTopBarFollowsTheBallsAfterCatchesAndTheBackKey) {
    // A value the store does not hold, so the test can tell when the label is really rewritten: it
    // must stay "9" during the catch and change when the catch is won.
    map->ballCountLabel->setString("9");
    WumbletHitLayer* layer = tapMonster(1, 6);
    ASSERT_NE(layer, nullptr);
    throwWide();
    toNextBall();
    // From 6, one ball is readied on opening and one after the miss, which leaves 4. The winning
    // throw readies no further ball, so 4 is also what the top bar shows at the end.
    EXPECT_EQ(stored("numberOfBalls"), 4);
    EXPECT_EQ(map->ballCountLabel->getString(), "9");  // unchanged while the catch runs
    throwStraight();
    stage.advance(2.0);
    EXPECT_EQ(collected(1), 1);
    EXPECT_EQ(map->ballCountLabel->getString(), "4");
    EXPECT_EQ(stored("numberOfBalls"), 4);
    auto* proceed = stage.findType<CustomMenuItemImage>(stage.findType<GameWin>(layer));
    ASSERT_NE(proceed, nullptr);
    stage.tapNode(proceed);
    stage.advance(0.4);
    EXPECT_EQ(map->getChildByTag(101), nullptr);

    // A new catch, one miss, then the back key.
    layer = tapMonster(8, stored("numberOfBalls"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(stored("numberOfBalls"), 3);
    throwStraight();
    toNextBall();
    EXPECT_EQ(stored("numberOfBalls"), 2);
    stage.back();
    stage.step();
    EXPECT_EQ(map->catchLayer.get(), nullptr);
    EXPECT_EQ(map->getChildByTag(101), nullptr);
    EXPECT_EQ(map->ballCountLabel->getString(), "2");
    EXPECT_EQ(stored("numberOfBalls"), 2);
}

TEST_F(CatchTest, ElevenBallsShowTenIconsAndEachReadiedBallHidesTheNext) {
    WumbletHitLayer* layer = tapMonster(8, 12);
    ASSERT_NE(layer, nullptr);
    // One icon object for each ball still in the store, 12 - 1 = 11, though no more than ten are
    // placed on the layer.
    ASSERT_EQ(layer->ballIcons.size(), 11u);  // the first ball is ready
    auto icons = shownIcons(layer);
    ASSERT_EQ(icons.size(), 9u);  // ten placed, the first hidden by the ready ball
    // Second row from the sixth icon on, starting one slot to the right.
    const Vec2 places[10] = {{0.6f, 0.06f}, {0.64f, 0.06f}, {0.68f, 0.06f}, {0.72f, 0.06f}, {0.76f, 0.06f},
                             {0.8f, 0.06f}, {0.64f, 0.02f}, {0.68f, 0.02f}, {0.72f, 0.02f}, {0.76f, 0.02f}};
    // Place 0 belongs to the icon hidden by the ready ball, so shown icon i stands at places[i +
    // 1]. The first one shown is at 0.64 W = 491.52 and 0.06 H = 61.44.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(icons[i]->getPositionX(), places[i + 1].x * W, 1e-3);
        EXPECT_NEAR(icons[i]->getPositionY(), places[i + 1].y * H, 1e-3);
    }
    eng::Sprite* second = icons[0];
    throwStraight();
    toNextBall();
    icons = shownIcons(layer);
    ASSERT_EQ(icons.size(), 8u);
    // Readying the next ball hides the front icon rather than moving the row, so what is now the
    // first shown icon still stands at its own place, index 2.
    EXPECT_FALSE(second->isVisible());
    EXPECT_NEAR(icons[0]->getPositionX(), places[2].x * W, 1e-3);
}

// A negative count is treated like an empty one: the popup shows on opening, and the store is
// corrected to 0 instead of keeping -4.
TEST_F(CatchTest, ANegativeBallCountInTheStoreCountsAsNone) {
    WumbletHitLayer* layer = tapMonster(3, -4);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(stage.logged("catch: ball budget -4 is below 0, using 0"));
    EXPECT_NE(popupOf(layer), nullptr);
    EXPECT_EQ(stored("numberOfBalls"), 0);
}

// ---------------------------------------------------------------- the ten-ball message

struct TenBallCase {
    // The count goes up with each readied ball and carries over between catches. From 5, balls 1
    // to 5 bring it to 10 and ball 6 brings the message. The row with 30 shows that the ball
    // readied at building brings no message even above the limit, and that the limit is "at
    // least", not "exactly".
    int carried;      // "outOfTenThen" before the catch layer opens
    int messageBall;  // the readied ball that shows the message (the first is readied at building)
};

void PrintTo(const TenBallCase& c, std::ostream* os) { *os << "carried " << c.carried; }

struct TenBallTest : CatchTest, ::testing::WithParamInterface<TenBallCase> {};

TEST_P(TenBallTest, TheMessageComesAfterTenBallsWithoutACatch) {
    const TenBallCase& c = GetParam();
    store()->setIntegerForKey("outOfTenThen", c.carried);
    // Fifteen balls are enough for the longest row, which needs eleven, so the out-of-balls popup
    // cannot come first. The wind of kind 8 makes every straight throw a miss, and a catch would
    // reset the count.
    WumbletHitLayer* layer = tapMonster(8, 15);
    ASSERT_NE(layer, nullptr);
    for (int ball = 1; ball < c.messageBall; ++ball) {
        SCOPED_TRACE(ball);
        EXPECT_EQ(tenBallMessage(layer), nullptr);
        EXPECT_EQ(stored("outOfTenThen"), c.carried + ball);
        throwStraight();
        toNextBall();
    }
    TouchColor* message = tenBallMessage(layer);
    ASSERT_NE(message, nullptr);
    // The count starts again at 1 and not 0, because the ball readied together with the message is
    // already the first of the next ten.
    EXPECT_EQ(stored("outOfTenThen"), 1);
    EXPECT_EQ(message->getLocalZOrder(), 100);
    EXPECT_EQ(message->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(message->getOpacity(), 200);
    auto* text = stage.find(
        [](const eng::Node* n) {
            auto* l = dynamic_cast<const eng::Label*>(n);
            return l && l->getString() == "You can use MAXIMUM 10 BALLS to hit a WUMBLET";
        },
        message);
    EXPECT_NE(text, nullptr);
    ASSERT_NE(layer->okayButton, nullptr);
    EXPECT_TRUE(showsPicture(layer->okayButton->getNormalImage(), "btn_again.png"));
    // All balls readied so far are gone from the store, the one under the message included: 4 are
    // left when it comes with ball 11, and 13 when it comes with ball 2.
    const int left = 15 - c.messageBall;
    EXPECT_EQ(stored("numberOfBalls"), left);

    // The message takes the touches: a swipe over it throws nothing.
    throwStraight();
    EXPECT_EQ(layer->flyingBall, nullptr);

    // Okay closes the catch; the readied ball stays used.
    stage.tapNode(layer->okayButton);
    stage.step();
    EXPECT_EQ(map->getChildByTag(101), nullptr);
    EXPECT_EQ(stored("numberOfBalls"), left);
    EXPECT_EQ(map->ballCountLabel->getString(), std::to_string(left));
    stage.step();
    EXPECT_FALSE(WumbletHitLayer::islayerCreated);
    EXPECT_EQ(stored("outOfTenThen"), 1);
}

INSTANTIATE_TEST_SUITE_P(Carried, TenBallTest,
                         ::testing::Values(TenBallCase{0, 11}, TenBallCase{5, 6}, TenBallCase{9, 2}, TenBallCase{30, 2}),
                         [](const ::testing::TestParamInfo<TenBallCase>& i) {
                             return "carried" + std::to_string(i.param.carried);
                         });

// Opening counts the readied ball, 7 to 8, and the catch then sets the count to 0, so balls thrown
// before a success do not lead to the message in a later catch.
TEST_F(CatchTest, ACatchStartsTheTenBallCountAgain) {
    store()->setIntegerForKey("outOfTenThen", 7);
    WumbletHitLayer* layer = tapMonster(1, 5);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(stored("outOfTenThen"), 8);
    throwStraight();
    stage.advance(2.0);
    EXPECT_TRUE(layer->won);
    EXPECT_EQ(stored("outOfTenThen"), 0);
}

// ---------------------------------------------------------------- the out-of-balls popup

TEST_F(CatchTest, ABudgetOfNoneShowsThePopupAtOnceAndBackLeavesTheCatch) {
    // Any value other than 0 serves here: the popup must clear the ten-ball count, and a starting
    // 0 would not show that.
    store()->setIntegerForKey("outOfTenThen", 6);
    WumbletHitLayer* layer = tapMonster(4, 0);
    ASSERT_NE(layer, nullptr);
    BallFinishPopup* popup = popupOf(layer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(stored("outOfTenThen"), 0);
    EXPECT_NE(stage.findType<TouchColor>(popup), nullptr);
    eng::MenuItemImage* reward = button(popup, "graphic/reward button.png");
    eng::MenuItemImage* back = button(popup, "graphic/back arrow.png");
    ASSERT_NE(reward, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(reward->getPosition(), Vec2(0.5f * W, 0.35f * H));
    EXPECT_EQ(back->getPosition(), Vec2(0.15f * W, 0.95f * H));
    // A swipe on the ball under the popup throws nothing.
    throwStraight();
    EXPECT_EQ(layer->flyingBall, nullptr);

    // A false value, so that the "0" below proves that leaving the catch rewrites the label from
    // the store.
    map->ballCountLabel->setString("7");
    stage.tapNode(back);
    stage.step();
    EXPECT_EQ(map->getChildByTag(101), nullptr);
    EXPECT_EQ(map->catchLayer.get(), nullptr);
    EXPECT_EQ(map->ballCountLabel->getString(), "0");
    EXPECT_EQ(stored("numberOfBalls"), 0);
    EXPECT_FALSE(WumbletHitLayer::islayerCreated);
}

TEST_F(CatchTest, TheRewardVideoReopensTheCatchWithFiveBalls) {
    WumbletHitLayer* first = tapMonster(6, 0);
    ASSERT_NE(first, nullptr);
    // Watches the layer without keeping it alive, since the reward replaces it and the raw pointer
    // must not be followed afterwards.
    eng::Weak<WumbletHitLayer> old = first;
    eng::MenuItemImage* reward = button(popupOf(first), "graphic/reward button.png");
    ASSERT_NE(reward, nullptr);
    stage.tapNode(reward);
    EXPECT_EQ(hostCalls("showRewardedVideo"), 1);
    EXPECT_EQ(map->catchLayer.get(), first);  // nothing changes until the video ends

    // Stands for the host reporting the end of the video. Two frames later the old layer must be
    // gone and a new one of the same kind in its place, under the same tag and order.
    HostCallbacks::rewardVideoCompleted();
    stage.step(2);
    EXPECT_EQ(old.get(), nullptr);
    WumbletHitLayer* again = map->catchLayer.get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(map->getChildByTag(101), again);
    EXPECT_EQ(again->getLocalZOrder(), 5);
    EXPECT_EQ(again->kind, 6);
    EXPECT_EQ(again->ballBudget, 5);
    EXPECT_EQ(popupOf(again), nullptr);
    EXPECT_EQ(stored("numberOfBalls"), 4);  // five, one of them ready
    EXPECT_TRUE(WumbletHitLayer::islayerCreated);

    // A second delivery without the popup does nothing.
    HostCallbacks::rewardVideoCompleted();
    stage.step(2);
    EXPECT_EQ(map->catchLayer.get(), again);
    EXPECT_EQ(stored("numberOfBalls"), 4);

    stage.back();
    stage.step();
    EXPECT_EQ(map->ballCountLabel->getString(), "4");
}

// ---------------------------------------------------------------- a layer not hosted by the map

struct GateHostTest : CatchTest {
    eng::Layer* host = nullptr;
    WumbletHitLayer* openOnHost(int balls, int kind) {
        host = eng::Layer::create();
        stage.scene()->addChild(host, 10);
        // The arguments are balls first and kind second, the reverse of tapMonster; both are ints,
        // so the compiler does not notice a swap. The false says that the map is not the host.
        WumbletHitLayer* layer = WumbletHitLayer::createLayer(balls, kind, false);
        if (layer) host->addChild(layer);
        stage.step();
        return layer;
    }
};

TEST_F(GateHostTest, KeepsItsBudgetInMemoryAndOffersNoReward) {
    // Different from the budget of 2 on purpose: the 9 in the store and on the map's label must
    // survive the whole catch, as the layer counts only in ballsLeft.
    store()->setIntegerForKey("numberOfBalls", 9);
    map->ballCountLabel->setString("9");
    WumbletHitLayer* layer = openOnHost(2, 11);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isHostedByMap());
    EXPECT_EQ(layer->ballsLeft, 1);
    throwStraight();
    toNextBall();
    EXPECT_EQ(layer->ballsLeft, 0);
    throwStraight();
    toNextBall();
    BallFinishPopup* popup = popupOf(layer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(button(popup, "graphic/reward button.png"), nullptr);
    eng::MenuItemImage* back = button(popup, "graphic/back arrow.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(stored("numberOfBalls"), 9);

    // A reward arriving anyway changes nothing here: the popup stays, nothing reopens.
    layer->rewardFinished();
    EXPECT_EQ(popupOf(layer), popup);
    EXPECT_EQ(stored("numberOfBalls"), 9);
    EXPECT_EQ(map->catchLayer.get(), nullptr);

    stage.tapNode(back);
    stage.step();
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_FALSE(WumbletHitLayer::islayerCreated);
    EXPECT_EQ(stored("numberOfBalls"), 9);
    EXPECT_EQ(map->ballCountLabel->getString(), "9");  // the map's counter is left alone
}

// ---------------------------------------------------------------- the tutorial catch

TEST_F(CatchTest, TheFirstCatchIsTheTutorialWithAHandAndNoBallUsed) {
    // Has to come after SetUp, which switched the tutorial off, and before the tap that opens the
    // catch.
    store()->setBoolForKey("key_catch_tutorial", true);
    store()->setIntegerForKey("outOfTenThen", 4);
    // A monster the spawner put on the map: the map is scrolled until it sits under the avatar.
    stage.advance(10.1);
    ASSERT_FALSE(map->wumbItems.empty());
    eng::MenuItem* monster = map->wumbItems.front();
    const int kind = monster->getTag();
    // The item's position is relative to its parent, so it is converted through the parent, not
    // through the item itself.
    const Vec2 world = monster->getParent()->convertToWorldSpace(monster->getPosition());
    // Moves the scrolled content by the distance still missing. A monster 100 to the right of the
    // screen centre shifts the offset by -100 and ends up on the centre.
    map->mapScroll->setContentOffset(map->mapScroll->getContentOffset() + (map->screenCentre - world));
    stage.advance(0.2);
    ASSERT_TRUE(monster->isVisible());
    // Written directly before the tap; nothing that ran while waiting for the spawner can then
    // change the 3 the checks below rely on.
    store()->setIntegerForKey("numberOfBalls", 3);
    stage.tapNode(monster);
    stage.step();
    WumbletHitLayer* layer = map->catchLayer.get();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->kind, kind);
    // The tutorial overrides the wind of the kind. The spawner decides which kind turns up, so
    // this is also what makes the straight throw further down certain to hit.
    EXPECT_FLOAT_EQ(layer->wind, 0);
    EXPECT_FALSE(layer->windArrow->isFlippedX());
    ASSERT_NE(layer->handHint, nullptr);
    EXPECT_EQ(layer->handHint->getTag(), 101);
    EXPECT_EQ(layer->handHint->getLocalZOrder(), 100);
    stage.advance(1.0);
    EXPECT_GT(layer->handHint->getPositionY(), 0.1f * H);  // moving up the swipe
    EXPECT_EQ(stored("numberOfBalls"), 3);
    EXPECT_EQ(stored("outOfTenThen"), 4);

    // Moving the finger hides the hand; a miss shows it again and uses no ball.
    stage.touchDown(kBall);
    stage.step();
    stage.touchMove(kBall + Vec2(0.1f * W, 0.05f * H));
    stage.step();
    EXPECT_FALSE(layer->handHint->isVisible());
    stage.touchUp(kBall + Vec2(0.2f * W, 0.1f * H));
    stage.step();
    stage.advance(1.0);
    EXPECT_TRUE(layer->handHint->isVisible());
    stage.advance(0.5);
    EXPECT_TRUE(layer->ready);
    EXPECT_EQ(stored("numberOfBalls"), 3);
    // All three balls still have an icon; an ordinary catch would have one fewer after readying
    // the first.
    EXPECT_EQ(layer->ballIcons.size(), 3u);
    EXPECT_EQ(stored("outOfTenThen"), 4);

    // Straight up meets the monster whatever its kind's wind.
    throwStraight();
    stage.advance(2.0);
    EXPECT_TRUE(layer->won);
    EXPECT_EQ(collected(kind), 1);
    EXPECT_EQ(stored("scoreincrease"), 1);
    // The default is true, so this passes only if the catch really wrote false; a missing key
    // would fail the check.
    EXPECT_FALSE(store()->getBoolForKey("key_catch_tutorial", true));
    EXPECT_EQ(stored("numberOfBalls"), 3);
    EXPECT_EQ(stored("outOfTenThen"), 4);
    EXPECT_EQ(map->ballCountLabel->getString(), "3");
}

TEST_F(CatchTest, TheTutorialMonsterGivesThreeBallsThatTheTutorialCatchKeeps) {
    store()->setBoolForKey("key_catch_tutorial", true);
    store()->setIntegerForKey("numberOfBalls", 0);
    // The flag reads as "already shown", so showTutorial puts up its monster only while it is
    // false.
    store()->setBoolForKey("key_tutorial1", false);  // the step still to show
    map->showTutorial(1, 1);
    ASSERT_NE(map->tutorialWumb, nullptr);
    stage.tapNode(map->tutorialWumb);
    stage.step();
    WumbletHitLayer* layer = map->catchLayer.get();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(map->getChildByTag(101), layer);
    // The store held 0 before the tap, so both the budget and the stored count of 3 come from the
    // tutorial monster. An ordinary catch would have left 2 after readying a ball.
    EXPECT_EQ(layer->ballBudget, 3);
    EXPECT_EQ(stored("numberOfBalls"), 3);
    EXPECT_EQ(map->ballCountLabel->getString(), "3");
    throwStraight();
    stage.advance(2.0);
    EXPECT_EQ(collected(1), 1);
    EXPECT_FALSE(store()->getBoolForKey("key_catch_tutorial", true));
    EXPECT_EQ(stored("numberOfBalls"), 3);
}

// ---------------------------------------------------------------- lifecycle

TEST_F(CatchTest, ALayerIsFreedWhenItLeaves) {
    WumbletHitLayer* layer = tapMonster(2, 4);
    ASSERT_NE(layer, nullptr);
    // The raw layer pointer is dead once the catch is closed, so the check goes through this weak
    // reference, which turns null when the last owner lets go.
    eng::Weak<WumbletHitLayer> watch = layer;
    throwStraight();
    stage.advance(0.3);  // mid-flight: actions and a pending hit test
    stage.back();
    stage.step(2);
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_FALSE(WumbletHitLayer::islayerCreated);
    // Long enough for the hit test at 0.94 s and the next ball at about 1.5 s to have come due.
    // Had either outlived the layer, the catch count or the stored 3 would be at risk.
    stage.advance(2.0);  // nothing of it fires any more
    EXPECT_EQ(collected(2), 0);
    EXPECT_EQ(stored("numberOfBalls"), 3);
}

}  // namespace
