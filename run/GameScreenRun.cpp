/*
 * Builds the play screen and turns the model's tiles into sprites. init creates the RunModel
 * before the difficulty bar and the top bar, because both read its controller, then adds the
 * track, the character and the labels. It ends with setStartSpeed and showFirstRows, in that
 * order, since the tiles are placed in steps of rowHeight. After that, addTileSprites serves the
 * later rows too, and two lookups link the lists: tileAt finds a sprite by its list index, while
 * stateOf goes from a sprite to the model's tile by id.
 */
#include "run/GameScreenRun.h"

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/Layout.h"
#include "run/GameOverPopupRun.h"
#include "run/RunLayout.h"
#include "run/TileSprite.h"

using eng::Vec2;
using layout::placeAt;

// Set by init and read again by replayCall, which starts the next screen in this mode. It is
// shared by all instances, so the screen built last decides its value.
int GameScreenRun::currentMode = 0;

eng::Scene* GameScreenRun::createScene(int mode) { return screens::sceneWith(create(mode)); }

GameScreenRun* GameScreenRun::create(int mode) { return eng::createWith<GameScreenRun>(mode); }

// Defined here, where TileSprite is a complete type; the header only forward-declares the class
// that the tiles list points to.
GameScreenRun::~GameScreenRun() = default;

bool GameScreenRun::init(int mode) {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    setTouchEnabled(true, true);
    currentMode = mode;
    store = eng::UserDefault::getInstance();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size vis = eng::Director::getInstance()->getVisibleSize();

    SoundController::playBackGroundMusic(12);
    setTag(TAG_SCREEN);
    gameOverPopup.reset();

    // With nothing stored for this mode the difficulty is 1. The best score is looked up per mode
    // and difficulty, so the difficulty has to be read first.
    const int difficulty = store->getIntegerForKey(run::difficultyKey(mode), 1);
    const float best = run::storedBest(mode, difficulty);
    model_ = std::make_unique<RunModel>(mode, difficulty, best);
    Common::setEvent("Game Event RunGame", run::modeWord(mode), "Game Start");

    eng::Sprite* background = eng::Sprite::create("game_bg.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);

    addDifficultyLevels();

    track = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), 0.75f * win.width, 0.9f * vis.height);
    // A left margin of 0.125 and a width of 0.75 centre the track across the window. Its bottom
    // edge sits on the bottom of the visible area, which is higher than the window's when the
    // window is taller than what is shown.
    track->setPosition(0.125f * win.width, (win.height - vis.height) / 2);
    track->setRotationX(-22);
    addChild(track);
    trackMenu = eng::Menu::create();
    trackMenu->setPosition(0, 0);
    track->addChild(trackMenu);

    const bool dino = mode == ZEN || mode == RUSH;
    character = dino ? eng::SkeletonAnimation::createWithJsonFile("dino.json", "dino0.8.atlas", 1)
                     : eng::SkeletonAnimation::createWithJsonFile("ch_01.json", "ch_01.atlas", 0.85f);
    character->setPosition(track->getContentSize().width / 2, 0.112f * win.height);
    character->setAnimation(0, "stand", true);
    character->setMix("stand", "jump", 0.08f);
    character->setMix("jump", "stand", 0.08f);
    character->setTimeScale(1.8f);
    // orderTiles gives the tiles z values counting down from the length of the list, so 100 keeps
    // the character in front of them.
    track->addChild(character, 100);

    bonusLabel = eng::Label::createWithTTF("+time", "Marker Felt.ttf", 100);
    bonusLabel->setPosition(win.width / 2, win.height / 2);
    // The label stays on the screen for the whole game and is transparent until timeTextAnimation
    // fades it in.
    bonusLabel->setOpacity(0);
    addChild(bonusLabel, 10);

    buildTopBar();

    setStartSpeed();
    showFirstRows();
    return true;
}

void GameScreenRun::buildTopBar() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size vis = eng::Director::getInstance()->getVisibleSize();
    const int mode = model_->controller.mode;
    const bool timed = mode == ZEN || mode == RELAY;

    topBar = eng::LayerColor::create(eng::Color4B(255, 255, 255, 150), win.width, 0.1f * win.height);
    topBar->setPosition(0, 0.9f * win.height);
    addChild(topBar);

    scoreLabel = eng::Label::createWithTTF("", run::kObelix, 40);
    scoreLabel->setTextColor(eng::Color4B::BLACK);
    topBar->addChild(scoreLabel);

    timeLabel = eng::Label::createWithTTF("", run::kObelix, timed ? 25 : 40);
    timeLabel->setTextColor(eng::Color4B::BLACK);
    if (timed) {
        placeAt(timeLabel, topBar, 0.3f, 0.7f);
        eng::Sprite* empty = eng::Sprite::create("achievement_bar_empty.png");
        placeAt(empty, topBar, 0.5f, 0.3f);
        empty->setScaleX(0.9f);
        topBar->addChild(empty);
        timeBar = layout::leftFillingBar("achievement_bar_fill.png");
        timeBar->setAnchorPoint(Vec2(0, 0));
        // The fill is a child of the empty bar with its corner on that bar's corner, so it takes
        // over the 0.9 width scale and the two stay aligned.
        timeBar->setPosition(0, 0);
        timeBar->setPercentage(100);
        empty->addChild(timeBar);
    } else {
        placeAt(timeLabel, topBar, 0.3f, 0.5f);
    }
    topBar->addChild(timeLabel);

    backButton = CustomMenuItemImage::create("back_btn.png", "back_btn.png", [this](eng::Ref* s) { backCall(s); });
    const eng::Size bar = topBar->getContentSize();
    // Half the difference between window and visible width is added so that the button is not cut
    // off at the left. With a window of 800 and a visible width of 640 it stands at 80 + 48 = 128.
    backButton->setPosition((win.width - vis.width) / 2 + 0.06f * bar.width, bar.height / 2);
    eng::Menu* menu = eng::Menu::create(backButton);
    menu->setPosition(0, 0);
    topBar->addChild(menu);

    // The button gets a position but no parent, so the Ptr member is what keeps it alive.
    replayButton = CustomMenuItemImage::create("back.png", "back.png", [this](eng::Ref* s) { replayCall(s); });
    placeAt(replayButton, topBar, 0.8f, 0.5f);

    scoreLabel->setString(model_->startScoreText());
    // These positions and sizes replace the ones given at creation: the timed clock moves from
    // (0.3, 0.7) at size 25 to (0.5, 0.67) at size 40. In the untimed modes the clock label is
    // hidden rather than left out, because score_Timer writes to it without a null check.
    if (timed) {
        placeAt(scoreLabel, topBar, 0.8f, 0.5f);
        placeAt(timeLabel, topBar, 0.5f, 0.67f);
        timeLabel->setFontSize(40);
        timeLabel->setString(run::floatText(model_->controller.givenTime));
    } else {
        placeAt(scoreLabel, topBar, 0.5f, 0.5f);
        scoreLabel->setFontSize(50);
        timeLabel->setVisible(false);
    }
}

void GameScreenRun::addDifficultyLevels() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    difficultyLayer = eng::Node::create();
    addChild(difficultyLayer);
    difficultyBackground = eng::Sprite::create("difficulty_bg.png");
    difficultyBackground->setAnchorPoint(Vec2(0.5f, 0));
    difficultyBackground->setPosition(win.width / 2, 0);
    difficultyLayer->addChild(difficultyBackground);

    const int mode = model_->controller.mode;
    // The other modes get the picture alone. Their button list stays empty, so loops over
    // difficultyButtons do nothing there.
    if (mode != CLASSIC && mode != ZEN && mode != RELAY) return;
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    difficultyLayer->addChild(menu);
    const float xs[3] = {0.26f, 0.50f, 0.74f};
    for (int d = EASY; d <= HARD; ++d) {
        auto* button = CustomMenuItemImage::create("difficulty_btn.png", "difficulty_select_btn.png",
                                                   [this](eng::Ref* s) { difficultyMenuClicked(s); });
        // The highlight shows the chosen difficulty, not the finger, so it is switched by hand
        // here and in difficultyMenuClicked.
        button->setAutoSelectionEnabled(false);
        button->setPosition(xs[d - 1] * win.width, 0.045f * win.height);
        button->setScale(0.92f);
        // The tag carries the difficulty itself, and difficultyMenuClicked reads it back from the
        // pressed button.
        button->setTag(d);
        button->addLabel(run::difficultyCaption(mode, d), run::kObelix, 25, eng::Color4B::WHITE);
        placeAt(button->getCaption(), button, 0.5f, 0.46f);
        menu->addChild(button);
        difficultyButtons.push_back(button);
    }
    // A stored difficulty outside 1..3 selects no button.
    const int chosen = model_->controller.difficulty;
    if (chosen >= EASY && chosen <= HARD) difficultyButtons[size_t(chosen - 1)]->setSelected(true);
}

void GameScreenRun::removeDifficultyLayer() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The layer moves by a relative distance, which onRewardVideoCompleted reverses with the same
    // 0.2 of the window height. The two calls must therefore alternate, or the bar ends up at the
    // wrong height.
    difficultyLayer->runAction(eng::MoveBy::create(0.15f, Vec2(0, -0.2f * win.height)));
    for (CustomMenuItemImage* b : difficultyButtons)
        b->runAction(eng::MoveTo::create(0.15f, Vec2(0, -0.15f * win.height)));
}

float GameScreenRun::columnX(int column) const {
    // Columns count from 1 and lie a third of the track apart: columns 1, 2 and 3 give 0.176,
    // 0.509 and 0.842 of its width.
    return track->getContentSize().width * (float(column - 1) * 0.333f + 0.176f);
}

void GameScreenRun::showFirstRows() {
    model_->makeFirstRows();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The list holds a row as three neighbouring tiles, so one step of 3 is one row, and its first
    // tile supplies the row number. Row 0 stands at 0.375 of the window height and row 1 at 0.625.
    for (size_t i = 0; i < model_->tiles.size(); i += 3)
        addTileSprites(i, 0.375f * win.height + float(model_->tiles[i].row) * rowHeight);
    // The order is worked out again ten times a second, because rows join and leave the list
    // during play and new sprites start without a z value of their own.
    schedule([this](float dt) { orderTiles(dt); }, 0.1f, "orderTiles");
}

void GameScreenRun::addTileSprites(size_t first, float y) {
    for (size_t i = first; i < first + 3 && i < model_->tiles.size(); ++i) {
        const RunTile& state = model_->tiles[i];
        TileSprite* tile = TileSprite::createSprite(state.kind, state.tint);
        if (!tile) continue;
        tile->column = state.column;
        tile->tileId = state.id;
        if (state.startCaption && tile->caption) tile->caption->setString("Start");
        if (state.refill) tile->addTimeRefillImage();
        if (state.finishLine) {
            eng::Sprite* line = eng::Sprite::create("finish line.png");
            const float c = float(state.column - 1);
            // The position is relative to the tile, so the column's offset is taken out again:
            // columns 1, 2 and 3 give 0.509, 0.176 and -0.157 of the track width. Added to the
            // tile's own x, these place the line at the same spot whichever column holds the tile.
            line->setPosition(track->getContentSize().width * ((1 - c) * 0.333f + 0.176f), 2.4f * rowHeight);
            tile->addChild(line, -1);
        }
        tile->setPosition(columnX(state.column), y);
        tiles.push_back(tile);
        track->addChild(tile);
    }
}

void GameScreenRun::orderTiles(float) {
    const int n = int(tiles.size());
    for (int i = 0; i < n; ++i) tiles[size_t(i)]->setLocalZOrder(n - i);
}

TileSprite* GameScreenRun::tileAt(int index) const {
    // An index outside the list gives null, so callers can pass on an index from the model
    // unchecked and test the result.
    return index >= 0 && index < int(tiles.size()) ? tiles[size_t(index)].get() : nullptr;
}

const RunTile* GameScreenRun::stateOf(const TileSprite* tile) const {
    // The search goes by id, so it still holds when rows have left the list. The pointer reaches
    // into the model's vector and should not be kept across a change of that vector.
    const int i = tile ? model_->indexOf(tile->tileId) : -1;
    return i >= 0 ? &model_->tiles[size_t(i)] : nullptr;
}
