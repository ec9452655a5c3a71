/*
 * Builds one row of the best-scores list in a single pass: init keeps the mode and difficulty,
 * looks up the leaderboard id, then places pictures and labels at fractions of the row's size.
 * That size is taken from the background picture, so it has to be set before anything is placed.
 * The stored best goes through run::bestRowText, which supplies both texts and the flags that
 * shift or shrink the score. A later tap on the button uses the id kept here.
 */
#include "run/SingleScoreItem.h"

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "hub/Layout.h"
#include "run/GameControllerRun.h"
#include "run/RunLayout.h"
#include "run/RunTexts.h"

using layout::placeAt;

SingleScoreItem* SingleScoreItem::createScore(int mode, int difficulty) {
    return eng::createWith<SingleScoreItem>(mode, difficulty);
}

bool SingleScoreItem::init(int rowMode, int rowDifficulty) {
    if (!eng::Layer::init()) return false;
    mode = rowMode;
    difficulty = rowDifficulty;
    // The lookup may give null, and a std::string must not be built from null, so a missing id
    // becomes an empty one.
    const char* board = run::leaderboardId(mode, difficulty);
    leaderboardId = board ? board : "";

    eng::Sprite* background = eng::Sprite::create("score_bg.png");
    setContentSize(background->getContentSize());
    placeAt(background, this, 0.5f, 0.5f);
    addChild(background);
    eng::Sprite* icon = eng::Sprite::create(run::modeIcon(mode));
    placeAt(icon, this, 0.15f, 0.5f);
    addChild(icon);

    const float best = run::storedBest(mode, difficulty);
    const run::BestRowText text = run::bestRowText(mode, difficulty, best);
    scoreLabel = layout::label(text.score, run::kObelix, 30, eng::Color4B(166, 1, 0, 255));
    // Anchored at its left edge, so the text starts at 0.3 of the width however long it is.
    scoreLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    placeAt(scoreLabel, this, 0.3f, text.scoreCentred ? 0.5f : 0.62f);
    if (text.scoreSmaller) scoreLabel->setScale(0.9f);
    addChild(scoreLabel);
    detailLabel = layout::label(text.detail, run::kObelix, 25, eng::Color4B::BLACK);
    detailLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    placeAt(detailLabel, this, 0.3f, 0.3f);
    addChild(detailLabel);

    const eng::Size s = getContentSize();
    eng::Label* rank = layout::label("See World Rank", run::kComic, 15, eng::Color4B(140, 20, 10, 255),
                                     eng::Size(0.15f * s.width, 0.5f * s.height), eng::HAlign::Center,
                                     eng::VAlign::Center);
    rank->setLineHeight(18);
    placeAt(rank, this, 0.92f, 0.76f);
    addChild(rank);
    auto* button = CustomMenuItemImage::create("best_score.png", "best_score.png",
                                               [this](eng::Ref* sender) { leaderboardBtnClicked(sender); });
    placeAt(button, this, 0.92f, 0.35f);
    eng::Menu* menu = eng::Menu::create(button);
    menu->setPosition(0, 0);
    addChild(menu);
    return true;
}

void SingleScoreItem::leaderboardBtnClicked(eng::Ref*) {
    // The flag is read at the tap, and a missing one counts as signed out. A tap that starts the
    // sign-in does not go on to the leaderboard.
    if (layout::store()->getBoolForKey("isGoogleLogin", false)) Common::showLeaderboard(leaderboardId);
    else Common::signInToGoogle();
}
