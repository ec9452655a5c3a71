/*
 * Builds a scrolling map of level and gate buttons and starts the game for the one tapped. init
 * creates the scroll container first, because the backgrounds, buttons and decorations are all
 * added to it, and adds the top bar to the layer itself so that it stays put. Buttons are counted
 * from 1 up the map, and locks compare that number with the stored progress. A button's tag is a
 * separate number, which playCall hands on through CommonNuts::currentLevel.
 */
#include "grid/LevelScene.h"

#include <algorithm>
#include <cstdio>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/Invite.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/platform.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "grid/GameScene_Nuts.h"
#include "grid/GridScreen.h"
#include "grid/HelpLevel.h"
#include "hub/Layout.h"
#include "hub/MapLayer.h"

bool LevelScene::isLevelScene = false;

// Fixed places in the container's own coordinates, so they scroll with the map and do not follow
// the window's size.
const LevelScene::Position LevelScene::posXY[65] = {
    {417, 95},   {372, 157},  {497, 185},  {589, 225},  {397, 265},  {250, 278},  {168, 320},  {329, 351},
    {429, 405},  {287, 481},  {491, 523},  {430, 608},  {358, 694},  {521, 713},  {653, 769},  {561, 856},
    {417, 860},  {269, 822},  {135, 873},  {165, 977},  {305, 1005}, {425, 1041}, {341, 1113}, {497, 1141},
    {573, 1201}, {417, 1233}, {193, 1261}, {309, 1301}, {437, 1349}, {317, 1429}, {453, 1469}, {441, 1577},
    {345, 1653}, {529, 1677}, {649, 1729}, {573, 1821}, {397, 1821}, {261, 1785}, {129, 1841}, {181, 1957},
    {325, 2010}, {369, 2089}, {521, 2119}, {620, 2189}, {650, 2255}, {520, 2320}, {389, 2310}, {165, 2361},
    {230, 2440}, {320, 2432}, {423, 2443}, {327, 2519}, {315, 2632}, {461, 2667}, {331, 2747}, {459, 2795},
    {575, 2835}, {351, 2868}, {195, 2902}, {274, 2958}, {},          {},          {},          {},
    {}};

namespace {
constexpr int kEffectClick = 0;
constexpr int kTutorialTag = 1;

eng::Size win() { return eng::Director::getInstance()->getWinSize(); }
}  // namespace

// Together with viewHeight this sets how far the map scrolls: 3.05 - 0.92 = 2.13 window heights.
float LevelScene::contentHeight() { return 3 * win().height + 0.05f * win().height; }

float LevelScene::viewHeight() { return 0.92f * win().height; }

eng::Scene* LevelScene::createScene() { return screens::sceneWith(create()); }

LevelScene* LevelScene::create() { return eng::createWith<LevelScene>(); }

LevelScene::LevelScene() { isLevelScene = true; }

LevelScene::~LevelScene() { isLevelScene = false; }

bool LevelScene::init() {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    const eng::Size w = win();
    // This layer and the title are added before the scroll view, so the map is drawn over them.
    addChild(eng::LayerColor::create(eng::Color4B(23, 236, 4, 200), w.width, 3 * w.height));
    eng::Label* title = layout::label("Level Screen", "ObelixPro-cyr.ttf", 25, eng::Color4B::WHITE);
    title->setPosition(0.5f * w.width, 0.8f * w.height);
    addChild(title);

    container = eng::Layer::create();
    container->setContentSize(eng::Size(w.width, contentHeight()));
    scrollView = eng::ScrollView::create(eng::Size(w.width, viewHeight()), container);
    scrollView->setDirection(eng::ScrollView::Direction::VERTICAL);
    // Raised by 0.08 of the window, the 0.92 high view ends at the window's top edge. The top bar,
    // added later, covers its uppermost tenth.
    scrollView->setPosition(0, 0.08f * w.height);
    scrollView->setContainerSize(container->getContentSize());
    addChild(scrollView);
    addBackgrounds();

    const int unlocked = gridUnlockedButton();
    // Holds a button number here, the one addButtons compares with; a tap replaces it with the
    // button's tag.
    CommonNuts::currentLevel = unlocked;
    addButtons(unlocked);
    addDecorations();
    addTopBar();
    getLevelsUsersInfo();
    CommonNuts::showAdBanner();
    return true;
}

void LevelScene::addButtons(int unlocked) {
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    container->addChild(menu);
    // Walks the buttons in map order. A gate value of 0 means a level, and other values choose the
    // gate's monster picture.
    for (int b = 1; b <= GridLevels::BUTTONS; ++b) {
        const int tag = GridLevels::tagForButton(b);
        const int gate = GridLevels::gateForButton(b);
        CustomMenuItemImage* button = nullptr;
        if (gate == 0) {
            button = CustomMenuItemImage::create("current level.png", "current level.png",
                                                 [this](eng::Ref* s) { playCall(s); });
            button->setDisabledImage("disable _level_nuts.png");
            // A locked level gets an empty label, so its number is not shown over the disabled
            // picture.
            eng::Label* number = eng::Label::createWithTTF(b > unlocked ? "" : layout::num(tag), "ObelixPro-cyr.ttf", 20);
            number->enableOutline(eng::Color4B(80, 22, 0, 255), 3);
            layout::placeAt(number, button, 0.5f, 0.3f);
            button->addChild(number);
        } else {
            button = CustomMenuItemImage::create("gate button.png", "gate button.png", [this](eng::Ref* s) { playCall(s); });
            button->setScale(0.8f);
            char picture[32];
            std::snprintf(picture, sizeof picture, "wumblet%d.png", gate);
            eng::Sprite* monster = eng::Sprite::create(picture);
            layout::placeAt(monster, button, 0.5f, 1.0f);
            button->addChild(monster);
        }
        button->setTag(tag);
        button->setPosition(float(posXY[b - 1].x), float(posXY[b - 1].y));
        // A locked gate keeps its look but does not react.
        if (b > unlocked) button->setEnabled(false);
        if (b == unlocked) {
            // ScaleTo sets absolute sizes, so on a current gate the pulse between 1.2 and 0.9
            // replaces the 0.8 set above.
            button->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::ScaleTo::create(1.0f, 1.2f), eng::ScaleTo::create(0.6f, 0.9f))));
            // The current button as near the middle as the map allows, without animation.
            const float V = viewHeight(), C = contentHeight();
            // Centres the button, then keeps the view inside the map. In a window 1000 high V is
            // 920 and C - V is 2130: button 1 at y 95 gives -365 and becomes 0, button 30 at 1429
            // gives 969, and button 60 at 2958 gives 2498 and becomes 2130.
            const float c = std::max(0.0f, std::min(float(posXY[b - 1].y) - V / 2, C - V));
            // Negative because the container has to move down to bring higher parts of the map
            // into view.
            scrollView->setContentOffset(eng::Vec2(0, -c));
        }
        menu->addChild(button);
        // Added once per pass for levels and gates alike, which keeps index b - 1 matched to
        // button b.
        buttons.push_back(button);
    }
}

void LevelScene::addTopBar() {
    const eng::Size w = win();
    topBar = eng::LayerColor::create(eng::Color4B(120, 231, 120, 10), w.width, 0.1f * w.height);
    topBar->setPosition(0, 0.9f * w.height);
    // Reads the total once, while the bar is built.
    coinLabel = eng::Label::createWithTTF(layout::num(CommonNuts::totalCoin), "ObelixPro-cyr.ttf", 20);
    layout::placeAt(coinLabel, topBar, 0.75f, 0.5f);
    topBar->addChild(coinLabel);
    CustomMenuItemImage* back =
        CustomMenuItemImage::create("back button nuts.png", "back button nuts.png", [this](eng::Ref* s) { backCall(s); });
    layout::placeAt(back, topBar, 0.19f, 0.5f);
    back->setScale(1.1f);
    CustomMenuItemImage* invite = CustomMenuItemImage::create("invite friends_ nut.png", "invite friends_ nut.png",
                                                              [this](eng::Ref* s) { adfreeCall(s); });
    layout::placeAt(invite, topBar, 0.37f, 0.5f);
    invite->setScale(1.2f);
    eng::Menu* menu = eng::Menu::create(back, invite);
    // With the menu at the bar's corner, item positions worked out from the bar's size fit without
    // an offset.
    menu->setPosition(0, 0);
    topBar->addChild(menu);
    addChild(topBar);
}

// ---------------------------------------------------------------- buttons and keys

void LevelScene::playCall(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    // Set before the new scene is created, because neither createScene takes the level as an
    // argument.
    CommonNuts::currentLevel = button->getTag();
    CommonNuts::hideAdBanner();
    // Tag 1 opens the tutorial; levels and gates with other tags share one scene class.
    eng::Director::getInstance()->replaceScene(CommonNuts::currentLevel == kTutorialTag ? HelpLevel::createScene()
                                                                                         : GameScene_Nuts::createScene());
}

// Does not use its sender, which is why the key handler can pass null.
void LevelScene::backCall(eng::Ref*) {
    Common::hideAdBanner();
    MapLayer::openAsOnlyScene();
}

void LevelScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    // Done just for the back key; the bar's button goes straight to backCall, which does not stop
    // the music itself.
    SoundController::stopBackGroundMusic();
    backCall(nullptr);
}

void LevelScene::adfreeCall(eng::Ref*) {
    CommonNuts::setEvent("InviteFriendsEvent", "levelScreen", "");
    SoundController::playEffectSound(kEffectClick);
    invite::inviteFriends();
}

void LevelScene::onImageDownloaded(int listIndex, const std::vector<uint8_t>& bytes, bool succeeded) {
    if (!succeeded) return;
    // The negative test has to come first: converted to size_t, -1 would become a huge number. The
    // size test also turns away every index while the list is empty.
    if (listIndex < 0 || size_t(listIndex) >= photoNodes.size()) {
        eng::log("LevelScene: a downloaded picture for photo %d, which the list does not hold", listIndex);
        return;
    }
    auto* photo = dynamic_cast<eng::Sprite*>(photoNodes[size_t(listIndex)].get());
    // The index is part of the cache name, so pictures for different photos get different entries.
    eng::Texture* texture = eng::TextureCache::getInstance()->addImageFromBytes(
        "level photo " + std::to_string(listIndex), bytes);
    // The node may not be a sprite and the bytes may not give a texture; in either case the old
    // picture stays.
    if (photo && texture) photo->setTexture(texture);
}

void LevelScene::demoConnection() { eng::log("LevelScene: demo connection"); }
