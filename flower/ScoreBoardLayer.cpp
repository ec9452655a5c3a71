/*
 * Builds the level's display from a score model and keeps it in step, while the counting itself is
 * left to that model. Order matters: init makes the sprites and labels, setCurrentLavel names the
 * level, attachModel may put in a play scene's model, and addScoreBoard then adds the parts that
 * fit the goal. Later a removal goes to the model first, and the refresh methods copy its tallies
 * into the layer's fields before they redraw. A tally written straight into those fields is lost
 * at the next refresh. Gold lies outside the model, in the user defaults.
 */
#include "flower/ScoreBoardLayer.h"

#include <cstdio>

#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/progress.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/BoardModel.h"
#include "flower/Egg.h"
#include "flower/FlowerLook.h"

using namespace flower;

namespace {
// Half of the width the screen cuts off: a design 800 wide with 720 visible gives 40. Adding it
// keeps the budget plate and the slots inside the visible part.
float visibleLeft() {
    const eng::Director* d = eng::Director::getInstance();
    return (d->getWinSize().width - d->getVisibleSize().width) / 2;
}
}  // namespace

ScoreBoardLayer* ScoreBoardLayer::create() { return eng::createWith<ScoreBoardLayer>(); }

bool ScoreBoardLayer::init() {
    if (!eng::Layer::init()) return false;
    initComponents();
    return true;
}

// The level is not known yet, so only what both goals share is put on the layer. The score and
// target labels get a parent in addScoreBoard, and only on score levels.
void ScoreBoardLayer::initComponents() {
    budgetLeft = 0;
    LevelTables::levelStar = 0;
    collectedTally = 0;
    collectedTotal = 0;
    scoreBackground = eng::Sprite::create("score bg.png");
    // The layer takes the header picture's size, and the positions below are computed from it, so
    // this must come before them.
    setContentSize(scoreBackground->getContentSize());

    budgetLabel = caption("", kObelix, 35, eng::Color4B(250, 250, 250, 255), eng::Color4B(0, 0, 0, 255), 2);
    scoreTarget = 0;
    targetLabel = caption("", kObelix, 18, eng::Color4B(225, 250, 215, 255), eng::Color4B(192, 49, 9, 225), 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %2d", UserDefaultHandler::getUserDefaultText("Target", "5555e").c_str(), scoreTarget);
    targetLabel->setString(buf);
    currentScore = 0;
    scoreLabel = caption("0", kObelix, 24, eng::Color4B(255, 224, 102, 255), eng::Color4B(122, 73, 25, 255), 2);

    const eng::Size size = getContentSize();
    scoreBackground->setPosition(0.5f * size.width, size.height - scoreBackground->getContentSize().height / 2);
    budgetBackground = eng::Sprite::create("move BG.png");
    const eng::Size bb = budgetBackground->getContentSize();
    budgetBackground->setPosition(visibleLeft() + 0.2f * bb.width, size.height - 0.22f * bb.height);

    starBar = eng::ProgressTimer::create(eng::Sprite::create("star_fill_bar.png"));
    starBar->setType(eng::ProgressTimer::Type::RADIAL);
    starBar->setReverseDirection(true);
    starBar->setPosition(bb.width / 2, bb.height / 2);
    // 40 is also what starBarPercent gives when nothing is reached, so the first run starts from
    // the right place.
    starBar->setPercentage(40);

    budgetBackground->addChild(starBar);
    budgetBackground->addChild(budgetLabel);
    addChild(scoreBackground);
    addChild(budgetBackground);
}

void ScoreBoardLayer::setCurrentLavel(int level) { currentLavel = level; }

// Writes the goal into the model as well as the layer, so an attached model must be meant for the
// same level. The score target is not set here; it comes from the model's setLevel.
void ScoreBoardLayer::setTargetType() {
    model_->level = currentLavel;
    targetType = model_->targetType = LevelTables::goal(currentLavel);
}

// Puts the level's full budget into the model too: called in the middle of a level, it would give
// back every move or second already spent.
void ScoreBoardLayer::setLevelType() {
    levelType = model_->levelType = LevelTables::budgetKind(currentLavel);
    budgetLeft = model_->budgetLeft = LevelTables::budgetAmount(currentLavel);
}

// Needs currentLavel and the model in place, and is meant to run once per layer: it adds captions
// and slots without removing earlier ones.
void ScoreBoardLayer::addScoreBoard() {
    // The layer's own model starts from the level's row; a play scene's model already has.
    if (model_ == &ownModel_) ownModel_.setLevel(currentLavel);
    // Goal and budget kind come first, because the caption and the branches below choose by them.
    setTargetType();
    setLevelType();
    const eng::Size bb = budgetBackground->getContentSize();
    budgetLabel->setString(std::to_string(budgetLeft));
    budgetLabel->setPosition(0.5f * bb.width, 0.4f * bb.height);

    const char* budgetKey = levelType == kMoveBudget ? "MOVE" : levelType == kTimeBudget ? "TIME" : nullptr;
    if (budgetKey) {
        eng::Label* l = caption(UserDefaultHandler::getUserDefaultText(budgetKey, "5555e"), kObelix, 22,
                                eng::Color4B(255, 255, 255, 255), eng::Color4B(0, 0, 0, 255), 2);
        l->setPosition(0.5f * bb.width, 0.6f * bb.height);
        budgetBackground->addChild(l);
    } else {
        eng::log("levelType not set in score base");
    }

    if (targetType == kCollectGoal) {
        eng::log("score board in egg target");
        scoreBackground->setTexture("header flower bg.png");
        // The collect header may differ in height from the score header, so the layer takes the
        // new size and both backgrounds are placed again.
        setContentSize(scoreBackground->getContentSize());
        const eng::Size size = getContentSize();
        scoreBackground->setPosition(size.width / 2, size.height / 2);
        budgetBackground->setPosition(visibleLeft() + 0.2f * bb.width, size.height - 0.22f * bb.height);
        addBoardEggBase();
    } else if (targetType == kScoreGoal) {
        eng::log("score board in score target");
        const eng::Size sb = scoreBackground->getContentSize();
        eng::Sprite* targetBg = eng::Sprite::create("score_target_bg.png");
        targetBg->setPosition(0.45f * sb.width, 0.53f * sb.height);
        scoreBackground->addChild(targetBg);
        eng::log("current lavel %d", currentLavel);
        // An attached model must have been through setLevel by now, or the target shown is its
        // default 0.
        scoreTarget = model_->scoreTarget;
        char buf[64];
        // snprintf cuts a translated caption that would not fit in the 64 bytes instead of writing
        // past them.
        std::snprintf(buf, sizeof buf, "%s : %d", UserDefaultHandler::getUserDefaultText("Target", "5555e").c_str(), scoreTarget);
        targetLabel->setString(buf);
        const eng::Size tb = targetBg->getContentSize();
        targetLabel->setPosition(0.5f * tb.width, 0.47f * tb.height);
        targetBg->addChild(targetLabel);
        scoreLabel->setPosition(0.7f * sb.width, 0.5f * sb.height);
        scoreBackground->addChild(scoreLabel);
        // A count of 0 adds no points. The call is there for its redraw, which shows whatever
        // score the model already holds.
        setCurrentScore(0, 0);
    } else {
        eng::log("Target Type not set");
    }
}

// Shows at most the first four slots, the size of slotCollected. Their centres lie at 0.315,
// 0.465, 0.615 and 0.765 of the visible width.
void ScoreBoardLayer::addBoardEggBase() {
    const eng::Director* d = eng::Director::getInstance();
    const float visW = d->getVisibleSize().width;
    float x = visibleLeft() + 0.315f * visW;
    const float layerH = getContentSize().height;
    for (int i = 0; i < int(model_->slots.size()) && i < 4; ++i) {
        eng::log("egg Base 0");
        const CollectSlot& slot = model_->slots[size_t(i)];
        targetKinds.push_back(slot.kind);
        slotCollected[i] = 0;
        Egg* egg = Egg::create();
        // The picture must show the flower the model will count: kind 8 is hardness 1 and kind 9
        // hardness 2, while plain kind 0 is number 1. ScoreModel::updteEggScore uses the same
        // offsets, so change both together.
        if (slot.isHard()) {
            egg->setEggType(kHardEgg);
            egg->setHardnessLevel(slot.kind - 7);
        } else {
            egg->setEggType(kPlainEgg);
            egg->setEggNumber(slot.kind + 1);
        }
        egg->setScale(0.8f);
        if (eng::SkeletonAnimation* picture = egg->getSkeleton())
            picture->setAnimation(0, "stand", false);
        const eng::Size es = egg->getContentSize();
        eng::Label* label = eng::Label::createWithTTF("0/" + std::to_string(slot.target), kObelix, 0.3f * es.height);
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        label->setPosition(0.5f * es.width, -0.3f * es.height);
        egg->addChild(label, 2);
        eng::log("egg Base 2");

        eng::Sprite* base = eng::Sprite::create("egg_target_bg.png");
        base->setPosition(x, 0.2f * layerH);
        eng::log("egg target pos %d", i);
        const eng::Size bs = base->getContentSize();
        egg->setPosition(0.5f * bs.width, 2.1f * bs.height);
        base->addChild(egg);
        eng::Sprite* top = eng::Sprite::create("top flower bg.png");
        top->setAnchorPoint(eng::Vec2(0.5f, 0));
        top->setPosition(0.5f * bs.width, 0.6f * bs.height);
        base->addChild(top, -1);
        eng::Sprite* tick = eng::Sprite::create("tick_mark.png");
        tick->setPosition(0.92f * bs.width, 1.0f * bs.height);
        tick->setVisible(false);
        base->addChild(tick);
        addChild(base);
        // Position i in these lists belongs to slot i of the model, and refreshSlots relies on
        // that. The pointers are borrowed: the nodes hang in the layer's tree.
        slotEggs.push_back(egg);
        slotLabels.push_back(label);
        slotTicks.push_back(tick);
        x += 0.15f * visW;
    }
    targetTotal = model_->targetTotal;
    if (levelType != kMoveBudget && levelType != kTimeBudget) eng::log("levelType not set in score base");
}

// Copies one way, from model to layer. scoreTarget is left out because addScoreBoard has already
// read it, and the bound of 4 protects slotCollected.
void ScoreBoardLayer::mirror() {
    currentScore = model_->currentScore;
    collectedTally = model_->collectedTally;
    collectedTotal = model_->collectedTotal;
    targetTotal = model_->targetTotal;
    budgetLeft = model_->budgetLeft;
    for (size_t i = 0; i < model_->slots.size() && i < 4; ++i) slotCollected[i] = model_->slots[i].collected;
}

// Runs at five percentage points a second from where the bar stands now: 40 to 70 takes 6 seconds.
// Stopping the old run first keeps two runs from pulling at the bar together. When the new share
// is lower, the time would be negative, so it becomes 0 and the bar jumps.
void ScoreBoardLayer::runStarBar() {
    starBar->stopAllActions();
    const float p = model_->starBarPercent();
    const float seconds = (p - starBar->getPercentage()) / 5;
    starBar->runAction(eng::ProgressTo::create(seconds > 0 ? seconds : 0, p));
}

void ScoreBoardLayer::refreshScore() {
    mirror();
    scoreLabel->setString(std::to_string(currentScore));
    runStarBar();
}

void ScoreBoardLayer::refreshSlots() {
    eng::log("Update Egg Score");
    mirror();
    // Both bounds are needed: the model may have more slots than are shown, and the lists are
    // empty until addScoreBoard has built them.
    for (size_t i = 0; i < slotLabels.size() && i < model_->slots.size(); ++i) {
        const CollectSlot& s = model_->slots[i];
        eng::log("star count value %d-- %d", s.collected, s.target);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d/%d", s.collected, s.target);
        slotLabels[i]->setString(buf);
        // Ticks are only ever switched on. The count goes on past the target, so a label can read
        // 12/10.
        if (s.reached()) slotTicks[i]->setVisible(true);
    }
    eng::log("Progress Percentage :: %f", double(model_->starBarPercent()));
    runStarBar();
    eng::log("star count %d star total %d level star %d", collectedTotal, targetTotal, model_->levelStar);
}

// Does nothing on collect levels, where the score label has no parent. Stars are not given here:
// raiseScoreStars on the model is a separate call.
void ScoreBoardLayer::setCurrentScore(int chain, int count) {
    if (!model_->isScoreLevel()) return;
    model_->setCurrentScore(chain, count);
    refreshScore();
}

// Reduces the egg to the three values the model compares. One flower can earn several stars at
// once, so each returned star is lit in turn before the slots are redrawn.
void ScoreBoardLayer::updteEggScore(Egg* egg) {
    if (!egg || !model_->isCollectLevel()) return;
    Flower f;
    f.type = egg->getEggType();
    f.number = egg->getEggNumber();
    f.hardness = egg->getHardnessLevel();
    for (int k : model_->updteEggScore(f)) turnStarOn(k);
    refreshSlots();
}

// Shows n without storing it, so the model's budgetLeft stays as it was. showBudget is the one
// that draws the stored value, for either kind of budget.
void ScoreBoardLayer::setScoreTimer(int n) {
    eng::log("set timer %d", n);
    if (model_->levelType == kMoveBudget) budgetLabel->setString(std::to_string(n));
}

void ScoreBoardLayer::showBudget() {
    mirror();
    budgetLabel->setString(std::to_string(budgetLeft));
}

void ScoreBoardLayer::turnStarOn(int k) {
    // Recorded before the range check, so a k outside 1..3 is still stored though no star lights
    // up. This count is separate from the model's own levelStar.
    LevelTables::levelStar = k;
    if (k < 1 || k > 3) return;
    eng::Sprite* star = starSlots[k - 1];
    // The star slots start as null and are not filled by this class; without a sprite only the
    // number is kept.
    if (!star) return;
    star->setTexture("power up star.png");
    enableStar(star);
}

// A second star shrinks from double size onto the slot in 0.3 seconds and stays there as a child,
// so another call would stack one more on top.
void ScoreBoardLayer::enableStar(eng::Sprite* star) {
    const eng::Size s = star->getContentSize();
    const eng::Vec2 centre(s.width / 2, s.height / 2);
    eng::Sprite* on = eng::Sprite::create("power up star.png");
    on->setPosition(centre);
    on->setScale(2);
    on->runAction(eng::ScaleTo::create(0.3f, 1));
    star->addChild(on);
    eng::Sprite* glow = eng::Sprite::create("star_glow.png");
    glow->setPosition(centre);
    glow->setOpacity(0);
    glow->setScale(0.27f);
    // The glow waits for the star to land. It is removed after 0.3 + 0.02 + 1.0 = 1.32 seconds,
    // just after its growth ends at 1.2.
    glow->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), eng::FadeIn::create(0.02f),
                                          eng::FadeOut::create(1.0f), eng::RemoveSelf::create()));
    glow->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), eng::ScaleTo::create(0.9f, 1)));
    star->addChild(glow);
}

// A player with nothing stored has 0 gold. The shop spends from this same entry.
int ScoreBoardLayer::getGoldEgg() { return eng::UserDefault::getInstance()->getIntegerForKey("total_count_coin", 0); }

// Stores the new total, not a change, and takes any number: the caller checks the price
// beforehand.
void ScoreBoardLayer::setGoldEgg(int gold) { eng::UserDefault::getInstance()->setIntegerForKey("total_count_coin", gold); }
