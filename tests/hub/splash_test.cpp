// The splash screen: the logo, the loaded switches and coins, the first language pick and its
// file, the seeded random generator and the map taking over; and the promotion popup frame.

#include <gtest/gtest.h>

#include <string>

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "engine/menu.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "engine/sys.h"
#include "home_stage.h"
#include "hub/MapLayer.h"
#include "hub/OtherGameAd.h"
#include "hub/SplashScene.h"

using eng::test::HomeStage;

namespace {

// The stage is a member, and gtest builds a new fixture object for each test, so no test inherits
// a running scene from the one before.
class SplashTest : public testing::Test {
protected:
    // Runs the scene and then looks the splash up in it by type, because createScene hands back
    // the scene and not the splash. The pointer is not owned here: use it only while the splash is
    // on screen, not after the map has replaced it.
    SplashScene* runSplash() {
        stage.run(SplashScene::createScene());
        return stage.findType<SplashScene>(stage.scene());
    }
    HomeStage stage;
};

TEST_F(SplashTest, TheDeviceLanguagePicksNumberAndFile) {
    struct Case {
        const char* code;
        int number;
        const char* file;
    };
    // Five codes have a row of their own. "de" and the empty code stand for what has no
    // translation, and both end at English, number 3.
    const Case cases[] = {{"es", 6, "spanish.txt"}, {"fr", 4, "french.txt"}, {"nl", 2, "dutch.txt"},
                          {"pt", 5, "portuguese.txt"}, {"en", 3, "english.txt"}, {"de", 3, "english.txt"},
                          {"", 3, "english.txt"}};
    for (const Case& c : cases) {
        const SplashScene::Language l = SplashScene::languageFor(c.code);
        EXPECT_EQ(l.number, c.number) << c.code;
        EXPECT_STREQ(l.file, c.file) << c.code;
    }
}

TEST_F(SplashTest, TheFirstStartPicksTheLanguageAndLoadsItsFile) {
    eng::setCurrentLanguageCode("fr");
    runSplash();
    stage.step();
    EXPECT_EQ(stage.store()->getIntegerForKey("version", 0), 3);
    EXPECT_TRUE(stage.store()->getBoolForKey("is_language_set", false));
    EXPECT_EQ(stage.store()->getIntegerForKey("current_language", 0), 4);
    // The number alone would not show that the file was read. "Erreur" under the key "Error" can
    // only come from the French texts having been loaded into the store.
    EXPECT_EQ(stage.store()->getStringForKey("Error", ""), "Erreur");
}

TEST_F(SplashTest, ALanguageChosenEarlierStaysUnlessTheStoreIsOld) {
    struct Case {
        int version;
        bool picksAgain;
    };
    // With version 3 the stored 6 and the text "Error" stay although the device says French; with
    // version 2 the flag is_language_set is overruled and French, 4, is written. Both rounds share
    // one stage, so each sets all its keys again instead of relying on what the previous round
    // left.
    for (Case c : {Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.version);
        stage.store()->setBoolForKey("is_language_set", true);
        stage.store()->setIntegerForKey("version", c.version);
        stage.store()->setIntegerForKey("current_language", 6);
        stage.store()->setStringForKey("Error", "Error");
        eng::setCurrentLanguageCode("fr");
        runSplash();
        stage.step(2);
        EXPECT_EQ(stage.store()->getIntegerForKey("current_language", 0), c.picksAgain ? 4 : 6);
        EXPECT_EQ(stage.store()->getStringForKey("Error", ""), c.picksAgain ? "Erreur" : "Error");
    }
}

TEST_F(SplashTest, SwitchesAndGridCoinsComeFromTheStore) {
    stage.store()->setBoolForKey("effect_sound_key", false);
    stage.store()->setBoolForKey("background_sound_key", true);
    stage.store()->setIntegerForKey("game_coin", 17);
    // totalCoin is static and may hold a value from an earlier test. Zeroed first, it can reach 17
    // only through the store.
    CommonNuts::totalCoin = 0;
    runSplash();
    EXPECT_FALSE(SoundController::isEffectOn);
    EXPECT_TRUE(SoundController::isBackgroundOn);
    EXPECT_EQ(CommonNuts::totalCoin, 17);
}

TEST_F(SplashTest, TheRandomGeneratorIsSeededWithTheSecondAndOneDrawDropped) {
    // The second is read before the splash starts, so the test relies on the splash seeding itself
    // within that same whole second.
    const long second = long(eng::sys::time());
    runSplash();
    eng::sys::Rand48 expected(second);
    // Mirrors the draw that the splash drops: the comparison below is between the second numbers
    // of both sequences. Any further draw from the shared generator during the start would shift
    // it and fail the test.
    expected.next();
    EXPECT_EQ(eng::sys::lrand48(), expected.next());
}

TEST_F(SplashTest, TheLogoFadesInTheLoaderFollowsAndTheMapReplacesItAfterFiveAndAHalfSeconds) {
    SplashScene* splash = runSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->logoSprite->getFileName(), "logo icon.png");
    EXPECT_EQ(splash->logoSprite->getPosition(), eng::Vec2(384, 512));
    // Only an upper limit is checked, since the fade may already have moved a little by the time
    // the splash is found.
    EXPECT_LT(splash->logoSprite->getOpacity(), 60);
    EXPECT_EQ(splash->loadingSprite, nullptr);
    // By 0.55 s the fade has ended at the full 255, and the loader, absent until now, has been
    // made.
    stage.advance(0.55);
    EXPECT_EQ(splash->logoSprite->getOpacity(), 255);
    ASSERT_NE(splash->loadingSprite, nullptr);
    EXPECT_EQ(splash->loadingSprite->getPosition(), eng::Vec2(384, 256));
    EXPECT_EQ(splash->barTop->getParent(), nullptr);  // made, never shown

    stage.advance(4.85);  // 5.4 s after it was shown
    EXPECT_EQ(stage.findType<SplashScene>(stage.scene()), splash);
    // This brings the total to 0.55 + 4.85 + 0.2 = 5.6 s. The change is thus caught between 5.4
    // and 5.6 s, with a margin on both sides for frame rounding.
    stage.advance(0.2);
    EXPECT_NE(stage.scene()->getChildByTag(MapLayer::TAG_MAP_LAYER), nullptr);
    // A count of one shows that the map replaced the splash and was not pushed on top of it.
    EXPECT_EQ(stage.director()->getSceneCount(), 1u);
}

TEST_F(SplashTest, TheCloseButtonSitsInTheTopLeftCornerAndHides) {
    SplashScene* splash = runSplash();
    splash->showOtherGameAd();
    ASSERT_NE(splash->adCloseButton, nullptr);
    const eng::Size b = splash->adCloseButton->getContentSize();
    // The place follows from the button's own size: 0.6 widths from the left edge and 0.6 heights
    // below the top at 1024. A 50 by 50 button would sit at (30, 994).
    EXPECT_NEAR(splash->adCloseButton->getPositionX(), 0.6f * b.width, 0.01f);
    EXPECT_NEAR(splash->adCloseButton->getPositionY(), 1024 - 0.6f * b.height, 0.01f);
    stage.press(splash->adCloseButton);
    EXPECT_FALSE(splash->adCloseButton->isVisible());
}

TEST_F(SplashTest, ThePromotionPopupDropsInAndSlidesAway) {
    HomeScene* home = stage.runHome();
    EXPECT_FALSE(OtherGameAd::isPopUpOpen);
    // A weak handle does not keep the popup alive, so it turns false once the popup is destroyed.
    // The end of the test uses this to tell a popup that is gone from one merely moved off the
    // screen.
    eng::Weak<OtherGameAd> popup = OtherGameAd::create();
    home->addChild(popup.get(), 10);
    EXPECT_TRUE(OtherGameAd::isPopUpOpen);
    // The menu starts one full screen height up and has landed at the origin 0.65 s later.
    EXPECT_EQ(popup->adMenu->getPosition(), eng::Vec2(0, 1024));
    stage.advance(0.65);
    EXPECT_EQ(popup->adMenu->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(popup->adCloseButton->getPosition(), eng::Vec2(20, 20));
    EXPECT_FLOAT_EQ(popup->adCloseButton->getScale(), 0.82f);

    stage.tapNode(home->playButton);  // swallowed
    EXPECT_FALSE(home->playOptionsOpen);

    // The button's centre lies at (20, 20): tap what is on screen of it.
    stage.tap({25, 25});
    stage.advance(0.3 + 0.3);  // the button's delay, then most of the slide
    ASSERT_TRUE(popup);
    // At 0.6 s after the tap the popup still exists; at 0.9 s it must be destroyed and the static
    // open flag cleared.
    stage.advance(0.3);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(OtherGameAd::isPopUpOpen);
}

}  // namespace
