/*
 * Saves the result of a won level and then plays it back as a count-up with stars. initComponents
 * must follow create: it makes the widgets, writes score and progress to the store and ends in
 * createComponent, which lays everything out and starts two timers. updateMoveCounter raises
 * totalScore in steps while animateScoreLabel chases it; once the label catches up, its timer
 * stops and the stars follow, each lit by animateStars and finished by animateSparkStars. The
 * animation writes nothing to the store, so a popup left early loses no progress.
 */
#include "flower/GameWinLayer.h"

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/Invite.h"
#include "app/SoundController.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "flower/FlowerLook.h"
#include "flower/FlowerNavigation.h"
#include "flower/FriendPhoto.h"
#include "flower/FriendStrip.h"
#include "flower/GameScene.h"
#include "flower/LevelStartPopup.h"
#include "flower/LevelTables.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;
using layout::store;

namespace {
eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }

std::string levelScoreKey(int level) { return std::to_string(level) + "levelScore"; }
}  // namespace

bool GameWinLayer::isWinPopUpOpen = false;

// isWinPopUpOpen lasts as long as the object, while in this class isLevelPopupShow stays set until
// closeCall clears it.
GameWinLayer::GameWinLayer() {
    isWinPopUpOpen = true;
    LevelStartPopup::isLevelPopupShow = true;
}

GameWinLayer::~GameWinLayer() { isWinPopUpOpen = false; }

GameWinLayer* GameWinLayer::create() { return eng::createWith<GameWinLayer>(); }

bool GameWinLayer::init() {
    if (!TouchBackdrop::init(eng::Color4B(0, 0, 0, 180))) return false;
    Common::updateScreenName("win Screen");
    SoundController::playBackGroundMusic(6);
    return true;
}

std::string GameWinLayer::todayKey() {
    const std::tm now = eng::sys::localtime(eng::sys::time());
    return std::to_string(now.tm_year) + ":" + std::to_string(now.tm_yday);
}

// Call once per win: each call raises the daily level count and, through createComponent, the
// lives by one.
void GameWinLayer::initComponents(int score, int left) {
    Common::setEvent("Game event flower", "level " + std::to_string(Common::currentLevel), "game win");
    eng::log("game win init 1");
    ++Common::dailyLevelCount;
    Common::isNewLevelUnlocked = false;
    movesLeft = left;
    level = Common::currentLevel;
    moveBonus = 0;

    const eng::Size win = winSize();
    background = eng::Scale9Sprite::create("generic popup bg.png");
    background->setPreferredSize(eng::Size(background->getOriginalSize().width, 0.6f * win.height));
    background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background->setPosition(win.width / 2, win.height / 2);

    const int previous = store()->getIntegerForKey(levelScoreKey(level), 0);
    const int m = left;
    // The closed form of the bonus that updateMoveCounter adds step by step, needed here because
    // the best score is stored before the count-up runs. Three moves left give 0.5 * 3 * 3000 =
    // 4500, the same as 1000 + 1500 + 2000. A change to one must be made in both.
    const int best = score + int(m * 0.5 * (m * 500 + 1500));
    eng::log("Previous Score :: %d , Current Score %d", previous, score);
    if (best > previous) {
        store()->setIntegerForKey(levelScoreKey(level), best);
        eng::log("New Score :: %d", best);
    }

    eng::log("level star %d", LevelTables::levelStar);
    star1 = eng::Sprite::create("star off.png");
    star2 = eng::Sprite::create("star off.png");
    star3 = eng::Sprite::create("star off.png");
    LevelTables::levelStar = 0;

    closeButton = CustomMenuItemImage::create("Close button.png", "Close button.png", [this](eng::Ref*) { closeCall(); });
    replayButton = CustomMenuItemImage::create("Replay Button.png", "Replay Button.png", [this](eng::Ref*) { clickReplay(); });
    nextButton = CustomMenuItemImage::create("Next Button.png", "Next Button.png", [this](eng::Ref*) { clickNext(); });
    inviteButton = CustomMenuItemImage::create("Invite_Popup.png", "Invite_Popup.png", [this](eng::Ref*) { inviteBtnClicked(); });
    moveBonusLabel = eng::Label::createWithTTF("Move Bonus : 0", kComic, 28);
    totalScore = score;
    // The label starts 2000 below the score to leave something to count: 9000 starts at 7000 and,
    // at 50 a tick, needs 40 ticks when there is no bonus.
    scoreLabel = eng::Label::createWithTTF(std::to_string(score - 2000), kObelix, 42);

    // Needs level and totalScore, so it comes after both are set.
    recordUnlock();
    // Capped at 50: level 48 stores 49, while 49 and above store 50.
    store()->setIntegerForKey("user current level", level > 48 ? 50 : level + 1);
    eng::log("game win init 2");
    createComponent();
}

// Moves the unlock mark after a win at or beyond it; replays of earlier levels, and wins once the
// mark has reached kPlayableLevels, change nothing. Every 15th level has a gate behind it. Winning
// level 7 with the mark at 7 moves it to 8, but winning 15 with the mark at 15 leaves it there and
// sets maps_cleared to 1.
void GameWinLayer::recordUnlock() {
    const int last = store()->getIntegerForKey("last_unlock_Level_flower", 1);
    if (level < last || last >= kPlayableLevels) return;
    bool raised = true;
    if (level % 15 != 0) {
        Common::isNewLevelUnlocked = true;
        store()->setIntegerForKey("last_unlock_Level_flower", level + 1);
    } else {
        Common::isNewLevelUnlocked = true;
        if (level == last) {
            // The gate after the level waits to be opened with stars; a replay of the level while it
            // waits unlocks nothing new.
            raised = store()->getIntegerForKey("maps_cleared", 0) < level / 15;
            // Written after the comparison, which needs the old value: the first win of level 15
            // finds 0 < 1 and counts, a second finds 1 < 1 and does not.
            store()->setIntegerForKey("maps_cleared", level / 15);
        } else {
            store()->setIntegerForKey("last_unlock_Level_flower", level + 1);
        }
    }
    // Levels unlocked today: a win that unlocks nothing does not count.
    if (raised) {
        const std::string today = todayKey();
        // The first counted win of a new day restarts the count at 1 instead of adding to that of
        // an earlier day.
        if (today != store()->getStringForKey("saved_date", "")) {
            store()->setStringForKey("saved_date", today);
            store()->setIntegerForKey("levels_in_a_day", 1);
        } else {
            store()->setIntegerForKey("levels_in_a_day", store()->getIntegerForKey("levels_in_a_day", 0) + 1);
        }
    }
    postScoreToFacebook(totalScore);
}

void GameWinLayer::createComponent() {
    const eng::Size win = winSize();
    setContentSize(win);
    const eng::Size bg = background->getContentSize();
    // Starts wholly above the screen; the slide at the end of this method brings it down to the
    // centre with all its children.
    background->setPosition(0.5f * win.width, win.height + bg.height);
    addChild(background);

    eng::Label* heading = eng::Label::createWithTTF(levelTitle(level), kObelix, 25);
    heading->enableOutline(eng::Color4B(80, 22, 0, 255), 2);
    placeAt(heading, background, 0.5f, 0.92f);
    background->addChild(heading);

    // The unscaled width: drawn at 0.8 and spaced 0.85 widths apart, the stars leave a gap of
    // about 0.05 widths.
    const float w = star1->getContentSize().width;
    for (eng::Sprite* s : {star1, star2, star3}) s->setScale(0.8f);
    star1->setPosition(0.5f * bg.width - 0.85f * w, 0.67f * bg.height);
    star1->setRotation(-4);
    star2->setPosition(star1->getPositionX() + 0.85f * w, 0.69f * bg.height);
    star3->setPosition(star2->getPositionX() + 0.85f * w, 0.67f * bg.height);
    star3->setRotation(4);
    for (eng::Sprite* s : {star1, star2, star3}) background->addChild(s);

    placeAt(scoreLabel, background, 0.5f, 0.49f);
    scoreLabel->setTextColor(eng::Color4B(249, 207, 30, 255));
    scoreLabel->enableOutline(eng::Color4B(51, 0, 0, 255), 2);
    background->addChild(scoreLabel);
    placeAt(moveBonusLabel, background, 0.5f, 0.41f);
    moveBonusLabel->setTextColor(eng::Color4B(249, 230, 60, 255));
    moveBonusLabel->enableOutline(eng::Color4B(51, 0, 0, 255), 1);
    background->addChild(moveBonusLabel);

    eng::Label* completed = eng::Label::createWithTTF("Level Completed!", kObelix, 25);
    placeAt(completed, background, 0.5f, 0.32f);
    completed->setOpacity(0);
    completed->setScale(0.6f);
    completed->runAction(eng::Sequence::create(eng::DelayTime::create(3), eng::FadeIn::create(0.02f),
                                               eng::EaseBackOut(eng::ScaleTo::create(0.3f, 1))));
    background->addChild(completed);

    addMovesBonus();

    placeAt(replayButton, background, 0.3f, 0.027f);
    placeAt(nextButton, background, 0.7f, 0.027f);
    replayButton->setScale(0.6f);
    nextButton->setScale(0.6f);
    placeAt(inviteButton, background, 0.5f, 0.19f);
    inviteButton->setScale(1.15f);
    placeAt(closeButton, background, 0.92f, 0.92f);
    eng::Menu* menu = eng::Menu::create(replayButton, nextButton, inviteButton);
    // At the background's origin, so that button positions worked out against the background hold
    // inside the menu.
    menu->setPosition(0, 0);
    background->addChild(menu);

    background->runAction(eng::EaseBackOut(eng::MoveTo::create(0.5f, eng::Vec2(win.width / 2, win.height / 2))));
    store()->setIntegerForKey("lives", store()->getIntegerForKey("lives") + 1);
    eng::log("game win create 2");
}

// ---------------------------------------------------------------- the count-up

void GameWinLayer::addMovesBonus() {
    eng::log("Add MOves Bonus");
    movesToCount = movesLeft;
    // Clamped because a negative count would turn into a huge unsigned repeat number. A tick too
    // many does no harm, as updateMoveCounter returns once movesToCount is 0.
    schedule([this](float dt) { updateMoveCounter(dt); }, 0.15f, unsigned(std::max(0, movesLeft)), 0.15f, "moveBonus");
    schedule([this](float dt) { animateScoreLabel(dt); }, 0.02f, "countUp");
}

void GameWinLayer::updateMoveCounter(float) {
    if (movesToCount <= 0) return;
    // Grows with the moves already paid out: with three left, the second tick finds 3 - 2 = 1 and
    // adds 1500.
    const int step = (movesLeft - movesToCount) * 500 + 1000;
    moveBonus += step;
    totalScore += step;
    moveBonusLabel->setString("Move Bonus : " + std::to_string(moveBonus));
    moveBonusLabel->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.15f), eng::ScaleTo::create(0.1f, 1.0f)));
    --movesToCount;
    eng::log("MOve Counter :: %d", movesToCount);
}

void GameWinLayer::animateScoreLabel(float) {
    // The label's own text holds the count, so it must stay a plain number.
    const int shown = std::atoi(scoreLabel->getString().c_str());
    if (shown < totalScore) {
        // A gap above 2000 is cut to 2000 at once; a smaller one closes by 50 without
        // overshooting. 7400 against 10500 jumps to 8500, then goes to 8550. A bonus step comes
        // every 0.15 seconds and adds at least 1000, more than the label gains by fifties in that
        // time, so the label catches up only after the last step.
        const int next = totalScore - shown > 2000 ? totalScore - 2000 : std::min(totalScore, shown + 50);
        scoreLabel->setString(std::to_string(next));
        return;
    }
    unschedule("countUp");
    showAnimatedStars();
}

void GameWinLayer::showAnimatedStars() {
    const int target = LevelTables::goal(level) == kCollectGoal ? 100000 : LevelTables::scoreTarget(level);
    eng::log("Total Score :: %d", totalScore);
    eng::log("Target Score :: %d", target);
    const struct {
        eng::Sprite* star;
        int needed;
        float after;
    } stars[] = {{star1, target, 0.5f}, {star2, int(1.25 * target), 0.9f}, {star3, int(1.5 * target), 1.3f}};
    for (const auto& s : stars) {
        if (totalScore < s.needed) continue;
        // The callback runs after the loop and its array are gone, so it captures a copy of the
        // pointer.
        eng::Sprite* star = s.star;
        runAction(eng::Sequence::create(eng::DelayTime::create(s.after), eng::CallFunc::create([this, star] { animateStars(star); })));
    }
}

// The lit picture is a child of the unlit star and so takes on its tilt and scale. It shrinks from
// five times its size in 0.2 seconds; sparks and glow both wait for that moment.
void GameWinLayer::animateStars(eng::Sprite* star) {
    const eng::Size s = star->getContentSize();
    eng::Sprite* on = eng::Sprite::create("star on.png");
    on->setPosition(s.width / 2, s.height / 2);
    on->setScale(5);
    on->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1), eng::CallFunc::create([this, star] { animateSparkStars(star); })));
    star->addChild(on, 1);
    eng::Sprite* glow = eng::Sprite::create("star_glow.png");
    glow->setPosition(s.width / 2, s.height / 2);
    glow->setOpacity(0);
    glow->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::FadeIn::create(0.03f),
                                          eng::Spawn::create(eng::FadeOut::create(1.5f), eng::ScaleTo::create(1.3f, 1.8f)),
                                          eng::RemoveSelf::create()));
    star->addChild(glow, 2);
}

void GameWinLayer::animateSparkStars(eng::Sprite* star) {
    eng::ParticleConfig burst;
    // 200 particles a second for 0.1 seconds come to just these 20, so the star throws one short
    // burst.
    burst.totalParticles = 20;
    burst.duration = 0.1f;
    burst.emissionRate = 200;
    burst.speed = 80;
    burst.speedVar = 30;
    burst.angleVar = 360;
    burst.life = 0.8f;
    burst.lifeVar = 0.2f;
    burst.startSize = 18;
    eng::ParticleSystem* sparks = eng::ParticleSystem::createWithConfig(burst);
    sparks->setTexture("star_glow.png");
    const eng::Size s = star->getContentSize();
    sparks->setPosition(s.width / 2, s.height / 2);
    star->addChild(sparks, 3);
}

// ---------------------------------------------------------------- buttons

void GameWinLayer::clickNext() {
    LevelTables::levelStar = 0;
    // The level moves on before the map opens, so whatever reads currentLevel from there on sees
    // the next level.
    ++Common::currentLevel;
    flower::openLevelMap();
    Common::showInterstitialAd(2);
}

void GameWinLayer::clickReplay() { eng::Director::getInstance()->replaceScene(GameScene::createScene()); }

void GameWinLayer::inviteBtnClicked() {
    SoundController::playEffectSound(0);
    invite::inviteFriends();
}

void GameWinLayer::closeCall() {
    LevelStartPopup::isLevelPopupShow = false;
    startBackAnim();
}

void GameWinLayer::startBackAnim() {
    const eng::Size win = winSize();
    background->runAction(eng::Sequence::create(eng::EaseBackIn(eng::MoveTo::create(0.6f, eng::Vec2(0.5f * win.width, 1.5f * win.height))),
                                                eng::CallFunc::create([this] { backAnim(); })));
}

void GameWinLayer::backAnim() { removeFromParent(); }

// ---------------------------------------------------------------- the friends strip

void GameWinLayer::attachFriendsPhoto() {
    const eng::Size bg = background->getContentSize();
    if (!eng::SocialPlugin::getInstance()->isLoggedIn()) {
        eng::LayerColor* box = eng::LayerColor::create(eng::Color4B(0, 0, 0, 200), 395, 153);
        // Half the box's size is subtracted to centre it at 0.5 of the background's width and
        // 0.315 of its height.
        box->setPosition(0.5f * bg.width - 395.0f / 2, 0.315f * bg.height - 153.0f / 2);
        background->addChild(box);
        connectArrow = eng::Sprite::create("fb Arrow.png");
        placeAt(connectArrow, background, 0.28f, 0.42f);
        background->addChild(connectArrow);
        connectLabel = eng::Label::createWithTTF(UserDefaultHandler::getUserDefaultText("Connect to facebook", "5555e"), kComic, 26,
                                                 eng::Size(0.9f * bg.width, bg.height), eng::HAlign::Center, eng::VAlign::Center);
        connectLabel->enableOutline(eng::Color4B(80, 22, 0, 255), 1);
        placeAt(connectLabel, background, 0.5f, 0.31f);
        background->addChild(connectLabel);
        return;
    }
    attachFacebookFriendsList();
}

void GameWinLayer::attachFacebookFriendsList() {
    const std::vector<friends::LevelFriend> entries = friends::storedLevelFriends(level);
    friends::StripStyle style;
    style.scoreBoxWidth = 0.5f;
    style.outlined = true;
    friends::addFriendStrip(background, entries, style);
    // Both are null when attachFriendsPhoto found the player logged in and came straight here.
    if (connectArrow) connectArrow->setVisible(false);
    if (connectLabel) connectLabel->setString("Connected");
}
