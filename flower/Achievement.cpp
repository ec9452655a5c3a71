/*
 * Runs the achievements screen and applies the claim rule to the stored progress. The claimed
 * tiers are loaded from the store into a static array, and both the count of claimable categories
 * and the rows are worked out from it. A press on a row's claim button comes back through the
 * button's tag, pays the gold, saves the next tier and sends an egg to the gold icon. The egg's
 * landing starts the count-up of the gold label, which trails the real balance until then.
 */
#include "flower/Achievement.h"

#include <algorithm>
#include <string>

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/FlowerLook.h"
#include "flower/FlowerNavigation.h"
#include "flower/LevelTables.h"
#include "flower/ScoreBoardLayer.h"
#include "hub/Layout.h"

using namespace flower;
using layout::placeAt;
using layout::store;

namespace {
// Names the counting timer, so that a restart or the end of a count can cancel exactly that one.
constexpr const char* kCounter = "gold counter";
constexpr int kBusyBuyer = 2;

// A right-aligned counter on an icon of the header.
eng::Label* iconCounter(eng::Sprite* icon, int value) {
    eng::Label* l = caption(num(value), kObelix, 22, eng::Color4B(0, 0, 0, 255));
    l->setAlignment(eng::HAlign::Right);
    // Anchored at its right edge, the number grows to the left and its last digit stays in place
    // on the icon.
    l->setAnchorPoint(eng::Vec2(1, 0.5f));
    placeAt(l, icon, 0.92f, 0.45f);
    icon->addChild(l);
    return l;
}
}  // namespace

int Achievement::arr_savedAchievement[kAchievementCategories] = {};
const int (&AchievementCell::arr_AchivementTarget)[kAchievementCells] = kAchievementTargets;
const int (&AchievementCell::arr_CollectGoldEgg)[kAchievementCells] = kAchievementGold;
int AchievementCell::arr_AchivementCollect[kAchievementCells] = {};

// ---------------------------------------------------------------- the rule over the store

void Achievement::loadSavedAchievements() {
    for (int c = 0; c < kAchievementCategories; ++c)
        arr_savedAchievement[c] = clampTier(store()->getIntegerForKey(std::to_string(c) + "savedAchievement", 0));
}

int Achievement::achievementValue(int category) {
    const char* key = achievementValueKey(category);
    // A category without a store key counts the star total held in memory.
    return key ? store()->getIntegerForKey(key, 0) : LevelTables::totalStar;
}

bool Achievement::allTiersCollected(int category) {
    // A category's cells lie side by side: category 2 covers cells 6, 7 and 8.
    for (int t = 0; t < kAchievementTiers; ++t)
        if (AchievementCell::arr_AchivementCollect[kAchievementTiers * category + t] != 1) return false;
    return true;
}

bool Achievement::isClaimable(int category) {
    // t can be 3 for a finished category; its target then reads as 0 and the rule refuses the
    // claim.
    const int t = arr_savedAchievement[category];
    return achievementClaimable(t, achievementValue(category), achievementTarget(category, t),
                                allTiersCollected(category));
}

int Achievement::getAvailableAchievement() {
    loadSavedAchievements();
    int ready = 0;
    for (int c = 0; c < kAchievementCategories; ++c) ready += isClaimable(c);
    return ready;
}

// ---------------------------------------------------------------- the screen

eng::Scene* Achievement::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (Achievement* layer = create()) scene->addChild(layer);
    return scene;
}

Achievement* Achievement::create() { return eng::createWith<Achievement>(); }

Achievement::~Achievement() {
    // Balances the retain in init; the pointer is still null if init stopped before making the
    // button.
    if (collectAllButton) collectAllButton->release();
}

bool Achievement::init() {
    if (!eng::Layer::init()) return false;
    Common::updateScreenName("Achievement Screen");
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    background = eng::Sprite::create("game bg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    panel = addTitledPanel(background, eng::Vec2(0.5f * win.width, 0.515f * win.height), "Achievement");

    goldIcon = eng::Sprite::create("Gold Egg bg.png");
    goldIcon->setPosition(480, 845);
    // Kept apart from the balance, so that the label can stay behind after a claim and count up to
    // it.
    shownGold = ScoreBoardLayer::getGoldEgg();
    goldLabel = iconCounter(goldIcon, shownGold);
    starIcon = eng::Sprite::create("star bg.png");
    starIcon->setPosition(290, 845);
    starLabel = iconCounter(starIcon, LevelTables::totalStar);

    // Has to come before the rows are built, because setType reads the claimed tiers.
    loadSavedAchievements();

    backButton = CustomMenuItemImage::create("achievement back button.png", "achievement back button.png", [this](eng::Ref*) {
        SoundController::playEffectSound(0);
        backCall();
    });
    backButton->setPosition(0.5f * win.width, 40);
    eng::Label* back = caption(UserDefaultHandler::getUserDefaultText("Back", "Back"), kObelix, 28, eng::Color4B::WHITE);
    back->enableShadow(eng::Color4B(0, 0, 0, 225), eng::Size(3, 3), -5);
    placeAt(back, backButton, 0.5f, 0.4f);
    backButton->addChild(back, 3);
    // Placed, never put on screen.
    collectAllButton = CustomMenuItemImage::create("achievement collect button.png", "achievement collect button.png",
                                                   [this](eng::Ref*) { collectAllCall(); });
    collectAllButton->setPosition(490, 103);
    addButtonCaption(collectAllButton, "COLLECT ALL", kObelix, 22, eng::Color4B::WHITE, eng::Color4B(0, 0, 0, 255), 0);
    // No parent holds this button, so this reference is what keeps it alive until the destructor.
    collectAllButton->retain();

    const eng::Size view(0.59f * win.width, 0.71f * win.height);
    container = eng::LayerColor::create(eng::Color4B(102, 120, 114, 0));
    container->setPosition(0, 0);
    scroll = eng::ScrollView::create(view, container);
    scroll->setDirection(eng::ScrollView::Direction::VERTICAL);
    scroll->setPosition(0.205f * win.width, 0.082f * win.height);
    rows.assign(kAchievementCategories, nullptr);
    float y = 0;
    // Rows are stacked from the bottom up, so running from the last type to the first puts
    // category 0 at the top.
    for (int type = kAchievementCategories; type >= 1; --type) {
        AchievementCell* row = AchievementCell::create();
        // The order matters: initComponents places the children by the row's size, and setType
        // then fills those children.
        row->setContentSize(eng::Size(view.width, 0.24f * view.height));
        row->initComponents(this);
        row->setType(type);
        const float h = row->getContentSize().height;
        // The row is anchored at its middle. With h = 100 the first row spans 10 to 110 and the
        // next starts at 115, which leaves a gap of 5.
        row->setPosition(0.5f * view.width, y + 0.6f * h);
        y += 1.05f * h;
        container->addChild(row);
        rows[size_t(type - 1)] = row;
    }
    // The top row reaches 1.1 h above its start while y moves on by 1.05 h, so some height is
    // added above y.
    scroll->setContainerSize(eng::Size(view.width, y + 15));

    addChild(background);
    eng::Menu* menu = eng::Menu::create(backButton);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    addChild(goldIcon, 1);
    addChild(starIcon, 1);
    addChild(scroll, 1);
    return true;
}

void Achievement::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::KEY_BACK) backCall();
}

void Achievement::collectCall(eng::Ref* button) {
    SoundController::playEffectSound(3);
    // The tag is the type that setType put on the button, one more than the category.
    if (auto* node = dynamic_cast<eng::Node*>(button)) achievementCollectCall(node->getTag());
}

void Achievement::achievementCollectCall(int type) {
    const int c = type - 1;
    if (c < 0 || c >= kAchievementCategories) return;
    int paid = 0;
    // Checked again at the press rather than trusting the button's state; a category that cannot
    // be claimed pays 0, and the egg still flies with "+0".
    if (isClaimable(c)) {
        // Taken before the tier moves on, since the gold and the collected cell belong to the tier
        // being claimed. For category 2 at tier 1 the gold is 1000, the cell is 7 and the saved
        // tier becomes 2.
        const int t = arr_savedAchievement[c];
        paid = achievementGold(c, t);
        ScoreBoardLayer::setGoldEgg(ScoreBoardLayer::getGoldEgg() + paid);
        AchievementCell::arr_AchivementCollect[kAchievementTiers * c + t] = 1;
        arr_savedAchievement[c] = t + 1;
        store()->setIntegerForKey(std::to_string(c) + "savedAchievement", t + 1);
        // The purchases of the next tier count from the claim.
        if (c == kBusyBuyer) store()->setIntegerForKey("shop_key", 0);
        // The row is not refilled here and still shows the old goal, so its button stays off until
        // the screen is built again.
        rows[size_t(c)]->claimButton->setEnabled(false);
    }

    // The amount flies from the row's reward egg to the gold counter.
    AchievementCell* row = rows[size_t(c)];
    eng::Sprite* egg = eng::Sprite::create("collect egg.png");
    // The reward egg's position is in the row's coordinates, and the row sits inside the scrolled
    // container, so it is taken through world space to the screen's own.
    egg->setPosition(convertToNodeSpace(row->convertToWorldSpace(row->rewardEgg->getPosition())));
    eng::Label* amount = caption("+" + num(paid), kObelix, 20, eng::Color4B::WHITE, eng::Color4B(100, 0, 100, 255), 1);
    const eng::Size e = egg->getContentSize();
    amount->setPosition(e.width, e.height);
    egg->addChild(amount);
    addChild(egg, 5);
    const eng::Size g = goldIcon->getContentSize();
    const eng::Vec2 to = convertToNodeSpace(goldIcon->convertToWorldSpace(eng::Vec2(0.25f * g.width, 0.5f * g.height)));
    // The steps run in order: the count starts when the egg lands, and the egg then removes
    // itself.
    egg->runAction(eng::Sequence::create(eng::MoveTo::create(0.5f, to), eng::CallFunc::create([this] { startGoldCounting(); }),
                                         eng::RemoveSelf::create()));
}

void Achievement::backCall() { flower::openLevelMap(); }

void Achievement::startGoldCounting() {
    // A pulse or count from an earlier claim may still be running; stopping both and resetting the
    // scale lets the new ones start clean instead of adding up.
    goldIcon->stopAllActions();
    goldIcon->setScale(1.0f);
    unschedule(kCounter);
    pulse(goldIcon, 5, 1.2f, 0.15f);
    const int gold = ScoreBoardLayer::getGoldEgg();
    // Caps the visible count at the last 50. Going from 200 to 1000 the label jumps to 950 and
    // needs 10 steps of 5, about 0.7 seconds; a gap below 50 counts from where it stands.
    if (shownGold < gold - 49) shownGold = gold - 50;
    layout::setCount(goldLabel, shownGold);
    schedule([this](float dt) { updateGoldCounter(dt); }, 0.07f, kCounter);
}

void Achievement::updateGoldCounter(float) {
    const int gold = ScoreBoardLayer::getGoldEgg();
    // The minimum stops the last step from overshooting: 998 goes to 1000, not 1003. If the
    // balance has dropped below the shown value, the label falls to it at once.
    shownGold = std::min(gold, shownGold + 5);
    layout::setCount(goldLabel, shownGold);
    if (shownGold == gold) unschedule(kCounter);
}
