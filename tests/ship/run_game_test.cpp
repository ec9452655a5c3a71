// The ship dodger's play screen played as a player would: the first touch, steering, the clock and
// its coins in the store, a crash ending the run, each pick-up, pause and the countdown.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ship/EndGame.h"
#include "ship/RunGame.h"
#include "ship/StartScene.h"
#include "ship_stage.h"

using eng::Vec2;
using shiptest::ShipStage;

namespace {

/// Scripted lrand48 for a run: bars fall at `barColumn` % of the width and coins and pick-ups at
/// the tenth `barColumn % 10`. With the ship in the middle: 5 sends every pick-up onto the ship and
/// the bars near the left edge, 50 the bars onto the ship and the pick-ups to the left edge, 10
/// everything away. The speed level only changes between 1 and `otherLevel`.
struct Draws {
    int barColumn = 10;
    int otherLevel = 0;
    bool flip = false;
    long operator()() {
        flip = !flip;
        const int residue = flip ? otherLevel : 1;
        const int m = ((residue - barColumn) % 3 + 3) % 3;
        return barColumn + 100L * m;  // % 100 and % 10 keep the column; % 3 gives the residue
    }
};

class RunGameTest : public testing::Test {
protected:
    void SetUp() override { eng::sys::setRandomSource([this] { return draws(); }); }

    RunGame* openRun() {
        game = stage.open<RunGame>();
        return game;
    }
    /// Opens a run and starts it with a touch away from the pause button.
    RunGame* startRun() {
        openRun();
        stage.tap(Vec2(600, 150));
        return game;
    }
    /// Steps frames until `done` holds; false when `seconds` passed first.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        for (int f = 0; f < int(seconds * 60); ++f) {
            if (done()) return true;
            stage.step();
        }
        return done();
    }
    int shownCoins() const { return std::stoi(game->coinLabel->getString()); }
    std::vector<eng::LayerColor*> barNodes() const {
        std::vector<eng::LayerColor*> out;
        for (eng::Node* n : game->getChildren())
            if (auto* l = dynamic_cast<eng::LayerColor*>(n); l && l->getContentSize() == eng::Size(10, 40)) out.push_back(l);
        return out;
    }
    eng::ProgressTimer* ring() const { return stage.findType<eng::ProgressTimer>(game->ship); }

    ShipStage stage;
    Draws draws;
    RunGame* game = nullptr;
};

// ---------------------------------------------------------------- start and steering

TEST_F(RunGameTest, TheFirstTouchStartsTheRunAndTheShipMovesTwiceAsFarAsTheFinger) {
    openRun();
    EXPECT_EQ(game->ship->getPosition(), Vec2(384, 0.35f * 1024));
    stage.advance(1.0);
    EXPECT_FALSE(game->isScheduled("clock"));
    EXPECT_EQ(game->timeLabel->getString(), "0");
    ASSERT_NE(stage.labelWith("Drag Anywhere \n     to Move"), nullptr);

    stage.touchDown(Vec2(300, 200));
    stage.step();
    for (const std::string& key : RunGame::timerKeys()) EXPECT_TRUE(game->isScheduled(key)) << key;
    EXPECT_EQ(stage.labelWith("Drag Anywhere \n     to Move"), nullptr);
    const Vec2 start = game->ship->getPosition();
    stage.touchMove(Vec2(310, 205));
    stage.step();
    EXPECT_EQ(game->ship->getPosition(), start + Vec2(20, 10));
    stage.touchUp(Vec2(310, 205));
    stage.step();

    // A new touch anywhere re-anchors: no jump, then twice the finger's move again.
    stage.touchDown(Vec2(100, 100));
    stage.step();
    EXPECT_EQ(game->ship->getPosition(), start + Vec2(20, 10));
    stage.touchMove(Vec2(90, 100));
    stage.step();
    EXPECT_EQ(game->ship->getPosition(), start + Vec2(0, 10));

    // From the middle the ship follows the target past the right limit for one move; then, in the
    // edge band, it is held at the limit.
    stage.touchMove(Vec2(290, 100));
    stage.step();
    EXPECT_FLOAT_EQ(game->ship->getPositionX(), start.x + 400);
    stage.touchMove(Vec2(291, 100));
    stage.step();
    EXPECT_FLOAT_EQ(game->ship->getPositionX(), 0.97f * 768);
    EXPECT_FLOAT_EQ(game->ship->getPositionY(), start.y + 10);
}

TEST_F(RunGameTest, StoredChoicesOutOfRangeFlyShipOneAndColourSetZero) {
    stage.store()->setIntegerForKey("play", 9);
    stage.store()->setIntegerForKey("name", -3);
    startRun();
    EXPECT_EQ(game->ship->getFileName(), "player1.png");
    ASSERT_TRUE(stepUntil([this] { return !barNodes().empty(); }, 0.5));
    EXPECT_EQ(barNodes()[0]->getColor(), eng::Color3B(0, 0, 255));  // set 0 at speed level 1
    EXPECT_EQ(stage.countLogged("stored ship 9 is not 1..7"), 1u);
    EXPECT_EQ(stage.countLogged("stored colour set -3 is not 0..9"), 1u);
}

// ---------------------------------------------------------------- the clock and its coins

TEST_F(RunGameTest, TheClockShowsTheSubCountAndEachSecondPaysByTheSpeedLevel) {
    // The first speed change (a second before the first second completes) goes to level 0 or 2.
    for (const auto& [otherLevel, pay] : {std::pair{0, 3}, std::pair{2, 1}}) {
        SCOPED_TRACE(otherLevel);
        draws = Draws{};
        draws.otherLevel = otherLevel;
        stage.store()->setIntegerForKey("coin", 100);
        startRun();
        std::vector<std::string> shown;
        while (shown.size() < 67 && stage.director()->getFrameCount() < 100000) {
            stage.step();
            const std::string text = game->timeLabel->getString();
            if (shown.empty() || text != shown.back()) {
                shown.push_back(text);
                // Every tick writes the clock to the store, as shown.
                const std::string stored = std::to_string(stage.stored("count1")) + ":" +
                                           std::to_string(stage.stored("count12")) + "\"";
                ASSERT_EQ(stored, text);
            }
            if (shown.size() == 34) {
                EXPECT_EQ(game->coinLabel->getString(), std::to_string(pay));
                EXPECT_EQ(stage.stored("coin1"), pay);
                EXPECT_EQ(stage.stored("coin"), 100 + pay);
            }
        }
        ASSERT_EQ(shown.size(), 67u);
        EXPECT_EQ(shown[0], "0:30\"");
        EXPECT_EQ(shown[32], "0:990\"");
        EXPECT_EQ(shown[33], "1:31\"");
        EXPECT_EQ(shown[65], "1:991\"");
        EXPECT_EQ(shown[66], "2:31\"");
        EXPECT_EQ(game->speedLevel(), otherLevel);
        EXPECT_EQ(stage.stored("coin1"), 2 * pay);
        EXPECT_EQ(stage.stored("coin"), 100 + 2 * pay);
    }
}

// ---------------------------------------------------------------- the end of a run

TEST_F(RunGameTest, ABarMeetingTheShipDestroysItAndASecondLaterTheResultScreenOpens) {
    draws.barColumn = 50;
    startRun();
    ASSERT_TRUE(stepUntil([this] { return !game->ship->isVisible(); }, 3.0));
    EXPECT_EQ(stage.scene()->getChildren().size(), 1u);

    auto* blast = stage.findType<eng::ParticleExplosion>(game->background);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getConfig().totalParticles, 500);
    EXPECT_NE(blast->getTexturePath().find("star_glow.png"), std::string::npos);
    EXPECT_EQ(blast->getConfig().startColor, eng::Color4F(1, 0, 0, 0.7f));
    EXPECT_FLOAT_EQ(blast->getConfig().emissionRate, 500);
    EXPECT_FLOAT_EQ(blast->getConfig().speed, 200);
    EXPECT_FLOAT_EQ(blast->getConfig().startSize, 30);
    EXPECT_EQ(blast->convertToWorldSpace(Vec2()), game->ship->getPosition());
    for (const std::string& key : RunGame::timerKeys()) EXPECT_FALSE(game->isScheduled(key)) << key;

    // Every bar stops where it was.
    std::vector<Vec2> before;
    for (auto* bar : barNodes()) before.push_back(bar->getPosition());
    ASSERT_FALSE(before.empty());
    stage.advance(0.5);
    std::vector<Vec2> after;
    for (auto* bar : barNodes()) after.push_back(bar->getPosition());
    EXPECT_EQ(after, before);
    EXPECT_NE(stage.screen<RunGame>(), nullptr);

    stage.advance(0.55);
    EXPECT_NE(stage.screen<EndGame>(), nullptr);
    // Under a second: never stored as a best.
    EXPECT_FALSE(stage.store()->hasKey("count"));
    EXPECT_FALSE(stage.store()->hasKey("count2"));
}

TEST_F(RunGameTest, OnlyARunLongerThanTheBestIsStored) {
    for (const auto& [best, replaced] : {std::pair{1, true}, std::pair{100, false}}) {
        SCOPED_TRACE(best);
        stage.store()->setIntegerForKey("count", best);
        stage.store()->setIntegerForKey("count2", 500);
        draws = Draws{};
        startRun();
        stage.advance(2.5);
        draws.barColumn = 50;
        ASSERT_TRUE(stepUntil([this] { return !game->ship->isVisible(); }, 3.0));
        const int seconds = game->seconds(), sub = game->subCount();
        EXPECT_GE(seconds, 2);
        stage.advance(1.1);
        ASSERT_NE(stage.screen<EndGame>(), nullptr);
        EXPECT_EQ(stage.stored("count"), replaced ? seconds : best);
        EXPECT_EQ(stage.stored("count2"), replaced ? sub : 500);
    }
}

// ---------------------------------------------------------------- pick-ups

TEST_F(RunGameTest, EachPickUpOnTheShip) {
    draws.barColumn = 5;  // every coin and pick-up falls onto the ship; the bars miss it
    stage.store()->setIntegerForKey("coin", 100);
    startRun();

    // A coin pays 10, to the label and to the stored total at once (a second pays 3).
    int before = shownCoins();
    ASSERT_TRUE(stepUntil([&] {
        if (shownCoins() - before >= 10) return true;
        before = shownCoins();
        return false;
    }, 3.0));
    EXPECT_EQ(shownCoins(), before + 10);
    EXPECT_EQ(stage.stored("coin"), 100 + shownCoins());

    // The shield (every 10 s): a ring on the ship, running down from full.
    ASSERT_TRUE(stepUntil([this] { return ring() != nullptr; }, 10.0));
    eng::ProgressTimer* shieldRing = ring();
    EXPECT_EQ(shieldRing->getSprite()->getFileName(), "green-circle.png");
    EXPECT_FLOAT_EQ(shieldRing->getScale(), 1.3f);
    EXPECT_EQ(shieldRing->getPosition(), Vec2(35, 45));  // the centre of the 70 x 90 ship
    EXPECT_TRUE(game->lifePickups.empty());
    stage.advance(1.0);
    EXPECT_NEAR(shieldRing->getPercentage(), 90, 1.0);

    // The clearing (every 15 s): every bar leaves the screen at once.
    ASSERT_TRUE(stepUntil([this] { return !game->cleanPickups.empty(); }, 6.0));
    EXPECT_GT(barNodes().size(), 5u);
    ASSERT_TRUE(stepUntil([this] { return game->cleanPickups.empty(); }, 2.0));
    EXPECT_TRUE(barNodes().empty());
    EXPECT_TRUE(game->bars.empty());

    // The small ship (every 16 s): half size in 0.1 s, for ten coin drops.
    ASSERT_TRUE(stepUntil([this] { return game->ship->getScale() < 1; }, 2.0));
    stage.advance(0.1);
    EXPECT_FLOAT_EQ(game->ship->getScale(), 0.5f);

    // The shield, never hit, ran out after ten coin drops (about 21 s into the run).
    ASSERT_TRUE(stepUntil([this] { return ring() == nullptr; }, 5.0));
    EXPECT_TRUE(game->defence.vulnerable);
    EXPECT_FLOAT_EQ(game->ship->getScale(), 0.5f);
    ASSERT_TRUE(stepUntil([this] { return game->ship->getScale() == 1.0f; }, 7.0));
    EXPECT_FALSE(game->defence.smallOn);
    EXPECT_TRUE(game->ship->isVisible());
}

TEST_F(RunGameTest, AShieldTakesOneBarAndTheNextOneDestroysTheShip) {
    draws.barColumn = 5;
    startRun();
    ASSERT_TRUE(stepUntil([this] { return ring() != nullptr; }, 12.0));
    draws.barColumn = 50;  // from now the bars fall onto the ship
    const size_t barsBefore = game->bars.size();
    ASSERT_TRUE(stepUntil([this] { return ring() == nullptr; }, 3.0));
    EXPECT_TRUE(game->ship->isVisible());
    EXPECT_TRUE(game->defence.vulnerable);
    EXPECT_GE(barsBefore, 1u);
    ASSERT_TRUE(stepUntil([this] { return !game->ship->isVisible(); }, 1.0));
    stage.advance(1.1);
    EXPECT_NE(stage.screen<EndGame>(), nullptr);
}

// ---------------------------------------------------------------- pause

TEST_F(RunGameTest, PauseFreezesTheRunAndTheCountdownResumesItAfterFourSeconds) {
    openRun();
    eng::MenuItemImage* pauseButton = stage.buttonOf("Pause-button.png");
    ASSERT_NE(pauseButton, nullptr);
    stage.tapNode(pauseButton);  // before the first touch: nothing
    EXPECT_FALSE(game->pauseLayer);
    EXPECT_FALSE(game->isScheduled("clock"));

    stage.tap(Vec2(600, 150));
    stage.advance(0.5);
    stage.tapNode(pauseButton);
    ASSERT_TRUE(game->pauseLayer);
    EXPECT_EQ(game->pauseLayer->getOpacity(), 150);
    EXPECT_EQ(game->pauseLayer->getColor(), eng::Color3B(0, 0, 0));
    for (const std::string& key : RunGame::timerKeys()) EXPECT_FALSE(game->isScheduled(key)) << key;
    stage.tapNode(pauseButton);  // already paused: one panel only
    EXPECT_EQ(stage.findAll([](const eng::Node* n) {
                  auto* s = dynamic_cast<const eng::Sprite*>(n);
                  return s && s->getFileName() == "pause.png";
              }).size(), 1u);

    const std::string clock = game->timeLabel->getString();
    std::vector<Vec2> bars;
    for (auto* bar : barNodes()) bars.push_back(bar->getPosition());
    ASSERT_FALSE(bars.empty());
    const Vec2 shipAt = game->ship->getPosition();
    stage.drag(Vec2(300, 300), Vec2(400, 400), 0.3);  // no steering while paused
    stage.advance(1.0);
    EXPECT_EQ(game->ship->getPosition(), shipAt);
    EXPECT_EQ(game->timeLabel->getString(), clock);
    std::vector<Vec2> barsLater;
    for (auto* bar : barNodes()) barsLater.push_back(bar->getPosition());
    EXPECT_EQ(barsLater, bars);
    // The panel has dropped in to the middle, with its caption and two buttons.
    EXPECT_EQ(game->pausePicture->getPosition(), Vec2(384, 512));
    EXPECT_NE(stage.labelWith("pause", game->pausePicture), nullptr);
    eng::MenuItemImage* playButton = stage.buttonOf("play.png", game->pausePicture);
    ASSERT_NE(playButton, nullptr);
    ASSERT_NE(stage.buttonOf("home.png", game->pausePicture), nullptr);

    stage.tapNode(playButton);
    std::map<std::string, uint64_t> firstSeen;
    const uint64_t pressed = stage.director()->getFrameCount();
    bool resumedBeforeStart = false;
    for (int f = 0; f < 5 * 60; ++f) {
        stage.step();
        for (const char* text : {"3", "2", "1", "START"})
            if (eng::Label* l = stage.labelWith(text, game); l && l->getTextColor() == eng::Color4B::ORANGE)
                firstSeen.emplace(text, stage.director()->getFrameCount() - pressed);
        if (!firstSeen.count("START") && game->isScheduled("clock")) resumedBeforeStart = true;
    }
    ASSERT_EQ(firstSeen.size(), 4u);
    EXPECT_NEAR(double(firstSeen["3"]), 60, 2);
    EXPECT_NEAR(double(firstSeen["2"]), 120, 2);
    EXPECT_NEAR(double(firstSeen["1"]), 180, 2);
    EXPECT_NEAR(double(firstSeen["START"]), 240, 2);
    EXPECT_FALSE(resumedBeforeStart);
    EXPECT_FALSE(game->pauseLayer);
    EXPECT_TRUE(game->isScheduled("clock"));
    EXPECT_NE(game->timeLabel->getString(), clock);
    stage.drag(Vec2(300, 300), Vec2(310, 300), 0.1);
    EXPECT_FLOAT_EQ(game->ship->getPositionX(), shipAt.x + 20);
}

TEST_F(RunGameTest, ThePanelsHomeButtonLeavesForTheTitleScreen) {
    startRun();
    stage.advance(0.2);
    stage.tapNode(stage.buttonOf("Pause-button.png"));
    stage.advance(1.0);
    ASSERT_TRUE(game->pausePicture);
    // "pause.png" is the flower game's small pause picture: the play button covers the right part
    // of the home button, so the tap goes on home's left part.
    eng::MenuItemImage* home = stage.buttonOf("home.png", game->pausePicture);
    ASSERT_NE(home, nullptr);
    const eng::Rect box = home->getParent()->getNodeToWorldTransform().applyRect(home->getBoundingBox());
    stage.tap(Vec2(box.minX() + 10, box.midY()));
    stage.step();
    EXPECT_NE(stage.screen<StartScene>(), nullptr);
}

}  // namespace
