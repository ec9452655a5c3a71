/*
 * Builds the play scene for CommonNuts::currentLevel and runs its two sound switches. init() first
 * separates gates from grid levels: a gate gets the catch game and no board_, and the tap and
 * arrow code does nothing when board_ is null. A grid level gets its board first, then the cells,
 * switches, backdrop and figures, and the arrows last. Both switches go through one helper that
 * keeps flag, stored value, picture and sound in step.
 */
#include "grid/GameScene_Nuts.h"

#include <string>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/store.h"
#include "grid/GridPieces.h"
#include "grid/GridScreen.h"
#include "hub/WumbletHitLayer.h"

bool GameScene_Nuts::isGameScene = false;

namespace {
constexpr int kGateBalls = 4;
constexpr int kGateMonsterKind = 11;
}  // namespace

eng::Scene* GameScene_Nuts::createScene() { return screens::sceneWith(create()); }

GameScene_Nuts* GameScene_Nuts::create() { return eng::createWith<GameScene_Nuts>(); }

GameScene_Nuts::GameScene_Nuts() { isGameScene = true; }

GameScene_Nuts::~GameScene_Nuts() { isGameScene = false; }

bool GameScene_Nuts::init() {
    if (!eng::Layer::init()) return false;
    level_ = CommonNuts::currentLevel;
    setKeyboardEnabled(true);
    if (level_ > GridLevels::GATE_TAG_BASE) {
        buildGate();
        return true;
    }
    const GridLevels::GridLevel* table = GridLevels::level(level_);
    if (!table) {
        eng::log("GameScene_Nuts: no grid level %d, playing level 1", level_);
        // level_ changes together with the table, so the start event, the hint check and the
        // collectible's number (level_ - 1, here 0) match the level really played.
        // CommonNuts::currentLevel keeps the number that was asked for.
        level_ = 1;
        table = GridLevels::level(1);
    }
    CommonNuts::setEvent("Game Event Nuts", "Game Started", std::to_string(level_));
    board_ = std::make_unique<GridBoard>(*table);

    makeCells([this](eng::Ref* s) { cellclick(s); });
    for (const eng::Ptr<CellGame>& cell : cells) {
        // setLevel() writes its wall places in this 100 x 100 space, with (50, 100) as the middle
        // of the top edge, so the two must change together.
        cell->setContentSize(eng::Size(100, 100));
        cell->centrePictures();  // the arrow turns about the middle of the cell
    }
    SoundController::playBackGroundMusic(2);
    buildSwitches();
    eng::LayerColor* green = nullptr;
    coinLabel = gridscreen::addBands(this, &green);
    gridscreen::addBackground(this);
    // Needs board_ and the cells, and creates the enemy that setUserMovePoint() may rotate, so it
    // has to run between them.
    setMidLayer();
    green->addChild(eng::Menu::create());
    setUserMovePoint();
    Common::showAdBanner();
    return true;
}

// When createLayer() gives null, nothing is added, yet init() still succeeds and the scene stays
// without a board.
void GameScene_Nuts::buildGate() {
    // The catch game takes over: it reports to the grid progress when its success popup builds.
    if (WumbletHitLayer* catchLayer = WumbletHitLayer::createLayer(kGateBalls, kGateMonsterKind, false))
        addChild(catchLayer);
}

void GameScene_Nuts::buildSwitches() {
    const eng::Size w = eng::Director::getInstance()->getWinSize();
    soundButton = CustomMenuItemImage::create("setting Sound on.png", "setting Sound off.png",
                                              [this](eng::Ref* s) { soundCall(s); });
    soundButton->setPosition(0.8f * w.width, 0.95f * w.height);
    // flip() sets the picture from the flag, so the button must not also change it by itself on a
    // tap.
    soundButton->setAutoSelectionEnabled(false);
    soundButton->setSelected(!SoundController::isEffectOn);
    musicButton = CustomMenuItemImage::create("music_on.png", "music_off.png", [this](eng::Ref* s) { musicCall(s); });
    musicButton->setPosition(0.6f * w.width, 0.95f * w.height);
    musicButton->setAutoSelectionEnabled(false);
    musicButton->setSelected(!SoundController::isBackgroundOn);
    addButtons({soundButton, musicButton});
}

// ---------------------------------------------------------------- switches

namespace {
// Flips a sound switch: its flag, its stored key and the switch's picture (off = selected), then
// silences or brings back the sound.
void flip(bool& on, const char* key, CustomMenuItemImage* button, void (*silence)(), void (*bringBack)()) {
    // `on` refers to SoundController's own flag, so this changes the setting itself. With sound
    // on, a tap makes the flag false, stores false, selects the button (its off picture) and calls
    // silence().
    on = !on;
    eng::UserDefault::getInstance()->setBoolForKey(key, on);
    button->setSelected(!on);
    if (on) bringBack();
    else silence();
}
}  // namespace

void GameScene_Nuts::soundCall(eng::Ref*) {
    flip(SoundController::isEffectOn, "effect_sound_key", soundButton, SoundController::pauseAllEffectSound,
         SoundController::resumeAllEffectSound);
}

void GameScene_Nuts::musicCall(eng::Ref*) {
    // Switched back on, the music starts over with the map's tune, not the scene's.
    flip(SoundController::isBackgroundOn, "background_sound_key", musicButton, SoundController::pauseBackgroundMusic,
         [] { SoundController::playBackGroundMusic(1); });
}

// The stars are a child of the hero, so they move and hide with it. Their place is in the hero's
// own space: for a hero of 80 x 100 it is (40, 130), above the head.
void GameScene_Nuts::loseAnima() {
    if (!hero) return;
    eng::SkeletonAnimation* stars = eng::SkeletonAnimation::createWithJsonFile("star skeleton.json", "star skeleton.atlas", 0.3f);
    stars->setAnimation(0, "animation", true);
    const eng::Size h = hero->getContentSize();
    stars->setPosition(0.5f * h.width, 1.3f * h.height);
    hero->addChild(stars);
}
