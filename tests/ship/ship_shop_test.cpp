// The ship shop: choosing a colour set, buying and choosing ships with enough and too few coins,
// a slide that scrolls instead of tapping, and taps beside the visible rows that reach no box.

#include <gtest/gtest.h>

#include <string>

#include "ship/StartScene.h"
#include "ship/custom.h"
#include "ship_stage.h"

using eng::Vec2;
using shiptest::ShipStage;

namespace {

class ShipShop : public testing::Test {
protected:
    custom* openShop(int coins) {
        stage.store()->setIntegerForKey("coin", coins);
        shop = stage.open<custom>();
        stage.advance(0.2);
        return shop;
    }
    /// The tap box of colour set i (0..9) or ship k (1..7).
    eng::Node* setBox(int i) const { return shop->setsView->getContainer()->getChildByTag(i); }
    eng::Node* shipBox(int k) const { return shop->shipsView->getContainer()->getChildByTag(k); }
    float shipScale(int k) const { return shop->shipSprites[size_t(k - 1)]->getScale(); }
    bool priceShown(int k) const { return shop->shipPriceLabels[size_t(k - 1)].get() != nullptr; }
    bool coinIconShown(int k) const { return shop->shipCoinIcons[size_t(k - 2)].get() != nullptr; }
    eng::Label* message() const { return stage.labelWith("you don't have enough coins"); }
    /// Taps and lets the 0.1 s scalings end.
    void tapBox(const eng::Node* box) {
        stage.tapNode(box);
        stage.advance(0.15);
    }

    ShipStage stage;
    custom* shop = nullptr;
};

TEST_F(ShipShop, OpensOnTheStoredChoices) {
    stage.store()->setIntegerForKey("name", 4);
    stage.store()->setIntegerForKey("play", 3);
    stage.store()->setBoolForKey("select3", true);
    stage.store()->setBoolForKey("select5", true);
    openShop(321);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shop->setHighlights[size_t(i)]->isVisible(), i == 4) << i;
    for (int k = 1; k <= 7; ++k) {
        EXPECT_FLOAT_EQ(shipScale(k), k == 3 ? 1.4f : 1.0f) << k;
        // Prices go for owned and chosen ships; coin icons stay until a ship is tapped.
        EXPECT_EQ(priceShown(k), k != 3 && k != 5) << k;
        if (k >= 2) {
            EXPECT_TRUE(coinIconShown(k)) << k;
        }
    }
    EXPECT_EQ(shop->shipCoinLabel->getString(), "321");
    EXPECT_NE(stage.labelWith("1500"), nullptr);
    // Colour set 4's three bars: rows 0, 1 and 2 of the table.
    const eng::Color3B expected[] = {{255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    int found = 0;
    for (eng::Node* n : shop->setsView->getContainer()->getChildren()) {
        auto* bar = dynamic_cast<eng::LayerColor*>(n);
        if (!bar || bar->getContentSize() != eng::Size(60, 20)) continue;
        const float x0 = 1.9f * 4 * shop->setsView->getViewSize().width / 10 + 20;
        if (bar->getPositionX() != x0) continue;
        const int row = int((bar->getPositionY() - 0.1f * shop->setsView->getViewSize().height) / 20 + 0.5f);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 3);
        EXPECT_EQ(bar->getColor(), expected[row]);
        ++found;
    }
    EXPECT_EQ(found, 3);
}

TEST_F(ShipShop, ATapOnAColourSetChoosesIt) {
    openShop(0);
    tapBox(setBox(2));
    EXPECT_EQ(stage.stored("name"), 2);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(shop->setHighlights[size_t(i)]->isVisible(), i == 2) << i;
}

TEST_F(ShipShop, ExactlyThePriceBuysTheShipAndChoosesIt) {
    openShop(200);
    tapBox(shipBox(2));
    EXPECT_TRUE(stage.storedBool("select2"));
    EXPECT_TRUE(stage.storedBool("select1"));
    EXPECT_EQ(stage.stored("coin"), 0);
    EXPECT_EQ(stage.stored("play"), 2);
    EXPECT_EQ(stage.stored("maxvalue"), 2);
    EXPECT_EQ(shop->shipCoinLabel->getString(), "0");
    EXPECT_FALSE(priceShown(2));
    EXPECT_FALSE(coinIconShown(2));
    EXPECT_FLOAT_EQ(shipScale(2), 1.4f);
    EXPECT_FLOAT_EQ(shipScale(1), 1.0f);
    EXPECT_EQ(message(), nullptr);

    // Tapping it again costs nothing; ship 1 (always owned now) can be chosen back.
    tapBox(shipBox(2));
    EXPECT_EQ(stage.stored("coin"), 0);
    tapBox(shipBox(1));
    EXPECT_EQ(stage.stored("play"), 1);
    EXPECT_FLOAT_EQ(shipScale(1), 1.4f);
    EXPECT_FLOAT_EQ(shipScale(2), 1.0f);
    EXPECT_TRUE(stage.storedBool("select2"));
}

TEST_F(ShipShop, TooFewCoinsShowTheMessageAndKeepTheChoice) {
    stage.store()->setIntegerForKey("play", 1);
    openShop(199);
    tapBox(shipBox(2));
    EXPECT_FALSE(stage.storedBool("select2"));
    EXPECT_TRUE(stage.storedBool("select1"));  // after any ship tap
    EXPECT_EQ(stage.stored("coin"), 199);
    EXPECT_EQ(stage.stored("play"), 1);
    EXPECT_FLOAT_EQ(shipScale(1), 1.4f);  // the chosen ship stays enlarged
    EXPECT_FLOAT_EQ(shipScale(2), 1.0f);
    EXPECT_TRUE(priceShown(2));
    eng::Label* text = message();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getTextColor(), eng::Color4B::ORANGE);
    EXPECT_EQ(stage.worldCenter(text), Vec2(384, 512));
    stage.advance(0.85);  // 1 s into the fade-in
    EXPECT_EQ(text->getOpacity(), 255);
    stage.advance(3.1);
    EXPECT_EQ(message(), nullptr);
}

TEST_F(ShipShop, AFingerSlidingMoreThanFivePercentOfTheWidthScrollsInsteadOfTapping) {
    openShop(5000);
    const Vec2 at = stage.worldCenter(shipBox(2));
    stage.drag(at, at + Vec2(-40, 0), 0.2);  // 40 > 0.05 x 768
    stage.advance(0.3);
    EXPECT_FALSE(stage.storedBool("select2"));
    EXPECT_EQ(stage.stored("coin"), 5000);
    EXPECT_LT(shop->shipsView->getContentOffset().x, 0);
    // A small wobble is still a tap, and the slide before it did not spoil it.
    const Vec2 now = stage.worldCenter(shipBox(2));
    stage.drag(now, now + Vec2(-30, 0), 0.2);
    stage.advance(0.3);
    EXPECT_TRUE(stage.storedBool("select2"));
    EXPECT_EQ(stage.stored("coin"), 4800);
}

TEST_F(ShipShop, ATapBesideTheVisibleRowsReachesNoBox) {
    openShop(5000);
    const eng::Rect ships = shop->shipsView->getViewRectInWorld();
    const eng::Rect sets = shop->setsView->getViewRectInWorld();

    // Ship 4 reaches past the row's right end: a tap on its hidden part buys nothing.
    const eng::Rect ship4 = shipBox(4)->getParent()->getNodeToWorldTransform().applyRect(shipBox(4)->getBoundingBox());
    ASSERT_GT(ship4.maxX(), ships.maxX() + 10);
    stage.tap(Vec2(ships.maxX() + 8, ship4.midY()));
    // Ship 2 and colour set 1 scrolled half out to the left: a tap on their hidden halves, beside
    // the rows, reaches neither.
    shop->shipsView->setContentOffset(Vec2(-shipBox(2)->getPositionX(), 0));
    shop->setsView->setContentOffset(Vec2(-setBox(1)->getPositionX(), 0));
    const eng::Rect ship2 = shipBox(2)->getParent()->getNodeToWorldTransform().applyRect(shipBox(2)->getBoundingBox());
    const eng::Rect set1 = setBox(1)->getParent()->getNodeToWorldTransform().applyRect(setBox(1)->getBoundingBox());
    ASSERT_LT(ship2.minX(), ships.minX() - 20);
    ASSERT_LT(set1.minX(), sets.minX() - 10);
    stage.tap(Vec2(ships.minX() - 15, ship2.midY()));
    stage.tap(Vec2(sets.minX() - 5, set1.midY()));
    stage.advance(0.2);
    EXPECT_EQ(stage.stored("coin"), 5000);
    EXPECT_FALSE(stage.storedBool("select2"));
    EXPECT_FALSE(stage.storedBool("select4"));
    EXPECT_FALSE(stage.store()->hasKey("name"));
    EXPECT_FALSE(stage.store()->hasKey("select1"));

    // The shown parts of the same boxes take taps.
    stage.tap(Vec2(ships.minX() + 15, ship2.midY()));
    stage.tap(Vec2(sets.minX() + 5, set1.midY()));
    EXPECT_TRUE(stage.storedBool("select2"));
    EXPECT_EQ(stage.stored("coin"), 4800);
    EXPECT_EQ(stage.stored("name"), 1);
}

TEST_F(ShipShop, TheBackButtonReturnsToTheTitle) {
    openShop(0);
    stage.tapNode(stage.buttonOf("shop/back.png"));
    stage.step();
    EXPECT_NE(stage.screen<StartScene>(), nullptr);
}

}  // namespace
