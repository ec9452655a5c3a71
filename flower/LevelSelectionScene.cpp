/*
 * Builds the level map screen and answers its taps: a scrolling picture map with level buttons and
 * gates, under a fixed layer of panels and buttons. init calls initComponents, which reads the
 * saved progress, builds the map and then the top layer, greets a newly won level and scrolls to
 * the current one. The builders share last_, mapsCleared, levelButtons and gateButtons, so their
 * order matters. A level tap goes through LevelSelectionCall to the start popup, or to the
 * no-lives popup when no life is left.
 */
#include "flower/LevelSelectionScene.h"

#include <algorithm>

#include "app/AddSpineAnimation.h"
#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/Invite.h"
#include "app/SoundController.h"
#include "app/TouchBackdrop.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/parallax.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "flower/Achievement.h"
#include "flower/DailyRewardPopup.h"
#include "flower/FlowerLook.h"
#include "flower/FlowerNavigation.h"
#include "flower/LevelStartPopup.h"
#include "flower/LevelTables.h"
#include "flower/NoMoreLivePopup.h"
#include "flower/ShopScene.h"
#include "hub/Layout.h"

using namespace flower;
using eng::Vec2;
using layout::placeAt;
using layout::store;

namespace {
// The map: four pictures of 768 above a foot of 50.
constexpr float kMapPictureHeight = 768;
// 50 + 4 * 768 = 3122. buildMap lays the four pictures from 0 to 3072, so the extra 50 lies above
// them, under the end picture.
constexpr float kMapHeight = 50 + 4 * kMapPictureHeight;
// Above the map at 0, the flower strip at 1 and the top layer at 2, so popups cover all of them.
constexpr int kPopupZ = 20;
}  // namespace

// Static, so the value outlasts a scene: a map built while it is true ignores level taps until it
// is cleared.
bool LevelSelectionScene::isLevelClick = false;

// Button positions in map container coordinates, level n at index n - 1: level 1 is at 215, 222
// and level 50 at 485, 2512. The photo bundles and the opening scroll position are taken from the
// same table, so moving a level moves them too.
const int LevelSelectionScene::posXY[kMapLevels][2] = {
    {215, 222},  {345, 280},  {430, 300},  {530, 310},  {465, 382},  {330, 405},  {435, 453},  {543, 475},
    {455, 520},  {347, 568},  {203, 580},  {310, 618},  {403, 660},  {510, 675},  {440, 750},  {265, 905},
    {110, 936},  {190, 998},  {300, 1028}, {435, 1028}, {330, 1108}, {210, 1123}, {320, 1190}, {465, 1200},
    {517, 1288}, {665, 1300}, {568, 1373}, {460, 1410}, {350, 1405}, {440, 1480}, {440, 1640}, {605, 1648},
    {500, 1711}, {380, 1761}, {265, 1786}, {430, 1845}, {517, 1910}, {390, 1971}, {220, 1972}, {310, 2025},
    {440, 2080}, {570, 2058}, {485, 2153}, {360, 2168}, {540, 2255}, {220, 2330}, {320, 2383}, {425, 2428},
    {550, 2425}, {485, 2512},
};

// Gate g is at index g - 1. Going by height, gate 1 at 790 stands between level 15 at 750 and
// level 16 at 905.
const int LevelSelectionScene::gatePosXY[kGateCount][2] = {{360, 790}, {374, 1542}, {380, 2305}};

// If the layer can't be created the result is an empty scene, not null.
eng::Scene* LevelSelectionScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (LevelSelectionScene* layer = create()) scene->addChild(layer, 0, TAG_SCREEN);
    return scene;
}

LevelSelectionScene* LevelSelectionScene::create() { return eng::createWith<LevelSelectionScene>(); }

LevelSelectionScene::~LevelSelectionScene() = default;

// The back key reaches onKeyReleased because the keyboard is enabled here. A failing base init
// ends the setup before anything is built.
bool LevelSelectionScene::init() {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    eng::log("Init Called");
    initComponents();
    eng::log("Show PAss Message");
    showPassMessagePopUp();
    int next = 1;
    // interstitialDue also hands back the next counter value through its second argument. That
    // value is stored whether or not an ad is shown, so the count moves on with each visit.
    if (interstitialDue(store()->getIntegerForKey("interstitial_ad_count", 1), next)) Common::showInterstitialAd(1);
    store()->setIntegerForKey("interstitial_ad_count", next);
    return true;
}

// The order of the steps counts. Saved progress and lives come first because the captions and the
// map read them, the map comes before the top layer because it sums the stars, and the greeting
// needs the finished level and gate buttons.
void LevelSelectionScene::initComponents() {
    setTag(TAG_SCREEN);
    Common::updateScreenName("Level selection screen");
    // The total is static and addLevelStar adds to it, so without this reset each visit to the map
    // would count the same stars again.
    LevelTables::totalStar = 0;
    // last_ - 1 is used as an index into posXY and levelButtons, so last_ has to stay within 1 to
    // kMapLevels.
    last_ = lastMapLevel(store()->getIntegerForKey("last_unlock_Level_flower", 1));
    levelUsers.assign(kMapLevels, std::string());

    livesPanel = eng::Sprite::create("top_icons_bg.png");
    goldPanel = eng::Sprite::create("top_icons_bg.png");
    starsPanel = eng::Sprite::create("top_icons_bg.png");
    eng::Sprite* goldIcon = eng::Sprite::create("gold_icon.png");
    placeAt(goldIcon, goldPanel, 0.15f, 0.47f);
    goldPanel->addChild(goldIcon);
    CustomMenuItemImage* plus = imageButton("king egg plus.png", [this](eng::Ref* s) { goldPlusCall(s); });
    placeAt(plus, goldPanel, 0.335f, 0.23f);
    eng::Menu* plusMenu = eng::Menu::create(plus);
    plusMenu->setPosition(0, 0);
    goldPanel->addChild(plusMenu);

    mapsCleared = store()->getIntegerForKey("maps_cleared", 0);
    setLifeTimer();
    Common::updateScoreFromFacebook();

    // The text is chosen from the values setLifeTimer has just set: the countdown while a life is
    // missing, otherwise the translated word for full.
    lifeTimerLabel = caption(livesCount != kMaxLives ? countdownText(secondsToNextLife)
                                                     : UserDefaultHandler::getUserDefaultText("Full", "Full"),
                             kObelix, 19, eng::Color4B(0, 0, 0, 255));
    placeAt(lifeTimerLabel, livesPanel, 0.63f, 0.47f);
    livesPanel->addChild(lifeTimerLabel, 2);

    buildMap();
    buildTopLayer();
    createNewCloud();
    greetNewLevel();

    // The map opens at the height of the current level; for level 16 that is 905. The scroller
    // exists only after buildMap, so the offset is set here and not earlier.
    const float currentY = float(posXY[last_ - 1][1]);
    mapScroller->setContentOffset(Vec2(0, scrollOffsetFor(currentY, kMapHeight, mapScroller->getViewSize().height)));
    setTopValue();
}

// Places the three panels made in initComponents and adds the buttons around them. Everything here
// stays still while the map scrolls, because it is added to the screen and not to mapContainer.
void LevelSelectionScene::buildTopLayer() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size win = director->getWinSize();
    const eng::Size visible = director->getVisibleSize();
    // Half of the width that falls outside the visible area. With a window of 768 and 640 visible
    // it is 64; a panel 200 wide is then centred at 164 on the left and at 640 + 64 - 100 = 604 on
    // the right, flush with the visible edges.
    const float left = (win.width - visible.width) / 2;

    const float panelWidth = livesPanel->getContentSize().width;
    livesPanel->setPosition(left + panelWidth / 2, 0.95f * win.height);
    goldPanel->setPosition(win.width / 2, 0.95f * win.height);
    starsPanel->setPosition(visible.width + left - panelWidth / 2, 0.95f * win.height);

    auto* invite = imageButton("Invite_Popup.png", [this](eng::Ref* s) { inviteBtnClicked(s); });
    invite->setPressAnimationEnabled(false);
    invite->setPosition(left + invite->getContentSize().width / 2, 0.9f * win.height);
    inviteButton = invite;
    auto* earn = imageButton("earn coin btn.png", [this](eng::Ref* s) { rewardBtnClicked(s); });
    earn->setPressAnimationEnabled(false);
    earn->setPosition(invite->getPositionX(), 0.84f * win.height);
    earnGoldButton = earn;
    shopButton = imageButton("shop.png", [this](eng::Ref* s) { shopClick(s); });
    shopButton->setPosition(0.6f * win.width, 0.06f * win.height);
    achievementButton = imageButton("achievement.png", [this](eng::Ref* s) { achievementClick(s); });
    achievementButton->setPosition(0.39f * win.width, 0.06f * win.height);
    backButton = imageButton("back arrow.png", [this](eng::Ref* s) { backCall(s); });
    backButton->setPosition(0.2f * win.width, 0.06f * win.height);
    // Creates dailyBoxButton, which the glow loop and the menu below both use, so it can't be
    // moved after them.
    addEggInTokari();

    // The badge counts with the stars the level buttons have just summed.
    eng::Sprite* badge = eng::Sprite::create("red button.png");
    placeAt(badge, achievementButton, 0.25f, 1.0f);
    achievementButton->addChild(badge, 2);
    achievementBadgeLabel = caption(num(Achievement::getAvailableAchievement()), kComic, 20, eng::Color4B::WHITE,
                                    eng::Color4B(80, 22, 0, 255), 3);
    placeAt(achievementBadgeLabel, badge, 0.5f, 0.5f);
    badge->addChild(achievementBadgeLabel);

    eng::Node* top = eng::Node::create();
    top->setContentSize(visible);
    top->setPosition(0, 0);
    top->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), win.width, 0.075f * win.height));
    top->addChild(livesPanel);
    top->addChild(goldPanel);
    top->addChild(starsPanel);
    for (eng::MenuItemImage* b : {shopButton, achievementButton, backButton, dailyBoxButton})
        addGlow(top, b->getPosition());
    eng::Menu* menu = eng::Menu::create(inviteButton, earnGoldButton, backButton, dailyBoxButton, shopButton,
                                        achievementButton);
    menu->setPosition(0, 0);
    top->addChild(menu);

    bottomFlowerStrip = eng::Sprite::create("lower flower layer.png");
    bottomFlowerStrip->setAnchorPoint(Vec2(0, 0));
    bottomFlowerStrip->setPosition(0, 0);
    addChild(bottomFlowerStrip, 1);
    addChild(top, 2);
}

// Puts everything that scrolls into mapContainer, from the parallax sky at the back to the level
// buttons, gates and animals at z 1, and wraps the container in the scroll view.
void LevelSelectionScene::buildMap() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    mapContainer = eng::Layer::create();
    mapContainer->setContentSize(eng::Size(win.width, kMapHeight));
    mapScroller = eng::ScrollView::create(win, mapContainer);
    mapScroller->setDirection(eng::ScrollView::Direction::VERTICAL);

    eng::ParallaxNode* parallax = eng::ParallaxNode::create();
    eng::Sprite* sky = eng::Sprite::create("sky_image.png");
    // The second ratio is the share of the vertical scroll a layer follows. When the map moves by
    // 500, the sky moves by 100 and the clouds, at 0.6, by 300, which makes them look further
    // away.
    parallax->addChild(sky, -2, Vec2(1.0f, 0.2f), Vec2(0.5f * win.width, 0.45f * sky->getContentSize().height));
    cloudLayer = eng::Node::create();
    parallax->addChild(cloudLayer, -1, Vec2(1.0f, 0.6f), Vec2(0, 0));
    mapContainer->addChild(parallax, -2);

    eng::Sprite* start = eng::Sprite::create("mapscreen_start.png");
    // Anchored at its top left corner and placed at 0, 0, this picture hangs below the map's zero
    // line, outside the container's height.
    start->setAnchorPoint(Vec2(0, 1));
    start->setPosition(0, 0);
    mapContainer->addChild(start);
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* picture = eng::Sprite::create("levelImage" + num(i + 1) + ".png");
        // The pictures are centred at 384, 1152, 1920 and 2688, so at 768 high each one begins
        // where the last ends.
        picture->setPosition(0.5f * win.width, kMapPictureHeight / 2 + kMapPictureHeight * i);
        mapContainer->addChild(picture);
        mapImages.push_back(picture);
    }
    eng::Sprite* end = eng::Sprite::create("mapscreen_end.png");
    const float endHeight = end->getContentSize().height;
    // The lower edge of the end picture rests on 3072, the top of the fourth map picture.
    end->setPosition(0.5f * win.width, 4 * kMapPictureHeight + endHeight / 2);
    mapContainer->addChild(end);
    eng::Sprite* topFlowers = eng::Sprite::create("lower flower layer.png");
    topFlowers->setRotation(180);
    topFlowers->setPosition(0.5f * win.width, 4 * kMapPictureHeight + 0.55f * endHeight);
    mapContainer->addChild(topFlowers);

    if (last_ <= kLevelsPerGate) SoundController::playBackGroundMusic(9);

    buildLevelButtons();
    AddSpineAnimation* animals = AddSpineAnimation::create();
    eng::Menu* gateMenu = eng::Menu::create();
    buildGates(gateMenu);
    gateMenu->setPosition(0, 0);
    mapContainer->addChild(gateMenu, 1);
    mapContainer->addChild(animals, 1);
    mapScroller->setDelegate(this);
    addChild(mapScroller);
}

// Creates the buttons in level order, so level n is levelButtons[n - 1], and tags each with its
// level, which LevelSelectionCall reads back on a tap. Levels after last_ are disabled and get no
// stars.
void LevelSelectionScene::buildLevelButtons() {
    eng::Menu* levelMenu = eng::Menu::create();
    levelMenu->setPosition(0, 0);
    for (int level = 1; level <= kMapLevels; ++level) {
        store()->getIntegerForKey(std::to_string(level) + "levelLock", 0);  // read, not used
        const bool current = level == last_;
        auto* button = imageButton(current ? "current level.png" : "enable level.png",
                                   [this](eng::Ref* s) { LevelSelectionCall(s); });
        button->setDisabledImage("disable level.png");
        // The current level pulses between scale 1 and 1.2 without end; unlockNextLevel stops it
        // when the next level takes over.
        if (current)
            button->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::ScaleTo::create(1.0f, 1.2f), eng::ScaleTo::create(1.0f, 1.0f))));
        const bool unlocked = level <= last_;
        // Only unlocked levels go through addLevelStar, so only they count towards the star total.
        if (unlocked) addLevelStar(level, button);
        else button->setEnabled(false);
        button->setTag(level);
        button->setPosition(float(posXY[level - 1][0]), float(posXY[level - 1][1]));
        // Earlier levels get the higher z: level 1 has 50 and level 50 has 1, so where buttons
        // overlap the lower level is on top.
        levelMenu->addChild(button, kMapLevels + 1 - level);
        eng::Label* number = caption(num(level), kComic, 20, eng::Color4B(255, 181, 71, 255), eng::Color4B(0, 0, 0, 200), 2);
        placeAt(number, button, unlocked ? 0.5f : 0.38f, 0.22f);
        button->addChild(number, 3);
        levelButtons.push_back(button);
    }
    mapContainer->addChild(levelMenu, 1);
}

// Draws three stars under the button, yellow ones first, and adds the earned number to the shared
// total. A level with no stored score counts as 0. With 2 stars earned, i = 0 and 1 are yellow and
// i = 2 is gray.
void LevelSelectionScene::addLevelStar(int level, eng::MenuItemImage* button) {
    const int best = store()->getIntegerForKey(std::to_string(level) + "levelScore", 0);
    const int stars = LevelTables::starsForBest(level, best);
    LevelTables::totalStar += stars;
    const Vec2 at[3] = {{0.18f, 0.05f}, {0.5f, -0.15f}, {0.82f, 0.05f}};
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* star = eng::Sprite::create(i < stars ? "star yellow.png" : "star gray.png");
        placeAt(star, button, at[i].x, at[i].y);
        star->setScale(0.9f);
        button->addChild(star, 2);
    }
}

// Greets a level won just before coming here. The flag is cleared at once, so the greeting plays a
// single time and later visits skip it.
void LevelSelectionScene::greetNewLevel() {
    if (!Common::isNewLevelUnlocked) return;
    Common::isNewLevelUnlocked = false;
    SoundController::playEffectSound(11);
    // True when the last unlocked level is the final one before a gate and the map ending there is
    // cleared. If kLevelsPerGate were 15, last_ = 30 with mapsCleared = 2 would pass, as 30 % 15
    // is 0 and 30 / 15 is 2.
    const bool gateLevelWon = last_ % kLevelsPerGate == 0 && last_ / kLevelsPerGate == mapsCleared;
    // mapsCleared - 1 indexes gateButtons, so it is held between the first and the last gate. The
    // heart then points to the gate, and the return keeps the start popup from opening.
    if (gateLevelWon && mapsCleared >= 1 && mapsCleared <= kGateCount) {
        addHeart(gateButtons[mapsCleared - 1]->getPosition());
        return;
    }
    eng::Node* heart = addHeart(levelButtons[last_ - 1]->getPosition());
    heart->runAction(eng::Sequence::create(eng::DelayTime::create(1.5f), eng::RemoveSelf::create()));
    // The next level's popup opens by itself; until then no tap reaches the map.
    TouchableLayer* shield = TouchableLayer::createLayer(eng::Color4B(0, 0, 0, 0));
    addChild(shield, kPopupZ);
    eng::Weak<TouchableLayer> weakShield = shield;
    // The shield goes first, because it shares the popup's z and takes the touches. It is held
    // weakly in case it is gone before the second has passed.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this, weakShield] {
                                        if (TouchableLayer* s = weakShield.get()) s->removeFromParent();
                                        gameSceneCall();
                                    })));
}

// Adds a heart at a place on the map and returns it. The heart does not remove itself: the caller
// decides how long it stays, by a timed removal or, in openGate, by its own callback.
eng::Node* LevelSelectionScene::addHeart(const Vec2& at) {
    eng::SkeletonAnimation* heart = heartEffect(0.5f);
    heart->setPosition(at);
    mapContainer->addChild(heart, 1);
    return heart;
}

// Opens the start popup for the tapped level, or the no-lives popup when no life is left.
void LevelSelectionScene::LevelSelectionCall(eng::Ref* sender) {
    if (isLevelClick) return;
    collapsePhotoBundle();
    // Marks a tap as being handled, so quick taps on other levels can't stack several popups.
    isLevelClick = true;
    SoundController::playEffectSound(17);
    auto* button = dynamic_cast<eng::Node*>(sender);
    // The level number comes from the tag set in buildLevelButtons. It is stored before either
    // popup is created.
    if (button) Common::currentLevel = button->getTag();
    if (livesCount < 1) {
        NoMoreLivePopup* popup = NoMoreLivePopup::create();
        if (!popup) return;
        popup->setPosition(0, 0);
        addChild(popup, kPopupZ);
        return;
    }
    // Run as an action, the popup is created on a later update of the layer and not inside the
    // menu's own tap handling.
    runAction(eng::CallFunc::create([this] { gameSceneCall(); }));
}

void LevelSelectionScene::gameSceneCall() {
    LevelStartPopup* popup = LevelStartPopup::create();
    if (!popup) return;
    popup->setPosition(0, 0);
    addChild(popup, kPopupZ);
}

// Sends one cloud across the map and schedules the next, so a single call from initComponents
// keeps clouds coming for as long as the layer runs. It needs mapContainer's size and cloudLayer,
// both set in buildMap.
void LevelSelectionScene::createNewCloud() {
    const eng::Size map = mapContainer->getContentSize();
    const int h = int(map.height);
    // The height is drawn from 0 to 3121 and held between 50 and 3072: a draw of 20 becomes 50 and
    // 3100 becomes 3072. The map height must not be 0, as it is the divisor.
    const float y = std::clamp(float(eng::sys::lrand48() % h), 50.0f, map.height - 50);
    const bool fromRight = eng::sys::lrand48() % 100 > 49;
    eng::Sprite* cloud = eng::Sprite::create("cloud.png");
    cloud->setPosition(fromRight ? map.width + 200 : -200, y);
    const float drift = float(eng::sys::lrand48() % 40 - 20);
    // The path covers the map and the 200 outside each edge. On a map 768 wide a cloud from the
    // right starts at 968 and travels 1168, ending at -200, out of sight when it is removed.
    const float across = map.width + 400;
    cloud->runAction(eng::Sequence::create(eng::MoveBy::create(15.0f, Vec2(fromRight ? -across : across, drift)),
                                           eng::RemoveSelf::create()));
    cloudLayer->addChild(cloud);
    // One to three whole seconds. A cloud takes 15 s to cross, so several are on the way at once.
    const float nextIn = float(eng::sys::lrand48() % 3 + 1);
    scheduleOnce([this](float) { createNewCloud(); }, nextIn, "next cloud");
}

void LevelSelectionScene::scrollViewDidScroll(eng::ScrollView* view) {
    // The map reports its scrolling from buildMap on, while the strip is made later in
    // buildTopLayer; the check covers a scroll that comes in between.
    if (bottomFlowerStrip) bottomFlowerStrip->setPosition(0, bottomStripY(view->getContentOffset().y));
}

// Swaps the texture of one map picture per call, from the bottom up: index 0 gets levelImage1.jpg.
// Once all pictures are done, further calls do nothing.
void LevelSelectionScene::loadMapImage(float) {
    if (nextMapImage < 0 || nextMapImage >= int(mapImages.size())) return;
    mapImages[nextMapImage]->setTexture("levelImage" + num(nextMapImage + 1) + ".jpg");
    ++nextMapImage;
}

void LevelSelectionScene::backCall(eng::Ref*) {
    SoundController::playEffectSound(0);
    leaveForWorldMap();
}

// The way out shared by the back button and the back key. The flag is set before the world map
// opens, so it already holds while that screen is being built.
void LevelSelectionScene::leaveForWorldMap() {
    SoundController::stopBackGroundMusic();
    Common::isComeFromMapScreen = true;
    Common::hideAdBanner();
    flower::openWorldMap();
}

void LevelSelectionScene::shopClick(eng::Ref*) {
    SoundController::playEffectSound(0);
    eng::Director::getInstance()->replaceScene(ShopScene::createScene());
}

void LevelSelectionScene::achievementClick(eng::Ref*) {
    SoundController::playEffectSound(0);
    eng::Director::getInstance()->replaceScene(Achievement::createScene());
}

void LevelSelectionScene::rewardBtnClicked(eng::Ref*) { Common::showRewardVideo(); }

void LevelSelectionScene::inviteBtnClicked(eng::Ref*) {
    SoundController::playEffectSound(0);
    invite::inviteFriends();
}

// One press of the back key does one thing: it closes the daily reward popup, or else is used up
// by the level popup, or else leaves for the world map. The order of the checks sets that
// priority.
void LevelSelectionScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::KEY_BACK) return;
    if (DailyRewardPopup::isPopUpOpen) {
        // The popup may already be gone while its open flag is still set; the press then ends here
        // without leaving the map.
        if (DailyRewardPopup* popup = dailyRewardPopup.get()) popup->removeFromParent();
        return;
    }
    if (LevelStartPopup::isLevelPopupShow) {
        // A popup above took this press and closed itself.
        LevelStartPopup::isLevelPopupShow = false;
        return;
    }
    leaveForWorldMap();
}
