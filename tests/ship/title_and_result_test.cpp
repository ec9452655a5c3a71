// The ship dodger's title and result screens: what they show from the store, where their buttons
// lead, and the one-time doubling of a run's coins.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ship/EndGame.h"
#include "ship/RunGame.h"
#include "ship/StartScene.h"
#include "ship/custom.h"
#include "ship_stage.h"

using eng::Vec2;
using shiptest::ShipStage;

namespace {

/// Which screen runs now, by name.
std::string running(const ShipStage& stage) {
    // The screens are told apart by dynamic_cast on the scene's direct children, so "other" covers
    // a missing scene as well as one whose layer is none of these four.
    if (stage.screen<StartScene>()) return "title";
    if (stage.screen<RunGame>()) return "run";
    if (stage.screen<EndGame>()) return "result";
    if (stage.screen<custom>()) return "shop";
    return "other";
}

// One button case: the picture that finds the button, and the name running() must give after the
// tap.
struct Lead {
    const char* picture;
    const char* leadsTo;
};
/// For each button: opens the screen afresh, waits `settle` s, taps it and checks which screen runs.
template <class Screen>
void expectButtonsLead(std::initializer_list<Lead> cases, double settle) {
    // A new ShipStage per case gives each button its own empty store and fresh scene. ASSERT_NE
    // leaves this helper at the first missing button, so the cases after it are not tried.
    for (const Lead& c : cases) {
        SCOPED_TRACE(c.picture);
        ShipStage stage;
        stage.open<Screen>();
        // A settle of 0 rounds to no frames, leaving just the one frame that open() steps; 2.5 s
        // gives 150 more.
        stage.advance(settle);
        eng::MenuItemImage* button = stage.buttonOf(c.picture);
        ASSERT_NE(button, nullptr);
        stage.tapNode(button);
        stage.step();
        EXPECT_EQ(running(stage), c.leadsTo);
    }
}

// ---------------------------------------------------------------- title

TEST(ShipTitle, ShowsTheBestOnlyOnceThereIsOneAndTheCoins) {
    ShipStage stage;
    stage.store()->setIntegerForKey("coin", 250);
    StartScene* title = stage.open<StartScene>();
    ASSERT_NE(title, nullptr);
    // rfind with start 0 can only match at the beginning, so this is a prefix test: it catches a
    // best line whatever time follows the word.
    EXPECT_EQ(stage.find([](const eng::Node* n) {
                  auto* l = dynamic_cast<const eng::Label*>(n);
                  return l && l->getString().rfind("HIGHEST", 0) == 0;
              }),
              nullptr);
    eng::Label* coins = stage.labelWith("250");
    ASSERT_NE(coins, nullptr);
    // The grey box's top-right corner sits at (0.95, 0.96) of the view.
    const eng::Rect box = coins->getParent()->getBoundingBox();
    // getBoundingBox is in the coordinates of the box's parent. The expected edges are 0.95 * 768
    // = 729.6 and 0.96 * 1024 = 983.04.
    EXPECT_FLOAT_EQ(box.maxX(), 0.95f * 768);
    EXPECT_FLOAT_EQ(box.maxY(), 0.96f * 1024);

    // The best is held under two keys, whole part and fraction, shown joined by a colon: 12 and 31
    // give 12:31. The title is opened again after the writes so that a new layer is built from
    // them.
    stage.store()->setIntegerForKey("count", 12);
    stage.store()->setIntegerForKey("count2", 31);
    stage.open<StartScene>();
    eng::Label* best = stage.labelWith("HIGHEST- 12:31\"");
    ASSERT_NE(best, nullptr);
    // Half the width and a quarter of the height of the 768 x 1024 view.
    EXPECT_EQ(stage.worldCenter(best), Vec2(384, 256));
}

TEST(ShipTitle, ButtonsLeadToARunTheShopOrNowhere) {
    expectButtonsLead<StartScene>({{"start/start button.png", "run"},
                                   {"start/leader board icon.png", "run"},
                                   {"start/shop.png", "shop"},
                                   {"start/rate us.png", "title"}},
                                  0);
}

// ---------------------------------------------------------------- result

class ShipResult : public testing::Test {
protected:
    // Writes the finished run into the store before the screen is opened, then waits until its
    // slides are over. A run of 12 coins leaves coin1 at 12 and the total at 512. The best keys,
    // count and count2, are left alone so that a test can set them first.
    EndGame* openResult(int runCoins) {
        stage.store()->setIntegerForKey("count1", 7);
        stage.store()->setIntegerForKey("count12", 451);
        stage.store()->setIntegerForKey("coin1", runCoins);
        stage.store()->setIntegerForKey("coin", 500 + runCoins);  // the run's coins are already in
        // The sixth slide starts after five gaps, at 1.0 s, and ends at 2.0 s; the extra 0.05 s is
        // three frames of margin. In all 2.05 s, or 123 frames.
        EndGame* result = stage.open<EndGame>();
        // Six slides 0.2 s apart, each 1 s long.
        stage.advance(5 * EndGame::kSlideGap + 1.0 + 0.05);
        return result;
    }
    // The test framework builds a new fixture for each test, so the store starts empty every time,
    // but passes of a loop inside one test share it.
    ShipStage stage;
};

TEST_F(ShipResult, ShowsTheRunAndTheBestAndSlidesItsButtonsIn) {
    EndGame* result = openResult(12);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(stage.labelWith("7:451\""), nullptr);
    EXPECT_NE(stage.labelWith("BEST- 0:0\""), nullptr);  // no stored best yet
    EXPECT_EQ(result->coinLabel->getString(), "12");

    // Rest positions are fractions of the 768 x 1024 view: home.png, for example, belongs at
    // (230.4, 153.6).
    const struct {
        const char* picture;
        Vec2 at;  // where it came to rest
    } buttons[] = {{"gameover/reward.png", {384, 0.39f * 1024}},
                   {"gameover/rateus.png", {384, 0.27f * 1024}},
                   {"home.png", {0.3f * 768, 0.15f * 1024}},
                   {"start/shop.png", {384, 0.15f * 1024}},
                   {"gameover/replay.png", {0.7f * 768, 0.15f * 1024}}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.picture);
        eng::MenuItemImage* item = stage.buttonOf(b.picture);
        ASSERT_NE(item, nullptr);
        const Vec2 c = stage.worldCenter(item);
        // Compared with a small tolerance, since the centre comes out of float transforms after a
        // slide.
        EXPECT_NEAR(c.x, b.at.x, 0.01);
        EXPECT_NEAR(c.y, b.at.y, 0.01);
    }
    // The search starts at the button, so the caption has to be inside it and not merely somewhere
    // on the screen.
    EXPECT_NE(stage.labelWith("Double your coins", stage.buttonOf("gameover/reward.png")), nullptr);
    // at(0) throws when no sprite matches, which fails the test instead of reading from an empty
    // vector.
    eng::Sprite* score = stage.spritesOf("gameover/score.png").at(0);
    EXPECT_NEAR(stage.worldCenter(score).y, 0.7f * 1024, 0.01);
}

TEST_F(ShipResult, TheBestLineShowsTheStoredBestEvenWhenThisRunDidNotBeatIt) {
    // Set before openResult, because the screen is built there. The run's 7:451 is below this best
    // of 40:871, and both lines must appear unchanged.
    stage.store()->setIntegerForKey("count", 40);
    stage.store()->setIntegerForKey("count2", 871);
    openResult(0);
    EXPECT_NE(stage.labelWith("BEST- 40:871\""), nullptr);
    EXPECT_NE(stage.labelWith("7:451\""), nullptr);
}

TEST_F(ShipResult, DoublingCountsTheRunsCoinsTwiceOnce) {
    // Both passes use the same stage. openResult rewrites the coin keys and replaces the scene, so
    // the second pass starts from a total of 500 and not from the doubled one.
    for (const auto& [coins, doubled] : {std::pair{12, 24}, std::pair{0, 0}}) {
        SCOPED_TRACE(coins);
        EndGame* result = openResult(coins);
        eng::MenuItemImage* button = stage.buttonOf("gameover/reward.png");
        ASSERT_NE(button, nullptr);
        stage.tapNode(button);
        EXPECT_EQ(result->coinLabel->getString(), std::to_string(doubled));
        // The run's 12 coins were already in the total of 512, so doubling adds them once more:
        // 524, which is 500 + 24.
        EXPECT_EQ(stage.stored("coin"), 500 + doubled);
        auto* burst = stage.findType<eng::ParticleExplosion>(result->background);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getConfig().totalParticles, 500);
        // Only a part of the path is compared, so the folder it was found in does not matter.
        EXPECT_NE(burst->getTexturePath().find("coin.png"), std::string::npos);
        // Vec2() is the burst's own origin; taken to world space it must fall on the centre of the
        // background.
        EXPECT_EQ(stage.worldCenter(result->background), burst->convertToWorldSpace(Vec2()));

        // Label, total and number of bursts must all stay as the first tap left them.
        stage.tapNode(button);  // once only
        EXPECT_EQ(result->coinLabel->getString(), std::to_string(doubled));
        EXPECT_EQ(stage.stored("coin"), 500 + doubled);
        EXPECT_EQ(stage.findAllType<eng::ParticleExplosion>().size(), 1u);
        EXPECT_EQ(stage.countLogged("reward time/////"), 2u);
        // The log belongs to the stage and outlives the scene; without this the second pass would
        // count the first pass's lines too.
        stage.clearLog();
    }
}

TEST(ShipResultButtons, RateUsAndReplayStartARunHomeAndShopLeave) {
    // The wait goes past the 2.0 s at which the last slide ends. tapNode works out the button's
    // centre once, before its frames, so the button must be at rest.
    expectButtonsLead<EndGame>({{"gameover/rateus.png", "run"},
                                {"gameover/replay.png", "run"},
                                {"home.png", "title"},
                                {"start/shop.png", "shop"}},
                               2.5);
}

}  // namespace
