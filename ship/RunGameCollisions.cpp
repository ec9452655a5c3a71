// The play screen's five collision checks, the crash and the end of a run.

#include <algorithm>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/progress.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "ship/EndGame.h"
#include "ship/RunGame.h"
#include "ship/ShipLayout.h"

using eng::Vec2;
using shiplayout::store;

namespace {
// The copies keep the list's order, so the indices that ship::sweep() returns fit the list as long
// as it is unchanged.
template <class T>
std::vector<ship::Falling> fallingOf(const std::vector<eng::Ptr<T>>& list) {
    std::vector<ship::Falling> out;
    out.reserve(list.size());
    for (const auto& n : list) out.push_back({n->getBoundingBox(), n->getPositionY()});
    return out;
}

/// Removes the items at `indices` from the screen and from the list.
template <class T>
void removeAt(std::vector<eng::Ptr<T>>& list, const std::vector<size_t>& indices) {
    // Erasing shifts later indices, so the items are collected first: with a, b, c, d and indices
    // 1 and 2, erasing directly would take b and then d instead of c. Each index must come only
    // once, because find() would return end() for an item already erased.
    std::vector<eng::Ptr<T>> gone;
    for (size_t i : indices) gone.push_back(list[i]);
    for (auto& n : gone) {
        n->removeFromParent();
        list.erase(std::find(list.begin(), list.end(), n));
    }
}
}  // namespace

void RunGame::checkBars(float) {
    ran();
    const ship::Sweep s = ship::sweep(fallingOf(bars), ship->getBoundingBox(), floorY(), false);
    std::vector<size_t> removed = s.fallen;
    // A crash returns before removeAt(), leaving the bars in the list for crash() to stop. A taken
    // shield uses up the bar that hit it, and Nothing leaves the bar falling.
    for (size_t i : s.met) {
        switch (defence.barMeets()) {
            case ship::ShipDefence::Hit::Crash:
                crash(bars[i].get());
                return;
            case ship::ShipDefence::Hit::ShieldTaken:
                removed.push_back(i);
                removeShieldRing();
                break;
            case ship::ShipDefence::Hit::Nothing:
                break;
        }
    }
    removeAt(bars, removed);
}

eng::Sprite* RunGame::takeFrom(std::vector<eng::Ptr<eng::Sprite>>& list) {
    ran();
    const ship::Sweep s = ship::sweep(fallingOf(list), ship->getBoundingBox(), floorY(), onePerTick);
    // Keeps the item alive while removeAt() drops it from its parent and the list. The check
    // functions use the result just as a yes or no.
    eng::Ptr<eng::Sprite> taken = s.met.empty() ? nullptr : list[s.met.front()].get();
    std::vector<size_t> removed = s.fallen;
    removed.insert(removed.end(), s.met.begin(), s.met.end());
    removeAt(list, removed);
    return taken.get();
}

void RunGame::checkCoins(float) {
    if (!takeFrom(coins)) return;
    coinTotal += 10;
    runCoins += 10;
    showCoins();
    store()->setIntegerForKey(ship::kKeyCoins, coinTotal);
}

void RunGame::checkShields(float) {
    if (!takeFrom(lifePickups)) return;
    defence.takeShield();
    // A ring for every shield taken; a second shield leaves the first ring where it is.
    auto* ring = eng::ProgressTimer::create(eng::Sprite::create("green-circle.png"));
    ring->setType(eng::ProgressTimer::Type::RADIAL);
    const eng::Size s = ship->getContentSize();
    ring->setPosition(s.width / 2, s.height / 2);
    ring->setScale(1.3f);
    ring->setPercentage(100);
    ship->addChild(ring, 1);
    // The ring only displays the time left; the shield itself ends when the defence says so, in
    // coinDrop() or checkBars().
    ring->runAction(eng::ProgressFromTo::create(float(ship::kPowerSeconds), 100, 0));
    shieldRing = ring;
}

void RunGame::checkCleans(float) {
    if (!takeFrom(cleanPickups)) return;
    for (auto& b : bars) b->removeFromParent();
    bars.clear();
}

void RunGame::checkSmalls(float) {
    if (!takeFrom(smallPickups)) return;
    defence.takeSmall();
    // coinDrop() brings the ship back to full size once the defence reports the end of this power.
    ship->runAction(eng::ScaleTo::create(0.1f, 0.5f));
}

void RunGame::removeShieldRing() {
    if (shieldRing) shieldRing->removeFromParent();
    shieldRing.reset();
}

void RunGame::crash(eng::LayerColor* bar) {
    lastHitBar = bar;
    for (auto& b : bars) b->stopAllActions();
    for (auto& c : coins) c->stopAllActions();
    // This also freezes the clock, so Gameover(), a second later, compares the time reached at the
    // crash.
    unschdule();

    auto* blast = eng::ParticleExplosion::createWithTotalParticles(500);
    blast->setTexture("star_glow.png");
    blast->setStartColor(eng::Color4F(1, 0, 0, 0.7f));
    blast->setEmissionRate(500);
    blast->setSpeed(200);
    blast->setStartSize(30);
    // The blast is a child of the background, which sits at the visible origin, so the origin is
    // taken off: a ship at y 400 with an origin y of 50 gives 350.
    blast->setPosition(ship->getPosition() - visibleOrigin);
    background->addChild(blast);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::CallFunc::create([this] { Gameover(); })));
    // Hidden, not removed, because the touch functions still read its position until the scene
    // changes.
    ship->setVisible(false);
}

void RunGame::Gameover() {
    // Only the whole seconds go into the comparison; the sub count is stored with them so that
    // both describe the same run.
    if (ship::beatsBest(store()->getIntegerForKey(ship::kKeyBestSeconds, 0), clock.seconds())) {
        store()->setIntegerForKey(ship::kKeyBestSeconds, clock.seconds());
        store()->setIntegerForKey(ship::kKeyBestSub, clock.subCount());
    }
    eng::Director::getInstance()->replaceScene(EndGame::createScene());
}
