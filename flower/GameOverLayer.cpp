/*
 * Builds the layer shown over a lost level and carries out the offer the player buys in it. init
 * draws what is the same for every loss; gameOverType then adds the picture, the one offer and the
 * target summary, so the score board has to be set between the two calls. An offer button opens a
 * confirmation that records the offer and whether the gold is enough, and its OK button charges
 * the price and passes the purchase to the play scene. That scene is found through getParent, so
 * the layer has to be its direct child.
 */
#include "flower/GameOverLayer.h"

#include <cstdio>

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/Egg.h"
#include "flower/FlowerLook.h"
#include "flower/FlowerNavigation.h"
#include "flower/LevelStartPopup.h"
#include "flower/LevelTables.h"
#include "flower/PlayScene.h"
#include "flower/ScoreBoardLayer.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;
using layout::store;

namespace {
eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
// The English wording itself is the lookup key, so editing a sentence passed in here also changes
// which entry is looked up.
std::string keyText(const char* key) { return UserDefaultHandler::getUserDefaultText(key, "5555e"); }

// The level's music again, as the play scene starts it.
void restartLevelMusic(int level) {
    // The ranges only choose a log line. A level above 75 logs nothing, but its music still plays
    // through the call below.
    if (level >= 1 && level <= 25) eng::log("forest music play %d", level);
    else if (level >= 26 && level <= 50) eng::log("forest Water play%d", level);
    else if (level >= 51 && level <= 75) eng::log("forest desert play%d", level);
    SoundController::playBackGroundMusic(LevelTables::musicForLevel(level));
}
}  // namespace

// The flag goes up in the constructor, before init runs, and closing this layer does not lower it.
GameOverLayer::GameOverLayer() { LevelStartPopup::isLevelPopupShow = true; }

GameOverLayer* GameOverLayer::create() { return eng::createWith<GameOverLayer>(); }

bool GameOverLayer::init() {
    // If the backdrop fails, nothing else is built and background stays null, so gameOverType
    // relies on a successful init.
    if (!TouchBackdrop::init(eng::Color4B(0, 0, 0, 180))) return false;
    Common::updateScreenName("Game Over Screen");
    initComponents();
    return true;
}

void GameOverLayer::initComponents() {
    const eng::Size win = winSize();
    Common::showInterstitialAd(1);
    Common::setEvent("Game event flower", "level " + std::to_string(Common::currentLevel), "game over");
    SoundController::playBackGroundMusic(7);
    confirmation = nullptr;

    // The bar fills the top 8% of the window and the gold picture sits on its middle line: in a
    // window 1000 high the bar runs from 920 to 1000 and the picture is at 960.
    eng::LayerColor* bar = eng::LayerColor::create(eng::Color4B(100, 100, 100, 200), win.width, 0.08f * win.height);
    bar->setPosition(0, 0.92f * win.height);
    addChild(bar);
    goldPicture = eng::Sprite::create("Gold Egg bg.png");
    goldPicture->setPosition(0.5f * win.width, 0.96f * win.height);
    addChild(goldPicture);
    // The number is read once, here. A purchase removes the whole layer, so popupOkCall has no
    // need to refresh it; checkRewardVideoStatus does, because the layer stays open there.
    goldLabel = eng::Label::createWithTTF(std::to_string(ScoreBoardLayer::getGoldEgg()), kComic, 25);
    goldLabel->setTextColor(eng::Color4B(0, 0, 0, 255));
    placeAt(goldLabel, goldPicture, 0.6f, 0.5f);
    goldPicture->addChild(goldLabel);

    background = eng::Scale9Sprite::create("generic popup bg.png");
    // The panel keeps the picture's own width and only its height is stretched, to 65% of the
    // window.
    background->setPreferredSize(eng::Size(background->getOriginalSize().width, 0.65f * win.height));
    background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    // Measured after the stretch, because gameOverType and the summaries place their parts as
    // shares of these two values.
    bgWidth = background->getContentSize().width;
    bgHeight = background->getContentSize().height;

    eng::Label* heading = eng::Label::createWithTTF(levelTitle(Common::currentLevel), kObelix, 25);
    heading->enableOutline(eng::Color4B(0, 0, 0, 180), 2);
    placeAt(heading, background, 0.5f, 0.92f);
    background->addChild(heading);

    menuButton = CustomMenuItemImage::create("popup yes.png", "popup yes.png", [this](eng::Ref*) { clickBack(); });
    replayButton = CustomMenuItemImage::create("popup no.png", "popup no.png", [this](eng::Ref*) { clickReplay(); });
    // x is a share of the panel's width, but y is a share of the button's own height: a button 100
    // high sits at y 35 however tall the panel is.
    for (auto [button, text, x] : {std::tuple{menuButton, "MENU", 0.3f}, std::tuple{replayButton, "REPLAY", 0.7f}}) {
        const eng::Size s = button->getContentSize();
        eng::Label* l = eng::Label::createWithTTF(text, kObelix, 0.42f * s.height);
        placeAt(l, button, 0.5f, 0.45f);
        button->addChild(l, 1);
        button->setPosition(x * bgWidth, 0.35f * s.height);
    }
    eng::Menu* menu = eng::Menu::create(menuButton, replayButton);
    menu->setPosition(0, 0);
    background->addChild(menu);
}

// Meant to be called once per layer, after init and setScoreBoard. Nothing from an earlier call is
// cleared, so a second one would stack another picture, offer and summary on the panel and
// lengthen the goal lists. With no score board set, the summaries count the progress as 0.
void GameOverLayer::gameOverType(int why, int type) {
    reason = why;
    targetType = type;
    // Only reason 3 has its own picture; running out of moves and running out of time share the
    // other one.
    eng::Sprite* picture = eng::Sprite::create(why == 3 ? "out of bounds.png" : "out of move.png");
    placeAt(picture, background, 0.5f, 0.7f);
    background->addChild(picture);

    // All three buttons are made, but only the one picked below goes into a menu, so only that one
    // can be seen and pressed.
    CustomMenuItemImage* jug = CustomMenuItemImage::create("use hammer.png", "use hammer.png", [this](eng::Ref*) { hammerCall(); });
    CustomMenuItemImage* time = CustomMenuItemImage::create("extra time move.png", "extra time move.png", [this](eng::Ref*) { timmerCall(); });
    CustomMenuItemImage* moves = CustomMenuItemImage::create("extra move btn.png", "extra move btn.png", [this](eng::Ref*) { moveCall(); });
    const char* text = nullptr;
    float y = 0.3f;
    // Any reason other than 1 or 2 ends in the watering jug branch, so offerButton is set whatever
    // comes in. The time offer gets no caption and sits a little lower.
    if (why == 1) {
        offerButton = moves;
        text = "EXTRA 5 MOVE";
    } else if (why == 2) {
        offerButton = time;
        y = 0.26f;
    } else {
        offerButton = jug;
        text = "USE WATERING JUG";
    }
    offerButton->setPosition(0.5f * bgWidth, y * bgHeight);
    if (text) {
        eng::Label* l = eng::Label::createWithTTF(text, kObelix, 22);
        const eng::Size s = offerButton->getContentSize();
        // The negative y hangs the caption under the button: for a button 100 high it lies 20
        // below the lower edge.
        l->setPosition(0.5f * s.width, -0.2f * s.height);
        offerButton->addChild(l, 2);
    }
    eng::Menu* menu = eng::Menu::createWithItem(offerButton);
    menu->setPosition(0, 0);
    background->addChild(menu);

    // An unknown target type only leaves out the summary; the offer above it still works.
    if (type == kCollectGoal) addCollectSummary();
    else if (type == kScoreGoal) addScoreSummary();
    else eng::log("levelType not set in score base");
}

void GameOverLayer::addScoreSummary() {
    char text[64];
    // The string from keyText is a temporary that lives until this statement ends, which is long
    // enough for snprintf to copy it. A longer text is cut to fit the 64 bytes.
    std::snprintf(text, sizeof text, "%s : %2d", keyText("Target").c_str(), LevelTables::scoreTarget(Common::currentLevel));
    eng::Label* target = eng::Label::createWithTTF(text, kObelix, 25);
    target->enableOutline(eng::Color4B(0, 0, 0, 180), 2);
    placeAt(target, background, 0.5f, 0.47f);
    background->addChild(target);
    std::snprintf(text, sizeof text, " %d", scoreBoard ? scoreBoard->getCurrentScore() : 0);
    eng::Label* reached = eng::Label::createWithTTF(text, kObelix, 37);
    reached->setTextColor(eng::Color4B(249, 207, 30, 255));
    reached->enableOutline(eng::Color4B(51, 0, 0, 255), 2);
    placeAt(reached, background, 0.5f, 0.58f);
    background->addChild(reached);
}

// kind walks the level table while j counts only the kinds that have a goal, and slotCollected is
// indexed by j. With counts 0, 5, 0, 8, kind 1 reads slot 0 and kind 3 reads slot 1. The order of
// the goals here therefore has to match the order in which the score board fills its slots.
void GameOverLayer::addCollectSummary() {
    int j = 0;
    for (int kind = 0; kind < kNoFlowerKind - 1; ++kind) {
        const int count = LevelTables::collectCount(Common::currentLevel, kind);
        if (count <= 0) continue;
        Egg* egg = kindFlower(kind);
        // Only the first four slots are read; a further goal, or a layer without a score board,
        // counts as nothing collected.
        const int collected = scoreBoard && j < 4 ? scoreBoard->slotCollected[j] : 0;
        // With 7 of 10 collected the badge is red and shows 3, the number still to go; with 10 of
        // 10 it is the green mark.
        const bool missing = collected < count;
        eng::Sprite* badge = eng::Sprite::create(missing ? "red button.png" : "lose green mark.png");
        placeAt(badge, egg, 0.15f, 0.15f);
        egg->addChild(badge, 2);
        eng::Label* label = eng::Label::createWithTTF(missing ? std::to_string(count - collected) : "", kObelix, 20);
        placeAt(label, badge, 0.5f, 0.4f);
        badge->addChild(label);
        // The slots lie at 0.305, 0.435, 0.565 and 0.695 of the width, so four goals are centred
        // on the panel while fewer fill it from the left.
        egg->setPosition((0.305f + 0.13f * float(j)) * bgWidth, 0.55f * bgHeight);
        background->addChild(egg);
        // The four lists grow together: one index names the same goal in each of them, so they
        // have to be pushed in step.
        targetEggs.push_back(egg);
        badges.push_back(badge);
        badgeLabels.push_back(label);
        shownKinds.push_back(kind);
        ++j;
    }
}

// ---------------------------------------------------------------- the offers

void GameOverLayer::addConformationPopup(int offer) {
    // offer_ and canPay, both set here, are all that popupOkCall knows about the choice.
    const eng::Size win = winSize();
    offer_ = offer;
    confirmation = eng::Layer::create();
    confirmation->addChild(TouchableLayer::createLayer(eng::Color4B(0, 0, 0, 150)));
    eng::Scale9Sprite* box = eng::Scale9Sprite::create("first_level_popup.png");
    box->setPreferredSize(eng::Size(0.64f * win.width, 0.2f * win.height));
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    box->setPosition(win.width / 2, win.height / 2);
    confirmation->addChild(box);
    const eng::Size bs = box->getContentSize();

    // Moves and time are both checked against kMovesPrice, while popupOkCall charges time at
    // kTimePrice, so the two constants have to stay equal.
    const int price = offer == kJugOffer ? kJugPrice : kMovesPrice;
    // Whether the player can pay is decided now; OK takes the price from the gold as it then stands.
    canPay = ScoreBoardLayer::getGoldEgg() >= price;
    const char* text = nullptr;
    // The sentences spell the prices out instead of using the constants, so a price change has to
    // be made in both places.
    if (canPay) {
        text = offer == kTimeOffer   ? "Are you sure you want to buy 15 EXTRA SECONDS for 800 GOLD"
               : offer == kMovesOffer ? "Are you sure you want to buy 5 EXTRA MOVES for 800 GOLD"
                                      : "Are you sure you want to buy a WATERING JUG for 600 GOLD";
    } else {
        text = offer == kTimeOffer   ? "You need 800 gold to get extra Time"
               : offer == kMovesOffer ? "You need 800 gold to get extra Moves"
                                      : "You need 600 gold to get a Smasher";
    }
    confirmMessage = eng::Label::createWithTTF(keyText(text), kComic, 28, eng::Size(0.8f * bs.width, 0.8f * bs.height),
                                               eng::HAlign::Center, eng::VAlign::Center);
    confirmMessage->setTextColor(eng::Color4B(0, 0, 0, 255));
    placeAt(confirmMessage, box, 0.5f, 0.6f);
    box->addChild(confirmMessage);

    CustomMenuItemImage* ok = CustomMenuItemImage::create("inner popup button.png", "inner popup button click.png",
                                                          [this](eng::Ref*) { popupOkCall(); });
    ok->setScale(0.9f);
    placeAt(ok, box, 0.5f, 0.04f);
    eng::Label* okCaption = eng::Label::createWithTTF(keyText("Ok"), kObelix, 20);
    okCaption->enableOutline(eng::Color4B(0, 0, 0, 180), 1);
    placeAt(okCaption, ok, 0.5f, 0.5f);
    ok->addChild(okCaption, 1);
    confirmClose = CustomMenuItemImage::create("Close button.png", "Close button.png", [this](eng::Ref*) { popupCloseCall(); });
    confirmClose->setScale(0.5f);
    placeAt(confirmClose, box, 0.97f, 0.93f);
    // When the gold is short there is nothing to decline, so the close button is hidden and OK
    // alone closes the message.
    confirmClose->setVisible(canPay);
    eng::Menu* menu = eng::Menu::create(ok, confirmClose);
    menu->setPosition(0, 0);
    box->addChild(menu);
    addChild(confirmation, 6);
}

// Clearing the pointer lets this run again without touching a node that has already been removed.
void GameOverLayer::popupCloseCall() {
    if (confirmation) confirmation->removeFromParent();
    confirmation = nullptr;
}

void GameOverLayer::popupOkCall() {
    if (!canPay) {
        popupCloseCall();
        return;
    }
    restartLevelMusic(Common::currentLevel);
    // The cast gives null when the layer has no parent or its parent is not a play scene. The
    // return comes before any gold is taken, so the player pays nothing in that case.
    auto* scene = dynamic_cast<FlowerPlayScene*>(getParent());
    if (!scene) {
        eng::log("GameOverLayer: no play scene under the popup; the offer is not applied");
        popupCloseCall();
        return;
    }
    // The game-over state is lifted first, so the calls below act on a running level.
    scene->resumeAfterGameOver();
    const int gold = ScoreBoardLayer::getGoldEgg();
    if (offer_ == kJugOffer) {
        ScoreBoardLayer::setGoldEgg(gold - kJugPrice);
        // The jug is added to the stored count before powerHammerCall starts its use.
        store()->setIntegerForKey("power_hammer", store()->getIntegerForKey("power_hammer", 0) + 1);
        scene->firstPowerArrowPos();
        scene->powerHammerCall();
    } else if (offer_ == kMovesOffer) {
        ScoreBoardLayer::setGoldEgg(gold - kMovesPrice);
        // The budget is put in place before the next flower is asked for. It is set to 5, not
        // raised by 5.
        scene->setBudgetLeft(5);
        scene->setNewDropEgg();
    } else {
        ScoreBoardLayer::setGoldEgg(gold - kTimePrice);
        // The seconds have to be set before restartClock, which starts the timer again and clears
        // the time-up state.
        scene->setBudgetLeft(15);
        scene->restartClock();
    }
    // Comes last because removal can destroy the layer, so no member may be used after it. The
    // confirmation is a child and goes with it.
    removeFromParent();
}

void GameOverLayer::clickBack() { flower::openLevelMap(); }

void GameOverLayer::clickReplay() { flower::replayLevel(); }

void GameOverLayer::rewardBtnClicked(eng::Node* sender) {
    if (sender) sender->setVisible(false);
    // Polls ten times a second under the name "rewardVideo", the same name checkRewardVideoStatus
    // uses to stop the polling.
    schedule([this](float dt) { checkRewardVideoStatus(dt); }, 0.1f, "rewardVideo");
    Common::showRewardVideo();
}

void GameOverLayer::checkRewardVideoStatus(float) {
    if (!store()->getBoolForKey("video_completed", false)) return;
    // The mark is cleared before the reward is added, so one finished video pays out once.
    store()->setBoolForKey("video_completed", false);
    store()->setIntegerForKey("total_count_coin", store()->getIntegerForKey("total_count_coin", 0) + 1);
    store()->flush();
    pulse(goldPicture, 4, 1.2f, 0.15f);
    goldLabel->setString(std::to_string(ScoreBoardLayer::getGoldEgg()));
    unschedule("rewardVideo");
}
