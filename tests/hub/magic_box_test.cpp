// The gift box popup on the real map: a box tapped on the map flies in, opens with fireworks and
// grants a prize; only its Thank-You button closes it.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/TouchBackdrop.h"
#include "engine/audio.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/scroll_view.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/sys.h"
#include "hub/MagicBox.h"
#include "support/map_stage.h"

using eng::Vec2;

namespace {

// Scripts the random source: the values come out in the given order, then a generator with the
// fixed seed 7 takes over, so draws beyond the script still repeat from run to run. The queue and
// generator are held by shared pointers because the installed function outlives this call. Call it
// just before the step under test, since any draw made in between uses up the front value.
void scriptDraws(std::vector<long> values) {
    auto queue = std::make_shared<std::deque<long>>(values.begin(), values.end());
    auto rest = std::make_shared<eng::sys::Rand48>(7);
    eng::sys::setRandomSource([queue, rest] {
        if (queue->empty()) return rest->next();
        const long v = queue->front();
        queue->pop_front();
        return v;
    });
}

// Gives a point in the parent's own coordinates, the space its children's positions use, so
// results compare directly with getPosition().
Vec2 fractionOf(const eng::Node* parent, float fx, float fy) {
    const eng::Size s = parent->getContentSize();
    return Vec2(s.width * fx, s.height * fy);
}

// Looks at direct children only and keeps their order, so a comparison with a list also pins the
// order in which the labels sit.
std::vector<std::string> labelTexts(const eng::Node* parent) {
    std::vector<std::string> out;
    for (eng::Node* c : parent->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(c)) out.push_back(l->getString());
    return out;
}

// Direct children only, matched by dynamic_cast, so a subclass counts too: asking for
// ParticleSystem also finds ParticleFireworks.
template <class T>
std::vector<T*> childrenOf(const eng::Node* parent) {
    std::vector<T*> out;
    for (eng::Node* c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

const Vec2 kAvatar(384, 512);
// Works out to (384, 632), 120 units above the avatar point.
const Vec2 kBoxSpot = kAvatar + Vec2(0, 120);

// One map with at most one popup followed at a time. The map and popup pointers own nothing: the
// map goes with the stage, and popup is refreshed only by openDirectly(), so it must not be used
// once that popup has closed.
struct GiftStage {
    eng::test::MapStage stage;
    MapLayer* map = nullptr;
    MagicBox* popup = nullptr;
    // Seconds since the box was tapped, kept by tapBox() and until().
    double clock = 0;

    GiftStage() { map = stage.runMap(); }
    eng::UserDefault* store() const { return stage.store(); }

    /// Waits for the spawner's first gift boxes and moves each to a spot near the avatar, where
    /// the map shows them.
    std::vector<eng::MenuItem*> spawnGiftsAt(const std::vector<Vec2>& spots) {
        stage.advance(10.1);
        std::vector<eng::MenuItem*> boxes = map->giftBoxItems;
        // Stops at the shorter of the two lists, so surplus boxes stay where they spawned; callers
        // check the size of the returned list before indexing it.
        for (size_t i = 0; i < boxes.size() && i < spots.size(); ++i) {
            eng::Node* menu = boxes[i]->getParent();
            // The spots are in world coordinates, while a menu item's position is relative to its
            // menu, hence the conversion.
            boxes[i]->setPosition(menu->convertToNodeSpace(spots[i]));
        }
        // Gives the map time to update after the move; the tests then require the boxes to be
        // visible before tapping them.
        stage.advance(0.15);
        return boxes;
    }
    /// A gift box of our own handed to the map's tap handler, as a tap on the map would.
    MagicBox* openDirectly(Vec2 at = kBoxSpot) {
        eng::MenuItem* box = eng::MenuItem::create();
        box->setPosition(at);
        eng::Menu* menu = eng::Menu::create(box);
        // With the menu at the map's origin, the box's position reads the same in map coordinates.
        menu->setPosition(0, 0);
        map->addChild(menu);
        map->magicBoxCall(box);
        // Null if the map opened no popup, which is why callers assert on the result.
        popup = map->giftBoxPopup.get();
        return popup;
    }
    /// Taps the flown-in box; times count from that tap.
    void tapBox() {
        // Lets the fly-in finish first, so the tap lands on a box that has come to rest.
        stage.advance(0.6);
        stage.tapNode(popup->giftItem);
        clock = 0;
    }
    // Takes an absolute time and advances by the difference: until(0.28) followed by until(0.35)
    // runs 0.07 s. Times must therefore never go backwards within a test.
    void until(double t) {
        stage.advance(t - clock);
        clock = t;
    }
    // Recognises the button by the file name of its normal image. Null means that it has not
    // appeared yet, which the timeline test relies on just before the prize is granted.
    eng::MenuItemImage* thankYou() const {
        for (auto* item : stage.findAllType<eng::MenuItemImage>(popup)) {
            auto* normal = dynamic_cast<eng::Sprite*>(item->getNormalImage());
            if (normal && normal->getFileName() == "thankYou.png") return item;
        }
        return nullptr;
    }
};

// The stage sits behind a pointer so that a test can destroy it early and look at what remains. A
// failed assertion in SetUp keeps the test body from running with a null map.
struct MagicBoxTest : ::testing::Test {
    std::unique_ptr<GiftStage> g;
    void SetUp() override {
        g = std::make_unique<GiftStage>();
        ASSERT_NE(g->map, nullptr);
    }
};

}  // namespace

TEST_F(MagicBoxTest, TappingAGiftBoxOnTheMapOpensThePopupAndTheBoxFliesIn) {
    const std::vector<eng::MenuItem*> boxes = g->spawnGiftsAt({kBoxSpot});
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(boxes[0]->isVisible());
    g->stage.tapNode(boxes[0]);
    MagicBox* popup = g->map->giftBoxPopup.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(MagicBox::isLayerCreated);
    EXPECT_EQ(popup->getParent(), g->map);
    EXPECT_EQ(popup->getLocalZOrder(), 20);
    EXPECT_TRUE(g->map->giftBoxItems.empty());
    EXPECT_EQ(popup->backdrop->getLocalZOrder(), 30);
    EXPECT_EQ(popup->backdrop->getOpacity(), 0);

    eng::MenuItem* item = popup->giftItem;
    // Two links tie the popup to the tap: its box starts at the point the map recorded, and that
    // point lies at the spot where the box was placed.
    EXPECT_LT(item->getPosition().distance(g->map->giftBoxTapPoint), 0.5f);
    EXPECT_LT(g->map->giftBoxTapPoint.distance(kBoxSpot), 1.0f);
    EXPECT_EQ(item->getContentSize(), eng::Size(150, 150));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.35f, 0));
    auto* box = dynamic_cast<eng::SkeletonAnimation*>(item->getChildByTag(50));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getJsonFile(), "gift/giftBox.json");
    EXPECT_TRUE(box->isLoaded());
    EXPECT_EQ(box->historyLines(), std::vector<std::string>{"set 1 idle loop"});
    EXPECT_FLOAT_EQ(box->getScale(), 0.5f);
    // Half of the item's width of 150, so the skeleton stands centred on its bottom edge.
    EXPECT_EQ(box->getPosition(), Vec2(75, 0));

    g->stage.advance(0.6);
    EXPECT_EQ(item->getPosition(), fractionOf(popup->backdrop, 0.46f, 0.3f));
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    EXPECT_EQ(popup->dimLayer->getOpacity(), 200);
}

// Most events are bracketed by a check just before and one just after: the bursts between 0.28 and
// 0.35 s, the prize picture between 0.48 and 0.55, the rays between 1.98 and 2.08, the box's
// removal between 2.48 and 2.56, and the grant between 3.48 and 3.56. A change of timing in the
// popup shows up as a failure on one side of its pair.
TEST_F(MagicBoxTest, OpeningTimeline) {
    ASSERT_NE(g->openDirectly(), nullptr);
    // Draw 1 gives prize 1, since 1 % 3 = 1: the picture gift1.png and 200 Gold.
    scriptDraws({1});
    // Drops the sounds played so far, so the single playEffect call expected below can only come
    // from the opening.
    eng::AudioEngine::getInstance()->clearCalls();
    g->tapBox();
    MagicBox* popup = g->popup;
    EXPECT_FALSE(popup->giftItem->isEnabled());
    EXPECT_EQ(popup->tappedItem, popup->giftItem);
    g->until(0.05);
    ASSERT_NE(popup->boxSkeleton, nullptr);
    EXPECT_EQ(popup->boxSkeleton->historyLines(), (std::vector<std::string>{"set 1 idle loop", "set 1 death"}));
    ASSERT_NE(popup->boxSkeleton->getCurrent(1), nullptr);
    EXPECT_FALSE(popup->boxSkeleton->getCurrent(1)->loop);

    g->until(0.28);
    EXPECT_TRUE(childrenOf<eng::ParticleSystem>(popup->backdrop).empty());
    g->until(0.35);
    EXPECT_EQ(childrenOf<eng::ParticleFireworks>(popup->backdrop).size(), 2u);
    ASSERT_EQ(eng::AudioEngine::getInstance()->callsNamed("playEffect").size(), 1u);
    EXPECT_EQ(eng::AudioEngine::getInstance()->callsNamed("playEffect")[0].file, "achievement collect.mp3");

    // Searched afresh at each use because the picture does not exist at first; rfind with position
    // 0 tests for a prefix, whichever prize was drawn.
    auto prizePicture = [&]() -> eng::Sprite* {
        for (auto* s : childrenOf<eng::Sprite>(popup->backdrop))
            if (s->getFileName().rfind("spin/giftget/", 0) == 0) return s;
        return nullptr;
    };
    auto rays = [&]() -> eng::Sprite* {
        for (auto* s : childrenOf<eng::Sprite>(popup->backdrop))
            if (s->getFileName() == "win Animation Effect white.png") return s;
        return nullptr;
    };
    g->until(0.48);
    EXPECT_EQ(prizePicture(), nullptr);
    g->until(0.55);
    ASSERT_NE(prizePicture(), nullptr);
    EXPECT_EQ(prizePicture()->getFileName(), "spin/giftget/gift1.png");
    EXPECT_EQ(prizePicture()->getLocalZOrder(), 1000);
    // The loose tolerance allows for a picture already on its way from height 0.4 to 0.6, where it
    // is expected exactly at 2.08 s.
    EXPECT_LT(prizePicture()->getPosition().distance(fractionOf(popup->backdrop, 0.5f, 0.4f)), 10.0f);

    g->until(1.98);
    EXPECT_EQ(rays(), nullptr);
    g->until(2.08);
    EXPECT_EQ(prizePicture()->getPosition(), fractionOf(popup->backdrop, 0.5f, 0.6f));
    EXPECT_FLOAT_EQ(prizePicture()->getScale(), 2.2f);
    ASSERT_NE(rays(), nullptr);
    EXPECT_EQ(rays()->getLocalZOrder(), 500);
    EXPECT_EQ(rays()->getPosition(), fractionOf(popup->backdrop, 0.5f, 0.57f));
    // Still fading in here; full opacity is expected by 3.56 s.
    EXPECT_LT(rays()->getOpacity(), 255);

    g->until(2.48);
    EXPECT_NE(popup->giftItem->getChildByTag(50), nullptr);
    g->until(2.56);
    EXPECT_EQ(popup->giftItem->getChildByTag(50), nullptr);
    // The popup's pointer has to be cleared along with the removed child, or it would dangle.
    EXPECT_EQ(popup->boxSkeleton, nullptr);
    const float turned = rays()->getRotation();
    EXPECT_GT(turned, 0);

    g->until(3.48);
    // Checks for the key itself, not for a value of zero, so even a write of 0 before the grant
    // would fail.
    EXPECT_FALSE(g->store()->hasKey("total_count_coin"));
    EXPECT_EQ(g->thankYou(), nullptr);
    g->until(3.56);
    EXPECT_EQ(g->store()->getIntegerForKey("total_count_coin", 0), 200);
    EXPECT_EQ(g->map->coinCountLabel->getString(), "200");
    ASSERT_NE(g->thankYou(), nullptr);
    EXPECT_EQ(labelTexts(popup->backdrop), (std::vector<std::string>{"YOU HAVE GOT", "200 Gold"}));
    EXPECT_EQ(rays()->getOpacity(), 255);

    // Nobody taps Thank-You: the popup stays, granted once, the rays keep turning.
    g->until(10);
    EXPECT_EQ(g->store()->getIntegerForKey("total_count_coin", 0), 200);
    EXPECT_EQ(g->map->giftBoxPopup.get(), popup);
    EXPECT_EQ(g->thankYou()->getOpacity(), 255);
    EXPECT_NE(rays()->getRotation(), turned);
}

// Both bursts are the fireworks preset of 100 particles with these changes; everything else stays
// as the preset has it.
TEST_F(MagicBoxTest, FireworkBurstsCarryTheirSettings) {
    ASSERT_NE(g->openDirectly(), nullptr);
    g->tapBox();
    g->until(0.35);
    MagicBox* popup = g->popup;
    // Holds what differs between the two bursts; the values they share are checked inside the
    // loop.
    struct Row {
        eng::ParticleSystem* burst;
        const char* texture;
        Vec2 offset;
        float spinVar;
    };
    const Row rows[] = {{popup->fireworkA, "gift/10.png", Vec2(10, 120), 1000},
                        {popup->fireworkB, "gift/11.png", Vec2(10, 140), 400}};
    // Built with the same particle count as the bursts, so the fields left alone can be compared
    // with it directly.
    const eng::ParticleConfig preset = eng::ParticleFireworks::defaultConfig(100);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.texture);
        ASSERT_NE(row.burst, nullptr);
        EXPECT_NE(dynamic_cast<eng::ParticleFireworks*>(row.burst), nullptr);
        EXPECT_EQ(row.burst->getParent(), popup->backdrop);
        EXPECT_EQ(row.burst->getLocalZOrder(), 20);
        EXPECT_EQ(row.burst->getTextureFile(), row.texture);
        EXPECT_FALSE(row.burst->getTexturePath().empty()) << "the texture resolves";
        EXPECT_EQ(row.burst->getPosition(), popup->tappedItem->getPosition() + row.offset);
        const eng::ParticleConfig& c = row.burst->getConfig();
        EXPECT_EQ(c.totalParticles, 100);
        EXPECT_EQ(c.startColorVar, eng::Color4F(255, 200, 0, 255));
        EXPECT_EQ(c.endColorVar, eng::Color4F(255, 209, 26, 255));
        EXPECT_FLOAT_EQ(c.speedVar, 1000);
        EXPECT_FLOAT_EQ(c.startSizeVar, 20);
        EXPECT_FLOAT_EQ(c.endSizeVar, 45);
        EXPECT_FLOAT_EQ(c.lifeVar, 1);
        EXPECT_FLOAT_EQ(c.emissionRate, 2000);
        EXPECT_FLOAT_EQ(c.startSpinVar, row.spinVar);
        EXPECT_FLOAT_EQ(c.endSpinVar, row.spinVar);
        EXPECT_FLOAT_EQ(c.duration, 1);
        EXPECT_EQ(c.gravity, preset.gravity);
        EXPECT_FLOAT_EQ(c.speed, preset.speed);
        EXPECT_FLOAT_EQ(c.life, preset.life);
        EXPECT_FLOAT_EQ(c.angle, preset.angle);
        EXPECT_EQ(c.startColor, preset.startColor);
    }
    // The bursts have begun by 0.35 s and emit for 1 s, so both must have stopped by 1.35 s at the
    // latest.
    g->until(1.5);
    EXPECT_FALSE(popup->fireworkA->isActive());
    EXPECT_FALSE(popup->fireworkB->isActive());
}

// The prize by draw, 3.5 s after the tap. Bottles were never written, so they count on from the
// map's own number.
TEST(MagicBoxPrizeTest, PrizeByDraw) {
    struct Row {
        long draw;
        int k;
        const char* name;
        const char* key;
        int after;
        // A pointer to a MapLayer member, so each row names the label that must show its new
        // count.
        eng::Label* MapLayer::*label;
    };
    // The prize is the draw modulo 3: 4 gives 1, 5 gives 2, and the largest 31-bit draw,
    // 2147483647, gives 1. The last numbers are start plus prize: 5 + 3 = 8 balls, 40 + 200 = 240
    // coins, 3 + 1 = 4 bottles.
    const Row rows[] = {
        {0, 0, "3 Balls", "numberOfBalls", 8, &MapLayer::ballCountLabel},
        {4, 1, "200 Gold", "total_count_coin", 240, &MapLayer::coinCountLabel},
        {5, 2, "1 Health", "numberOfhBotels", 4, &MapLayer::bottleCountLabel},
        {2147483647, 1, "200 Gold", "total_count_coin", 240, &MapLayer::coinCountLabel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.draw);
        // A new stage for each row, so no row sees the counters of the one before.
        GiftStage g;
        ASSERT_NE(g.map, nullptr);
        g.store()->setIntegerForKey("numberOfBalls", 5);
        g.store()->setIntegerForKey("total_count_coin", 40);
        g.map->bottleCount = 3;
        ASSERT_NE(g.openDirectly(), nullptr);
        scriptDraws({row.draw});
        g.tapBox();
        g.until(3.6);
        EXPECT_EQ(g.popup->prizeIndex, row.k);
        EXPECT_EQ(g.store()->getIntegerForKey(row.key, -1), row.after);
        EXPECT_EQ((g.map->*row.label)->getString(), std::to_string(row.after));
        EXPECT_EQ(labelTexts(g.popup->backdrop), (std::vector<std::string>{"YOU HAVE GOT", row.name}));
        // Only the prize's counter moved.
        std::map<std::string, int> expected = {{"numberOfBalls", 5}, {"total_count_coin", 40}, {"numberOfhBotels", -1}};
        // The default of -1 stands for a key that is absent, so the bottle key must stay unwritten
        // unless bottles are the prize.
        expected[row.key] = row.after;
        for (const auto& [key, value] : expected) EXPECT_EQ(g.store()->getIntegerForKey(key, -1), value) << key;
    }
}

// The draw covers prizes 0 to 2 in equal shares; "2 Balls" (prize 3) is never drawn.
TEST_F(MagicBoxTest, DrawsCoverPrizesZeroToTwoAndNeverThree) {
    ASSERT_NE(g->openDirectly(), nullptr);
    std::vector<long> draws;
    for (long v = 0; v < 90; ++v) draws.push_back(v);
    // The values 0 to 89 give each prize 30 times; these three leave remainders 1, 0 and 2 and
    // bring each count to 31.
    draws.insert(draws.end(), {2147483647L, 2147483646L, 2147483645L});
    scriptDraws(draws);
    int counts[4] = {};
    for (long v : draws) {
        // Called directly, with no waiting between calls. Each call must take exactly one draw, or
        // the later values would no longer line up with v.
        g->popup->openGifts();
        EXPECT_EQ(g->popup->prizeIndex, int(v % 3));
        // These assertions guard the index into counts below.
        ASSERT_GE(g->popup->prizeIndex, 0);
        ASSERT_LT(g->popup->prizeIndex, 4);
        ++counts[g->popup->prizeIndex];
    }
    EXPECT_EQ(counts[3], 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(counts[k], 31) << "prize " << k;
}

TEST_F(MagicBoxTest, TheNeverDrawnPrizeAndIndicesOutsideTheTable) {
    ASSERT_NE(g->openDirectly(), nullptr);
    // Set by hand, since no draw leads here; giftRecieve() grants whatever prizeIndex holds.
    g->popup->prizeIndex = 3;
    g->popup->giftRecieve();
    EXPECT_EQ(g->store()->getIntegerForKey("numberOfBalls", 0), 2);
    EXPECT_EQ(g->map->ballCountLabel->getString(), "2");
    // The nearest indices on either side of the table's 0 to 3. The store is emptied first, so any
    // write at all would show.
    for (int k : {-1, 4}) {
        g->store()->clearAll();
        g->popup->prizeIndex = k;
        g->popup->giftRecieve();
        EXPECT_TRUE(g->store()->allValues().empty()) << k;
    }
    EXPECT_TRUE(g->stage.logged("gift box: prize index 4 grants nothing"));
}

TEST_F(MagicBoxTest, ThankYouClosesThePopupAndAnotherBoxCanOpenAgain) {
    ASSERT_NE(g->openDirectly(), nullptr);
    g->tapBox();
    // Well past the button's appearance, which happens by 3.56 s.
    g->until(4.2);
    eng::MenuItemImage* thanks = g->thankYou();
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(labelTexts(thanks), std::vector<std::string>{"Thank-You"});
    g->stage.tapNode(thanks);
    // One more frame lets the closing complete; from here on, thanks and g->popup must not be
    // touched.
    g->stage.step();
    EXPECT_FALSE(MagicBox::isLayerCreated);
    EXPECT_EQ(g->map->giftBoxPopup.get(), nullptr);
    EXPECT_TRUE(g->stage.findAllType<MagicBox>().empty());

    MagicBox* again = g->openDirectly();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(MagicBox::isLayerCreated);
}

TEST_F(MagicBoxTest, ASecondGiftBoxCannotBeReachedWhileThePopupIsOpen) {
    // Has to be raised before the wait for the spawner, or the second box would not be there to
    // tap.
    g->map->giftBoxCap = 2;
    const Vec2 other = kAvatar + Vec2(120, 80);
    const std::vector<eng::MenuItem*> boxes = g->spawnGiftsAt({kBoxSpot, other});
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_TRUE(boxes[1]->isVisible());
    g->stage.tapNode(boxes[0]);
    MagicBox* popup = g->map->giftBoxPopup.get();
    ASSERT_NE(popup, nullptr);
    g->stage.advance(0.6);

    g->stage.tapNode(boxes[1]);  // the backdrop takes it
    EXPECT_EQ(g->map->giftBoxItems, std::vector<eng::MenuItem*>{boxes[1]});
    EXPECT_NE(boxes[1]->getParent()->getParent(), nullptr);
    g->map->magicBoxCall(boxes[1]);  // and the map refuses a second popup
    EXPECT_EQ(g->map->giftBoxItems, std::vector<eng::MenuItem*>{boxes[1]});
    EXPECT_EQ(g->stage.findAllType<MagicBox>().size(), 1u);
    EXPECT_EQ(g->map->giftBoxPopup.get(), popup);
}

TEST_F(MagicBoxTest, TheBackdropSwallowsTouchesAndTheBackKeyLeavesThePopupOpen) {
    ASSERT_NE(g->openDirectly(), nullptr);
    g->stage.advance(0.6);
    const Vec2 offset = g->map->mapScroll->getContentOffset();
    // A touch held for a full second beside the box: if it reached the map, the avatar would leave
    // its idle animation or the scroll view would move.
    g->stage.touchDown(Vec2(700, 600));
    g->stage.advance(1.0);
    EXPECT_EQ(g->map->avatar->getCurrent(1)->name, "idle");
    g->stage.touchUp(Vec2(700, 600));
    g->stage.step();
    EXPECT_EQ(g->map->mapScroll->getContentOffset(), offset);
    g->stage.tapNode(g->map->shopButton);
    EXPECT_EQ(g->map->shopPopup.get(), nullptr);

    g->stage.back();
    EXPECT_TRUE(MagicBox::isLayerCreated);
    EXPECT_EQ(g->map->giftBoxPopup.get(), g->popup);
    // The box can still be tapped, so the back key has not started the opening either.
    EXPECT_TRUE(g->popup->giftItem->isEnabled());
}

TEST_F(MagicBoxTest, AStageTornDownWhileOpeningFreesCleanly) {
    ASSERT_NE(g->openDirectly(), nullptr);
    g->tapBox();
    // Falls between the prize picture and the rays, so the rest of the opening sequence is still
    // pending when the stage goes.
    g->until(1.0);
    g.reset();
    // The flag is static and outlives the popup, so destruction has to clear it or a later test in
    // the process would find it set.
    EXPECT_FALSE(MagicBox::isLayerCreated);
}
