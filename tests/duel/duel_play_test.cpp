// The two-player duel played on the stage with two fingers: the countdown, early, late and
// simultaneous taps, the falling loser, the boxes between rounds, the final table and a restart.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "duel/GamePlayScene.h"
#include "duel/StartGame.h"
#include "duel_stage.h"
#include "engine/layer.h"

using eng::Vec2;

namespace {

constexpr int kUpFinger = 1, kDownFinger = 2;
const Vec2 kUpHalf(384, 800), kDownHalf(384, 200);

struct DuelFixture : ::testing::Test {
    duel_test::DuelStage stage;
    GamePlayScene* duel = nullptr;

    /// Opens the duel; its countdown shows from the next frame.
    void open() {
        stage.run(GamePlayScene::createScene());
        duel = stage.findType<GamePlayScene>();
        ASSERT_NE(duel, nullptr);
        stage.step();
    }
    /// Presses a box button; the next round's countdown shows from the frame after.
    bool press(const std::string& caption) {
        const bool pressed = stage.press(caption);
        stage.step();
        return pressed;
    }
    /// Frames until "GO" opens the taps; the seconds that took.
    double untilGo() {
        int frames = 0;
        while (!duel->tapsOpen() && frames < 60 * 20) {
            stage.step();
            ++frames;
        }
        return frames / 60.0;
    }
    void tap(Vec2 p, int finger) { stage.tap(p, finger); }
    /// The text on the standing plate of the box now on screen.
    std::string standing() const {
        eng::Sprite* plate = stage.sprite("btn_label.png");
        if (!plate || plate->getChildren().empty()) return "";
        auto* l = dynamic_cast<eng::Label*>(plate->getChildren().front());
        return l ? l->getString() : "";
    }
    /// The score on the front-most score box at a height of the visible area.
    std::string shownScore(float y) const {
        std::string shown;
        for (eng::Sprite* box : stage.sprites("cellBg.png"))
            if (box->getPosition().y == y && !box->getChildren().empty())
                shown = static_cast<eng::Label*>(box->getChildren().front())->getString();
        return shown;
    }
    /// One round: to "GO", a tap, then the 2.22 s to the result and the 1 s drop of the box.
    void playRound(Vec2 p, int finger) {
        untilGo();
        tap(p, finger);
        stage.advance(2.3 + 1.0);
    }
};

using DuelPlay = DuelFixture;

TEST_F(DuelPlay, TheCountdownShowsRoundReadyStartThenGoAfterTheDrawnWait) {
    stage.scriptDraws({13});  // a wait of 3 s
    open();
    const uint64_t opened = stage.director()->getFrameCount();
    EXPECT_TRUE(stage.logged("our value is 3"));
    ASSERT_NE(stage.label("ROUND 1"), nullptr);
    EXPECT_EQ(stage.label("ROUND 1")->getPosition(), Vec2(384, 512));
    EXPECT_EQ(stage.label("ROUND 1")->getTextColor(), eng::Color4B(255, 0, 0, 255));
    stage.advance(1.0);
    EXPECT_NEAR(stage.label("ROUND 1")->getScale(), 2.0f, 0.05f);
    stage.advance(0.9);
    EXPECT_NE(stage.label("ROUND 1"), nullptr);
    EXPECT_LT(stage.label("ROUND 1")->getOpacity(), 40);  // nearly faded out
    stage.advance(0.2);
    EXPECT_EQ(stage.label("ROUND 1"), nullptr);
    EXPECT_NE(stage.label("READY"), nullptr);
    stage.advance(2.0);
    EXPECT_EQ(stage.label("READY"), nullptr);
    ASSERT_NE(stage.label("START"), nullptr);

    // A tap during "START" is ignored, and the round still waits for a tap after "GO".
    tap(kDownHalf, kDownFinger);
    EXPECT_FALSE(duel->tapsOpen());
    untilGo();
    EXPECT_NEAR(double(stage.director()->getFrameCount() - opened) / 60.0, 2 + 2 + 3, 2 / 60.0);
    EXPECT_TRUE(duel->match().record(duel::Side::Down).empty());
    ASSERT_NE(stage.label("GO"), nullptr);
    EXPECT_EQ(stage.label("GO")->getScale(), 1.0f);
    EXPECT_EQ(stage.label("START"), nullptr);
    stage.advance(0.45);
    EXPECT_NE(stage.label("GO"), nullptr);
    stage.advance(0.1);
    EXPECT_EQ(stage.label("GO"), nullptr);
    EXPECT_TRUE(duel->tapsOpen()) << "taps stay open after GO has gone";
}

TEST_F(DuelPlay, AWaitOfNothingTakesStartAwayInTheFrameItShows) {
    stage.scriptDraws({20});
    open();
    stage.advance(3.9);
    EXPECT_NE(stage.label("READY"), nullptr);
    int frames = 0;
    while (stage.label("READY") && frames++ < 30) stage.step();
    EXPECT_EQ(stage.label("START"), nullptr);
    EXPECT_NE(stage.label("GO"), nullptr);
    EXPECT_TRUE(duel->tapsOpen());
}

TEST_F(DuelPlay, TheFirstTapAfterGoDecidesAndTheLoserSpinsAndFalls) {
    struct Case {
        const char* name;
        Vec2 tap;
        duel::Side winner;
        const char* loserFile;
        float spinSeconds, fall;
    } cases[] = {
        {"UP takes it", kUpHalf, duel::Side::Up, "spr3.png", 1.2f, -200},
        {"DOWN takes it", kDownHalf, duel::Side::Down, "spr4.png", 1.0f, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.scriptDraws({1});
        open();
        eng::Sprite* loser = stage.sprite(c.loserFile);
        eng::Sprite* winner = stage.sprite(c.winner == duel::Side::Up ? "spr4.png" : "spr3.png");
        ASSERT_NE(loser, nullptr);
        const Vec2 start = loser->getPosition();
        untilGo();
        const int finger = c.winner == duel::Side::Up ? kUpFinger : kDownFinger;
        stage.touchDown(c.tap, finger);
        stage.touchDown(c.winner == duel::Side::Up ? kDownHalf : kUpHalf, 3);  // a moment too late
        stage.step();
        EXPECT_EQ(duel->match().record(c.winner), std::vector<int>{1});
        EXPECT_EQ(duel->match().record(c.winner == duel::Side::Up ? duel::Side::Down : duel::Side::Up),
                  std::vector<int>{0});
        stage.advance(0.02 + c.spinSeconds / 2);
        EXPECT_NEAR(loser->getRotation(), 180, 8);
        EXPECT_EQ(loser->getPosition(), start) << "spins in place first";
        stage.advance(c.spinSeconds / 2 + 0.05);
        EXPECT_FLOAT_EQ(loser->getRotation(), 360);
        stage.advance(2.17 - (0.02 + c.spinSeconds + 0.05));
        EXPECT_EQ(winner->getRotation(), 0);
        EXPECT_EQ(stage.sprite("btn_label.png"), nullptr) << "no result before 2.22 s";
        stage.advance(0.1);
        EXPECT_NE(stage.sprite("btn_label.png"), nullptr);
        EXPECT_EQ(loser->getPosition(), start + Vec2(0, c.fall));
        stage.advance(1.0);
        EXPECT_EQ(loser->getPosition(), start + Vec2(0, c.fall)) << "the figures stay where they end";
    }
}

TEST_F(DuelPlay, FiveRoundsWithEarlyLateAndSimultaneousTapsEndInTheTableOfEveryRound) {
    // Waits of 3, 0, 5, 9 and 1 s.
    stage.scriptDraws({3, 10, 25, 9, 41});
    open();

    // Round 1: DOWN jumps the gun, then UP is first after GO and DOWN too late.
    stage.advance(4.5);
    tap(kDownHalf, kDownFinger);
    untilGo();
    tap(kUpHalf, kUpFinger);
    tap(kDownHalf, kDownFinger);
    stage.advance(3.3);
    EXPECT_EQ(standing(), "UP PLAYER WON");
    EXPECT_EQ(shownScore(0.95f * 1024), "1");
    EXPECT_EQ(shownScore(0.05f * 1024), "0");
    EXPECT_TRUE(duel->continuesMatch());
    ASSERT_TRUE(press("NEXT"));
    EXPECT_NE(stage.label("ROUND 2"), nullptr);
    EXPECT_EQ(stage.sprite("btn_label.png"), nullptr) << "NEXT takes the box away";

    // Round 2: DOWN.
    playRound(kDownHalf, kDownFinger);
    EXPECT_EQ(standing(), "BOTH PLAYER EQUAL");
    EXPECT_EQ(shownScore(0.05f * 1024), "1");
    ASSERT_TRUE(press("NEXT"));

    // Round 3: both fingers land in one frame; the first to arrive takes it.
    untilGo();
    stage.touchDown(kDownHalf, kDownFinger);
    stage.touchDown(kUpHalf, kUpFinger);
    stage.step();
    stage.touchUp(kDownHalf, kDownFinger);
    stage.touchUp(kUpHalf, kUpFinger);
    stage.advance(3.3);
    EXPECT_EQ(standing(), "DOWN PLAYER WON");
    ASSERT_TRUE(press("NEXT"));

    // Round 4: UP; round 5: a tap exactly on the middle line counts for UP.
    playRound(kUpHalf, kUpFinger);
    EXPECT_EQ(standing(), "BOTH PLAYER EQUAL");
    ASSERT_TRUE(press("NEXT"));
    playRound(Vec2(600, 512), kDownFinger);
    EXPECT_EQ(standing(), "UP PLAYER WON");
    EXPECT_EQ(shownScore(0.95f * 1024), "3");
    EXPECT_EQ(shownScore(0.05f * 1024), "2");
    EXPECT_FALSE(duel->continuesMatch());
    EXPECT_EQ(stage.button("NEXT"), nullptr);
    ASSERT_NE(stage.button("RESTART"), nullptr);

    // The table: five W/L pairs, DOWN on its row, UP on the row above.
    eng::Node* box = stage.button("RESTART")->getParent()->getParent();
    EXPECT_EQ(box->getContentSize(), eng::Size(540, 700));
    EXPECT_EQ(box->getPosition(), Vec2(0.2f * 768, 0.1f * 1024));
    EXPECT_NE(stage.label("PLAYER DOWN", box), nullptr);
    EXPECT_EQ(stage.label("PLAYER UP", box)->getPosition(), Vec2(0.4f * 540, 0.9f * 700));
    std::map<std::pair<int, int>, std::string> cells;  // (round, row) -> mark
    for (eng::Node* n : stage.findAll([](const eng::Node* x) {
             auto* l = dynamic_cast<const eng::Label*>(x);
             return l && (l->getString() == "W" || l->getString() == "L");
         }, box)) {
        auto* l = static_cast<eng::Label*>(n);
        const int round = int(std::lround(l->getPosition().x / (0.15f * 540)));
        const int row = int(std::lround(l->getPosition().y / 70));  // 6: DOWN, 8: UP
        EXPECT_EQ(l->getTextColor(), l->getString() == "W" ? eng::Color4B(0, 255, 0, 255) : eng::Color4B(255, 0, 0, 255));
        cells[{round, row}] += l->getString();
    }
    ASSERT_EQ(cells.size(), 10u);
    std::string down, up;
    for (int i = 1; i <= 5; ++i) {
        down += cells[{i, 6}];
        up += cells[{i, 8}];
    }
    EXPECT_EQ(down, "LWWLL");
    EXPECT_EQ(up, "WLLWW");

    // RESTART: a new match of its own five rounds.
    ASSERT_TRUE(press("RESTART"));
    EXPECT_EQ(stage.button("RESTART"), nullptr);
    EXPECT_NE(stage.label("ROUND 1"), nullptr);
    EXPECT_EQ(shownScore(0.95f * 1024), "0");
    for (int round = 1; round <= 5; ++round) {
        playRound(kDownHalf, kDownFinger);
        if (round < 5) {
            ASSERT_TRUE(press("NEXT")) << round;
        }
    }
    EXPECT_EQ(standing(), "DOWN PLAYER WON");
    EXPECT_EQ(duel->match().record(duel::Side::Down), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(stage.findAll([](const eng::Node* x) {
                  auto* l = dynamic_cast<const eng::Label*>(x);
                  return l && l->getString() == "W";
              }).size(), 5u);
}

TEST_F(DuelPlay, TheBoxBetweenRoundsBouncesDownFromAboveTheScreen) {
    stage.scriptDraws({0});
    open();
    untilGo();
    tap(kUpHalf, kUpFinger);
    stage.advance(2.25);
    eng::MenuItem* next = stage.button("NEXT");
    ASSERT_NE(next, nullptr);
    eng::Node* box = next->getParent()->getParent();
    EXPECT_EQ(box->getContentSize(), eng::Size(540, 400));
    EXPECT_GT(box->getPosition().y, 0.9f * 1024) << "starts above the screen";
    EXPECT_EQ(dynamic_cast<eng::LayerColor*>(box)->getColor(), eng::Color3B(128, 128, 128));
    stage.advance(1.0);
    EXPECT_EQ(box->getPosition(), Vec2(0.2f * 768, 0.3f * 1024));
    EXPECT_EQ(next->getPosition(), Vec2(0.75f * 540, 0.3f * 400));
    EXPECT_FLOAT_EQ(next->getScale(), 1.2f);
    eng::MenuItem* back = stage.button("BACK");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), Vec2(0.2f * 540, 0.3f * 400));
    EXPECT_EQ(stage.label("BACK")->getPosition().x, 0.6f * back->getContentSize().width);
    eng::Sprite* plate = stage.sprite("btn_label.png");
    EXPECT_EQ(plate->getPosition(), Vec2(0.5f * 540, 0.8f * 400));
    EXPECT_FLOAT_EQ(plate->getScale(), 4);

    // Taps on the box outside its buttons do nothing; BACK leaves for the start screen.
    tap(Vec2(384, 420), kDownFinger);
    EXPECT_EQ(duel->match().record(duel::Side::Down).size(), 1u);
    ASSERT_TRUE(press("BACK"));
    stage.step();
    EXPECT_NE(stage.findType<StartGame>(), nullptr);
    EXPECT_EQ(stage.findType<GamePlayScene>(), nullptr);
}

// The line between the players is the middle of what the frame shows: on a tall phone (whole
// height shown, sides cropped) and on a wide screen (top and bottom cropped) alike.
TEST(DuelSplit, TheSplitIsTheMiddleOfTheVisibleArea) {
    struct Case {
        const char* frame;
        eng::Size size;
        float x, y;
        duel::Side side;
    } cases[] = {
        {"1080x1920", {1080, 1920}, 100, 512, duel::Side::Up},
        {"1080x1920", {1080, 1920}, 660, 511.5f, duel::Side::Down},
        {"1080x1920", {1080, 1920}, 384, 1000, duel::Side::Up},
        {"1920x1080", {1920, 1080}, 384, 512, duel::Side::Up},
        {"1920x1080", {1920, 1080}, 384, 400, duel::Side::Down},  // above half the visible height
        {"1920x1080", {1920, 1080}, 384, 300, duel::Side::Down},
        {"768x1024", {768, 1024}, 384, 511.9f, duel::Side::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frame) + " y=" + std::to_string(c.y));
        duel_test::DuelStage framed(c.size);
        framed.scriptDraws({0});
        framed.run(GamePlayScene::createScene());
        auto* screen = framed.findType<GamePlayScene>();
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < 60 * 5 && !screen->tapsOpen(); ++i) framed.step();
        framed.tap(Vec2(c.x, c.y), kUpFinger);
        const auto& won = screen->match().record(c.side);
        ASSERT_EQ(won.size(), 1u);
        EXPECT_EQ(won[0], 1);
    }
}

TEST(DuelSplit, PlacesFollowTheVisibleAreaOfATallFrame) {
    duel_test::DuelStage tall(eng::Size(1080, 1920));  // visible 576 x 1024 from (96, 0)
    tall.run(GamePlayScene::createScene());
    tall.step();
    ASSERT_NE(tall.label("ROUND 1"), nullptr);
    EXPECT_EQ(tall.sprite("spr4.png")->getPosition(), Vec2(96 + 0.5f * 576, 0.9f * 1024));
    EXPECT_EQ(tall.sprite("spr3.png")->getPosition(), Vec2(96 + 0.5f * 576, 0.15f * 1024));
    EXPECT_EQ(tall.sprites("cellBg.png").front()->getPosition(), Vec2(96 + 0.1f * 576, 0.95f * 1024));
    EXPECT_EQ(tall.label("ROUND 1")->getPosition(), Vec2(96 + 0.5f * 576, 512));
}

}  // namespace
