/*
 * Turns a finished run into its result popup. The record is borrowed and read both while the popup
 * is built and later by the button handlers, so it must outlive the popup. Building runs in a
 * fixed order: the widgets are placed, the run is compared with the stored best, a new best is
 * saved and celebrated, and the layout is then adjusted for an unfinished Classic run or a
 * continue button. The handlers leave for another scene or hand over to the platform services.
 */
#include "run/GameOverPopupRun.h"

#include <cstdio>
#include <string>

#include "app/AddAnimation.h"
#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "hub/Layout.h"
#include "run/GameControllerRun.h"
#include "run/GameScreenRun.h"
#include "run/RunLayout.h"
#include "run/RunNavigation.h"
#include "run/RunTexts.h"

using eng::Vec2;
using layout::placeAt;

bool GameOverPopupRun::isPopupOpen = false;

const char* const GameOverPopupRun::gameOverTexts[5] = {
    "Need more practice to reach the best",
    "You are just few steps away from best score",
    "Fingers are moving slow. Test your speed in rush mode",
    "Ohhh No! This time it is misfortune. Try again for the best.",
    "It is not bad. Ask your friend to beat your score.",
};

namespace {
// Classic keeps its best as a time and Rush as rows per second: both show three decimals and go to
// the leaderboard in thousandths.
bool inThousandths(int mode) { return mode == CLASSIC || mode == RUSH; }

}  // namespace

GameOverPopupRun* GameOverPopupRun::createPopUp(GameControllerRun* controller) {
    return eng::createWith<GameOverPopupRun>(controller);
}

// The flag belongs to the class and is not a count, so it is meaningful only while popups do not
// overlap. It is already true when init runs.
GameOverPopupRun::GameOverPopupRun() { isPopupOpen = true; }

GameOverPopupRun::~GameOverPopupRun() { isPopupOpen = false; }

// Reads the store afresh on each call, so the answer changes once a new best has been written.
bool GameOverPopupRun::isBestScore() const {
    const float best = run::storedBest(controller->mode, controller->difficulty);
    // A Classic best is a time, so lower wins and 0 stands for no best. With 12.5 stored,
    // finishing in 11.9 is a record; an equal time or an unfinished run is not. Jump counts are
    // small whole numbers, which makes the float equality exact.
    if (controller->mode == CLASSIC)
        return controller->score == controller->targetScore && (best == 0 || controller->time < best);
    // A score of 0 with nothing stored is no record.
    return controller->score > best;
}

bool GameOverPopupRun::init(GameControllerRun* record) {
    if (!eng::Layer::init() || !record) return false;
    controller = record;
    store = eng::UserDefault::getInstance();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const int mode = controller->mode;

    SoundController::playBackGroundMusic(1);
    Common::setEvent("Game Event RunGame", run::modeWord(mode), "Game Over");
    SoundController::playEffectSound(32);
    eng::log("Run over: %s score %s time %s%s", run::modeWord(mode), run::floatText(controller->score).c_str(),
             run::floatText(controller->time).c_str(), controller->continued ? " (continued)" : "");

    TouchableLayer* backdrop = TouchableLayer::createLayer(eng::Color4B(204, 217, 255, 200));
    if (!backdrop) return false;
    addChild(backdrop);
    picture = eng::Sprite::create("game_over_popup.png");
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture);

    eng::Sprite* icon = eng::Sprite::create(run::modeIcon(mode));
    placeAt(icon, picture, 0.5f, 0.96f);
    icon->setScale(1.4f);
    picture->addChild(icon);
    eng::Label* heading = layout::label(run::modeTitle(mode), run::kObelix, 40, eng::Color4B::BLACK);
    placeAt(heading, picture, 0.5f, 0.8f);
    picture->addChild(heading);

    // Classic shows the elapsed time, since its score is only progress towards the target.
    const std::string score = mode == CLASSIC ? run::fixed3(controller->time)
                              : mode == RUSH  ? run::fixed3(controller->score)
                                              : run::floatText(controller->score);
    scoreLabel = layout::label(score, run::kObelix, 70, eng::Color4B(60, 60, 60, 255));
    placeAt(scoreLabel, picture, 0.5f, 0.65f);
    picture->addChild(scoreLabel);
    eng::Sprite* bestPicture = eng::Sprite::create("best_score.png");
    placeAt(bestPicture, picture, 0.23f, 0.52f);
    picture->addChild(bestPicture);
    // Left empty here because the text depends on the record check further down.
    bestLabel = layout::label("", run::kObelix, 38, eng::Color4B(161, 1, 0, 255));
    placeAt(bestLabel, picture, 0.54f, 0.51f);
    picture->addChild(bestLabel);

    homeButton = CustomMenuItemImage::create("home_button.png", "home_button.png", [this](eng::Ref* s) { homeBtnClicked(s); });
    placeAt(homeButton, picture, 0.3f, 0.11f);
    replayButton =
        CustomMenuItemImage::create("replay_button.png", "replay_button.png", [this](eng::Ref* s) { replayBtnClicked(s); });
    placeAt(replayButton, picture, 0.7f, 0.11f);
    leaderboardButton = CustomMenuItemImage::create("google leader board.png", "google leader board.png",
                                                    [this](eng::Ref* s) { leaderboardClicked(s); });
    placeAt(leaderboardButton, picture, 0.8f, 0.71f);
    leaderboardButton->setScale(0.75f);
    // The two moves cancel out, so the button returns to its place on each 1.3 s round and does
    // not drift.
    leaderboardButton->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::EaseBounceOut(eng::MoveBy::create(1, Vec2(0, -0.01f * win.height))),
        eng::MoveBy::create(0.2f, Vec2(0, 0.01f * win.height)), eng::DelayTime::create(0.1f))));
    eng::Menu* menu = eng::Menu::create(homeButton, replayButton, leaderboardButton);
    // The buttons were placed relative to the picture, so the menu sits at its origin to add no
    // offset.
    menu->setPosition(0, 0);
    picture->addChild(menu);

    const eng::Size p = picture->getContentSize();
    // lrand48 yields no negative numbers, so the remainder is a valid index 0..4; the divisor must
    // match the size of gameOverTexts.
    hintLabel = layout::label(gameOverTexts[eng::sys::lrand48() % 5], run::kObelix, 25, eng::Color4B(20, 20, 20, 255),
                              eng::Size(0.74f * p.width, 0.24f * p.height), eng::HAlign::Center, eng::VAlign::Center);
    placeAt(hintLabel, picture, 0.5f, 0.34f);
    picture->addChild(hintLabel);

    // continueButton stays null when no continue is offered, and the layout step near the end
    // relies on that.
    if (controller->mayContinue()) {
        continueButton = CustomMenuItemImage::create("reward_button.png", "reward_button.png",
                                                     [this](eng::Ref* s) { rewardVideoClicked(s); });
        placeAt(continueButton, picture, 0.5f, 0.24f);
        menu->addChild(continueButton);
    }

    const std::string key = run::bestScoreKey(mode, controller->difficulty);
    float best = run::storedBest(mode, controller->difficulty);
    // Must run before the store is written: afterwards the run would be compared with itself and
    // never count as a best.
    if (isBestScore()) {
        SoundController::playEffectSound(3);
        best = mode == CLASSIC ? controller->time : controller->score;
        store->setFloatForKey(key, best);
        if (AddAnimation* effects = AddAnimation::create()) effects->particalRain(this);
        // Without a login the new best is kept in the local store only.
        if (store->getBoolForKey("isGoogleLogin", false)) {
            const char* board = controller->getLeaderBoardKey();
            // The board takes whole numbers: a Classic time of 12.5 s is sent as 12500, an Arcade
            // score of 37 as 37. A null board becomes an empty id.
            Common::submitLeaderboardScore(board ? board : "", inThousandths(mode) ? int(best * 1000) : int(best));
        }
        hintLabel->setString("New Best Record!");
        hintLabel->setTextColor(eng::Color4B(0, 77, 0, 255));
        auto swing = [] {
            return eng::Sequence::create(eng::RotateTo::create(0.1f, 5), eng::RotateTo::create(0.2f, -5),
                                         eng::RotateTo::create(0.1f, 0));
        };
        // One round lasts 2.4 s: a pause of 1, growing 0.3, two swings of 0.4 each and shrinking
        // 0.3.
        hintLabel->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(1), eng::ScaleTo::create(0.3f, 1.4f), eng::Repeat::create(swing(), 2),
            eng::ScaleTo::create(0.3f, 1))));
    }
    // Set after the check so that a new record shows here at once.
    bestLabel->setString(run::bestText(mode, best));

    const bool classicShort = mode == CLASSIC && controller->score < controller->targetScore;
    // An unfinished Classic run has no valid time to show, so the score and hint give way to the
    // game-over picture and the best row moves down into the hint's place.
    if (classicShort) {
        scoreLabel->setVisible(false);
        hintLabel->setVisible(false);
        placeAt(bestLabel, picture, 0.54f, 0.29f);
        placeAt(bestPicture, picture, 0.23f, 0.3f);
        eng::Sprite* over = eng::Sprite::create("game over.png");
        placeAt(over, picture, 0.5f, 0.54f);
        picture->addChild(over);
    }
    // Comes after the Classic adjustment because it overrides those positions. The button sits at
    // 0.24, so whatever is just above it is raised: the hint from 0.34 to 0.37, or the best label
    // from 0.29 to 0.34. In Classic a continue is offered only short of the target, so the branch
    // above has run already.
    if (continueButton) {
        if (mode != CLASSIC) {
            placeAt(hintLabel, picture, 0.5f, 0.37f);
        } else {
            placeAt(bestLabel, picture, 0.54f, 0.34f);
            placeAt(bestPicture, picture, 0.23f, 0.35f);
        }
    }
    // The ad request waits 0.3 s instead of being made while the popup is still being built.
    scheduleOnce([this](float) { showAdOnGameOver(); }, 0.3f, "showAdOnGameOver");
    return true;
}

void GameOverPopupRun::homeBtnClicked(eng::Ref*) { run::openModeScreen(); }

void GameOverPopupRun::replayBtnClicked(eng::Ref*) {
    // Passes on only the mode; the difficulty of the finished run is not handed over.
    eng::Director::getInstance()->replaceScene(GameScreenRun::createScene(controller->mode));
}

void GameOverPopupRun::rewardVideoClicked(eng::Ref*) {
    // Set before the request so that it already holds if an answer arrives during the call.
    // Nothing in this class clears it again.
    continuePending_ = true;
    Common::showRewardVideo();
}

void GameOverPopupRun::leaderboardClicked(eng::Ref*) {
    // A player who is not logged in gets the sign-in instead of the board.
    if (store->getBoolForKey("isGoogleLogin", false)) {
        const char* board = controller->getLeaderBoardKey();
        Common::showLeaderboard(board ? board : "");
    } else {
        Common::signInToGoogle();
    }
}

void GameOverPopupRun::showAdOnGameOver() { Common::showInterstitialAd(2); }
