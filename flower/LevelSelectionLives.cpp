// The level map's lives clock, daily gold box and reward-video gold.

#include <ctime>

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/TimeStamp.h"
#include "app/UserDefaultHandler.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/sys.h"
#include "flower/DailyRewardPopup.h"
#include "flower/FlowerLook.h"
#include "flower/LevelSelectionScene.h"
#include "flower/LevelTables.h"
#include "flower/ScoreBoardLayer.h"
#include "hub/Layout.h"

using namespace flower;
using layout::store;

namespace {
// A local notification for the moment `seconds` from now (the request itself does nothing).
void notifyIn(const char* key, const std::string& text, long long seconds) {
    // The tm fields count years from 1900 and months from 0, so tm_year 100 becomes 2000 and
    // tm_mon 0 becomes month 1.
    const std::tm t = eng::sys::localtime(eng::sys::time() + time_t(seconds));
    Common::setNotification(key, text, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

std::string fullCaption() { return UserDefaultHandler::getUserDefaultText("Full", "Full"); }
}  // namespace

// Brings the lives up to date with the time that passed since the stored stamp, then writes count
// and stamp back together so the next call goes on from there. It fills livesCount and
// secondsToNextLife, which the panel captions read, so it must run before they are made.
void LevelSelectionScene::setLifeTimer() {
    const Time_HMS now = Common::getCurrentTime();
    const LivesClock clock = catchUpLives(store()->getIntegerForKey("lives", kMaxLives), stamp::read("last_life_time"), now);
    livesCount = clock.lives;
    secondsToNextLife = clock.secondsToNextLife;
    lifeStamp = clock.stamp;
    store()->setIntegerForKey("lives", livesCount);
    stamp::write("last_life_time", lifeStamp);
    store()->flush();
    // With full lives there is nothing to wait for: no notification is requested and the clock is
    // not started.
    if (livesCount == kMaxLives) return;
    // The wait until lives are full is the rest of the current period plus one whole period for
    // each further missing life. With two lives missing, kMaxLives - 1 - livesCount is 1, so it is
    // secondsToNextLife + kSecondsPerLife.
    notifyIn("LIFE_KEY", UserDefaultHandler::getUserDefaultText("Your life is full. Play Now", ""),
             secondsToNextLife + (kMaxLives - 1 - livesCount) * (long long)kSecondsPerLife);
    // The name is the handle by which updateLives and addLives stop the clock. The interval of one
    // second matches a countdown kept in seconds.
    schedule([this](float dt) { updateLives(dt); }, 1.0f, "lives clock");
}

// Runs once a second. The members are copied into a LivesClock, tickLives advances it and reports
// whether a life came back, and the results are copied out again. Between returns only the
// countdown text changes, and the store is left alone.
void LevelSelectionScene::updateLives(float) {
    LivesClock clock;
    clock.lives = livesCount;
    clock.secondsToNextLife = secondsToNextLife;
    const bool lifeBack = tickLives(clock);
    livesCount = clock.lives;
    secondsToNextLife = clock.secondsToNextLife;
    if (!lifeBack) {
        if (lifeTimerLabel) lifeTimerLabel->setString(countdownText(secondsToNextLife));
        return;
    }
    // The returned life starts a new period, so the stamp moves to now and is stored with the
    // count; setLifeTimer measures from it on the next visit.
    lifeStamp = Common::getCurrentTime();
    store()->setIntegerForKey("lives", livesCount);
    stamp::write("last_life_time", lifeStamp);
    layout::setCount(livesCountLabel, livesCount);
    if (livesCount >= kMaxLives) {
        if (lifeTimerLabel) lifeTimerLabel->setString(fullCaption());
        unschedule("lives clock");
    } else if (lifeTimerLabel) {
        // The next life is a full period away, so the label starts again from kSecondsPerLife.
        lifeTimerLabel->setString(countdownText(kSecondsPerLife));
    }
}

// count is the new total, not an amount to add, and price is taken off the gold. With 1000 gold,
// count 5 and price 200 leave 5 lives and 800 gold. The price is subtracted as given, so it has to
// be checked against the gold before the call.
void LevelSelectionScene::addLives(int count, int price) {
    const int gold = ScoreBoardLayer::getGoldEgg();
    store()->setIntegerForKey("lives", count);
    ScoreBoardLayer::setGoldEgg(gold - price);
    livesCount = count;
    layout::setCount(goldLabel, gold - price);
    layout::setCount(livesCountLabel, livesCount);
    // Full lives end the countdown, so the clock is stopped; otherwise its next tick would go on
    // with a count that is already full.
    if (count >= kMaxLives) {
        if (lifeTimerLabel) lifeTimerLabel->setString(fullCaption());
        unschedule("lives clock");
    }
}

// Fills the three top panels. It needs livesCount from setLifeTimer and the star total that
// addLevelStar sums while the map is built, so it comes after both.
void LevelSelectionScene::setTopValue() {
    for (eng::Sprite* panel : {livesPanel, goldPanel, starsPanel}) {
        const eng::Size s = panel->getContentSize();
        eng::Sprite* glow = addGlow(panel, eng::Vec2(s.width / 2, s.height / 2), -1);
        glow->setColor(eng::Color3B(0, 228, 242));
    }
    eng::Sprite* lifeIcon = eng::Sprite::create("life_icon.png");
    lifeIcon->setRotation(-8);
    layout::placeAt(lifeIcon, livesPanel, 0.15f, 0.47f);
    livesPanel->addChild(lifeIcon, 1);
    livesCountLabel = caption(num(livesCount), kComic, 28, eng::Color4B::WHITE, eng::Color4B(80, 22, 0, 255), 3);
    // Same tilt and position as the icon, so the number stays centred on it.
    livesCountLabel->setRotation(-8);
    livesCountLabel->setPosition(lifeIcon->getPosition());
    livesPanel->addChild(livesCountLabel, 2);

    goldLabel = caption(num(ScoreBoardLayer::getGoldEgg()), kComic, 28, eng::Color4B(0, 0, 0, 255));
    layout::placeAt(goldLabel, goldPanel, 0.6f, 0.5f);
    goldPanel->addChild(goldLabel, 2);

    eng::Sprite* starIcon = eng::Sprite::create("star_icon.png");
    layout::placeAt(starIcon, starsPanel, 0.12f, 0.47f);
    starsPanel->addChild(starIcon, 1);
    starsLabel = caption(num(LevelTables::totalStar), kComic, 30, eng::Color4B(0, 0, 0, 255));
    layout::placeAt(starsLabel, starsPanel, 0.63f, 0.5f);
    starsPanel->addChild(starsLabel, 2);
    eng::log("Set Top Value");
}

// Works out the gold in the daily box from the stored fill and the days passed, and stores the
// result at once. The button is only created and placed here; buildTopLayer puts it into its menu.
void LevelSelectionScene::addEggInTokari() {
    const int fill = goldBoxFill(store()->getIntegerForKey("gold_egg_tokari", 0), Common::getDaysSpentSinceLastEgg(false));
    store()->setIntegerForKey("gold_egg_tokari", fill);
    store()->flush();
    dailyBoxGold = fill;
    eng::log("Before adding egg tokari");
    const std::string picture = "tokari egg" + num(goldBoxPicture(fill)) + ".png";
    CustomMenuItemImage* box = imageButton(picture, [this](eng::Ref* s) { eggTokariClick(s); });
    box->setScale(0.9f);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    box->setPosition(0.8f * win.width, 0.07f * win.height);
    dailyBoxButton = box;
}

void LevelSelectionScene::eggTokariClick(eng::Ref*) {
    // One reward popup at a time: a tap while one is open does nothing.
    if (dailyRewardPopup) return;
    DailyRewardPopup* popup = DailyRewardPopup::create([this] { dailyRewardCollectClicked(); });
    if (!popup) return;
    dailyRewardPopup = popup;
    addChild(popup, 20);
}

void LevelSelectionScene::dailyRewardCollectClicked() {
    SoundController::playEffectSound(11);
    collapsePhotoBundle();
    // Five days from now, 5 * 24 * 3600 = 432000 seconds.
    notifyIn("EGG_KEY", UserDefaultHandler::getUserDefaultText("Dilay Reward Box is full. Collect Now", ""),
             5LL * 24 * 3600);
    addEggCollectAnimation(0);
}

// Empties the daily box into the player's gold, with the picture, the stored fill and the label
// following. The int argument is not used.
void LevelSelectionScene::addEggCollectAnimation(int) {
    eng::SkeletonAnimation* heart = heartEffect();
    heart->setPosition(dailyBoxButton->getPosition());
    dailyBoxButton->getParent()->addChild(heart, 1);
    dailyBoxButton->setNormalImage("tokari egg0.png");
    dailyBoxButton->setSelectedImage("tokari egg0.png");
    Common::getDaysSpentSinceLastEgg(true);
    store()->setIntegerForKey("gold_egg_tokari", 0);
    Common::getDaysSpentSinceLastEgg(false);
    store()->flush();
    // With 120 gold and 30 in the box the new total is 150. dailyBoxGold must be read before it is
    // zeroed below; once zeroed, another collect on this screen adds nothing.
    const int gold = ScoreBoardLayer::getGoldEgg() + dailyBoxGold;
    ScoreBoardLayer::setGoldEgg(gold);
    dailyBoxGold = 0;
    layout::setCount(goldLabel, gold);
    pulse(goldPanel, 4, 1.2f, 0.15f);
}

void LevelSelectionScene::giveRewardGold() {
    const int gold = ScoreBoardLayer::getGoldEgg() + kRewardVideoGold;
    layout::setCount(goldLabel, gold);
    ScoreBoardLayer::setGoldEgg(gold);
    store()->flush();
    // A pulse may still be running from an earlier reward. Stopping it and restoring scale 1 lets
    // the new pulse start from the panel's true size.
    goldPanel->stopAllActions();
    goldPanel->setScale(1.0f);
    pulse(goldPanel, 2, 1.2f, 0.1f);
}
