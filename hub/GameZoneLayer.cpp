/*
 * Builds an overlay of three game plates and opens or locks them by the stored XP level. init
 * creates the plates through one shared builder, fills the bars, then lets applyLocks set prompts
 * and locks from the gamezone rules. The level is read once, so an overlay already on screen does
 * not follow later changes. A tap on an enabled tile runs its callback, which pushes a new scene
 * on the director.
 */
#include "hub/GameZoneLayer.h"

#include <string>

#include "app/Common.h"
#include "app/TouchBackdrop.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/progress.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/LevelSelectionScene.h"
#include "grid/LevelScene.h"
#include "hub/GameZoneRules.h"
#include "hub/Layout.h"
#include "run/ModeSelectionScreen.h"

namespace {
using layout::placeAt;
constexpr const char* kArial = "fonts/arial.ttf";
// Side of a tile's square tap area; the figure inside is centred on half of it, 115.
constexpr float kTileSide = 230;

// Indexed by gamezone::Game.
constexpr const char* kLockPictures[gamezone::kGames] = {"game2 disable.png", "game1 disable.png", "game3 disable.png"};

void lockTile(eng::MenuItem* tile, const char* picture) {
    // The tag marks a tile that is already locked, so locking it again does not stack a second
    // picture.
    if (!tile->getChildByTag(GameZoneLayer::TAG_LOCK)) {
        eng::Sprite* lock = eng::Sprite::create(picture);
        lock->setOpacity(100);
        placeAt(lock, tile, 0.5f, 0.5f);
        eng::Sprite* door = eng::Sprite::create("level screen/door_close.png");
        placeAt(door, lock, 0.5f, 0.5f);
        lock->addChild(door);
        tile->addChild(lock, 0, GameZoneLayer::TAG_LOCK);
    }
    // The lock picture alone would not stop taps; disabling the item does.
    tile->setEnabled(false);
}

void openTile(eng::MenuItem* tile) {
    tile->removeChildByTag(GameZoneLayer::TAG_LOCK);
    tile->setEnabled(true);
}

void push(eng::Scene* scene) { eng::Director::getInstance()->pushScene(scene); }
}  // namespace

bool GameZoneLayer::islayerCreated = false;

// init raises the flag near its end, so an overlay that fails to build leaves it false.
GameZoneLayer::GameZoneLayer() { islayerCreated = false; }

GameZoneLayer::~GameZoneLayer() { islayerCreated = false; }

GameZoneLayer* GameZoneLayer::create() { return eng::createWith<GameZoneLayer>(); }

bool GameZoneLayer::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();

    TouchColor* backdrop = TouchColor::createLayer(eng::Color4B(255, 255, 255, 0));
    if (!backdrop) return false;
    addChild(backdrop);
    eng::Sprite* background = eng::Sprite::create("graphic/BG wumblet shop.png");
    placeAt(background, backdrop, 0.5f, 0.5f);
    backdrop->addChild(background);
    // The plates are placed by fractions of this 630 x 1000 area: heights 0.16, 0.43 and 0.7
    // become 160, 430 and 700.
    panel = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), 630, 1000);
    panel->setPosition(0.1f * visible.width, 0.1f * visible.height);
    background->addChild(panel);

    flowerTile = addPlate(flowerPlate, flowerBar, flowerPrompt, 0.43f, "PETALKIN", "skeleton/play_flower", 0.25f,
                          &GameZoneLayer::Third_button_call);
    runTile = addPlate(runPlate, runBar, runPrompt, 0.7f, "WUMBLET RUN", "skeleton/play_tevrolin", 0.25f,
                       &GameZoneLayer::Second_button_call);
    gridTile = addPlate(gridPlate, gridBar, gridPrompt, 0.16f, "WUMBLET FUN", "skeleton/play_wumblet", 0.23f,
                        &GameZoneLayer::First_button_call);

    const int level = eng::UserDefault::getInstance()->getIntegerForKey("key_upgrade_level", 0);
    // The bars show progress at any version code, even when applyLocks leaves the tiles alone.
    flowerBar->setPercentage(gamezone::barPercent(gamezone::FLOWER, level));
    runBar->setPercentage(gamezone::barPercent(gamezone::RUN, level));
    gridBar->setPercentage(gamezone::barPercent(gamezone::GRID, level));
    // Needed for hosts where applyLocks returns early; it matches what gamezone::plates gives for
    // them.
    flowerPrompt->setString(gamezone::kTapToPlay);

    islayerCreated = true;
    // Must follow the three addPlate calls, since it uses the tiles and prompts they create.
    applyLocks(level);
    return true;
}

// The reference parameters fill the caller's member pointers, so one builder serves all three
// games. The panel must exist first. The prompt starts empty and the bar's percentage is left to
// init.
eng::MenuItem* GameZoneLayer::addPlate(eng::Sprite*& plate, eng::ProgressTimer*& bar, eng::Label*& prompt, float fy,
                                       const char* title, const char* skeleton, float tileX,
                                       void (GameZoneLayer::*call)(eng::Ref*)) {
    plate = eng::Sprite::create("graphic/text BG.png");
    placeAt(plate, panel, 0.51f, fy);
    panel->addChild(plate);

    eng::Label* caption = layout::label(title, kArial, 30, eng::Color4B(0, 150, 0, 255));
    placeAt(caption, plate, 0.68f, 0.85f);
    plate->addChild(caption);
    prompt = layout::label("", kArial, 25, eng::Color4B(100, 100, 100, 255));
    placeAt(prompt, plate, 0.7f, 0.5f);
    plate->addChild(prompt);

    eng::MenuItem* tile = eng::MenuItem::create([this, call](eng::Ref* sender) { (this->*call)(sender); });
    // The item has no picture of its own, so its size is given by hand. Taps rely on it, and so
    // does lockTile, which centres the lock at half of it.
    tile->setContentSize(eng::Size(kTileSide, kTileSide));
    // Anchored at the middle of the bottom edge, the same point where the figure stands.
    tile->setAnchorPoint(eng::Vec2(0.5f, 0));
    placeAt(tile, plate, tileX, 0.15f);
    const std::string base = skeleton;
    eng::SkeletonAnimation* figure = eng::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
    figure->setPosition(kTileSide / 2, 0);
    figure->setAnimation(1, "animation", true);
    tile->addChild(figure);
    eng::Menu* menu = eng::Menu::create();
    // Keeps the menu's origin on the plate's corner, so the tile's place worked out against the
    // plate holds.
    menu->setPosition(0, 0);
    menu->addChild(tile);
    plate->addChild(menu, 1);

    eng::Sprite* frame = eng::Sprite::create("graphic/gray bar.png");
    placeAt(frame, plate, 0.7f, 0.25f);
    plate->addChild(frame, 1);
    bar = layout::leftFillingBar("graphic/green bar.png");
    placeAt(bar, frame, 0.5f, 0.5f);
    frame->addChild(bar);
    return tile;
}

void GameZoneLayer::applyLocks(int level) {
    const int version = Common::getCurrentVersion();
    // Same threshold as in gamezone::plates. Returning here keeps the prompts set by init and
    // leaves the tiles enabled.
    if (version <= gamezone::kLockedFromVersion) return;
    const auto plates = gamezone::plates(version, level);
    // Both arrays must follow the order of gamezone::Game, since g also indexes plates and
    // kLockPictures. At version 11 and level 3 the run tile opens while grid and flower are
    // locked.
    eng::MenuItem* tiles[gamezone::kGames] = {gridTile, runTile, flowerTile};
    eng::Label* prompts[gamezone::kGames] = {gridPrompt, runPrompt, flowerPrompt};
    for (int g = 0; g < gamezone::kGames; ++g) {
        prompts[g]->setString(plates[g].prompt);
        if (plates[g].locked) lockTile(tiles[g], kLockPictures[g]);
        else openTile(tiles[g]);
    }
}

void GameZoneLayer::First_button_call(eng::Ref*) { push(LevelScene::createScene()); }

void GameZoneLayer::Second_button_call(eng::Ref*) { push(ModeSelectionScreen::createScene()); }

void GameZoneLayer::Third_button_call(eng::Ref*) {
    Common::hideAdBanner();
    push(LevelSelectionScene::createScene());
}
