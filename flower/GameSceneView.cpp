// The play scene animating what its turn model reports: flowers made, changed, dropped, fallen,
// pushed, bloomed and crushed; cells untied and thawed; the score board; the next two flowers and
// the drop counter.

#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/GameScene.h"
#include "flower/ScoreBoardLayer.h"

using namespace flower;

namespace {
eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
}  // namespace

// Adds the egg at depth 3 unless it already has a parent, so callers can repeat the call for a
// flower that is already shown. A null egg is ignored.
void GameScene::enter(Egg* egg) {
    if (egg && !egg->getParent()) addChild(egg, 3);
}

// The target comes from the row and column the model holds now, so the model must have moved the
// flower before it reports. Without an egg, centre stays unwritten, so callers test the result
// before they use it.
Egg* GameScene::placedOnCell(int id, eng::Vec2& centre) {
    cellsDirty_ = true;
    Egg* e = eggOf(id);
    if (e) {
        const Flower& f = model.board().flower(id);
        centre = cellCentre(f.row, f.column);
    }
    return e;
}

// ---------------------------------------------------------------- flowers

void GameScene::flowerCreated(int id) {
    // Ids index eggs_ directly, so the list grows to fit: id 7 in a list of five makes it eight
    // long, with slots 5 and 6 empty. The new egg joins the scene later, through enter.
    if (id >= int(eggs_.size())) eggs_.resize(size_t(id) + 1);
    eggs_[size_t(id)] = Egg::create();
}

void GameScene::eggTypeSet(int id, int type) {
    if (Egg* e = eggOf(id)) e->setEggType(type);
}

void GameScene::eggNumberSet(int id, int number) {
    if (Egg* e = eggOf(id)) e->setEggNumber(number);
}

void GameScene::hardnessSet(int id, int hardness) {
    if (Egg* e = eggOf(id)) e->setHardnessLevel(hardness);
}

void GameScene::glowSet(int id, bool on) {
    if (Egg* e = eggOf(id)) e->setRandomlyPowered(on);
}

// Ends a move or growth that served may have left running, so that two moves don't pull at the egg
// at once, and restores full size in case the growth from the preview's 0.6 was cut short.
void GameScene::flowerDropped(int id, float seconds) {
    eng::Vec2 to;
    Egg* e = placedOnCell(id, to);
    if (!e) return;
    e->setScale(1);
    e->stopAllActions();
    e->runAction(eng::MoveTo::create(seconds, to));
}

void GameScene::flowerFell(int id, float seconds) {
    eng::Vec2 to;
    Egg* e = placedOnCell(id, to);
    if (!e) return;
    e->runAction(eng::MoveTo::create(seconds, to));
    e->moveStemsWithEgg(to, seconds);
}

void GameScene::pendingFell(int id, float seconds) { flowerFell(id, seconds); }

void GameScene::flowerPushed(int id) {
    eng::Vec2 to;
    Egg* e = placedOnCell(id, to);
    if (!e) return;
    e->stopAllActions();
    e->runAction(eng::MoveTo::create(0.6f, to));
    e->moveStemsWithEgg(to, 0.6f);
    e->setScale(1);
}

// The egg grows in its cell for 0.6 seconds, the time flowerPushed gives the flowers it moves. Old
// actions are stopped before the growth starts, since stopping them afterwards would cancel it
// too.
void GameScene::flowerRisen(int id) {
    eng::Vec2 at;
    Egg* e = placedOnCell(id, at);
    if (!e) return;
    e->setPosition(at);
    e->stopAllActions();
    e->setScale(0.1f);
    e->runAction(eng::ScaleTo::create(0.6f, 1));
    enter(e);
}

void GameScene::flowerOverTop(int id, int column) {
    cellsDirty_ = true;
    Egg* e = eggOf(id);
    if (!e) return;
    e->stopAllActions();
    e->runAction(eng::MoveTo::create(0.6f, cellCentre(7, column) + eng::Vec2(0, e->getContentSize().height)));
    e->setScale(1);
}

void GameScene::flowerPlaced(int id) {
    eng::Vec2 at;
    if (Egg* e = placedOnCell(id, at)) {
        e->setPosition(at);
        enter(e);
    }
}

void GameScene::flowerBloomed(int id) {
    cellsDirty_ = true;
    if (Egg* e = eggOf(id)) e->removeEgg();
}

void GameScene::flowerCrushed(int id) {
    cellsDirty_ = true;
    if (Egg* e = eggOf(id)) {
        e->removeStem(kHorizontal);
        e->removeStem(kVertical);
        e->breakEgg();
    }
}

// ---------------------------------------------------------------- cells

void GameScene::cellUntied(int row, int column) {
    if (Cell* cell = board->getCell(row, column)) cell->untieString();
}

void GameScene::cellFreezeSet(int row, int column, int level) {
    if (Cell* cell = board->getCell(row, column)) cell->setFreezeLevel(level);
}

void GameScene::cellTypeSet(int row, int column, int type) {
    if (Cell* cell = board->getCell(row, column)) cell->setCellType(type);
}

void GameScene::cellsBlinked(const std::vector<CellRef>& cells) {
    for (const CellRef& c : cells)
        if (Cell* cell = board->getCell(c.row, c.column)) cell->blinkCell(false);
}

// ---------------------------------------------------------------- score board and sounds

void GameScene::scoreChanged() { scoreBoard->refreshScore(); }

void GameScene::collectChanged() { scoreBoard->refreshSlots(); }

void GameScene::starEarned(int star) { scoreBoard->turnStarOn(star); }

void GameScene::budgetChanged() {
    // A move budget goes through setScoreTimer whatever its value. For other level types a
    // negative value leaves the last number standing.
    const int left = model.score().budgetLeft;
    if (model.score().levelType == kMoveBudget) {
        scoreBoard->setScoreTimer(left);
    } else if (left >= 0) {
        scoreBoard->budgetLabel->setString(std::to_string(left));
    }
}

void GameScene::soundPlayed(int effect) { SoundController::playEffectSound(effect); }

void GameScene::powerMenuEnabled(bool on) {
    if (powerMenu) powerMenu->setEnabled(on);
}

// ---------------------------------------------------------------- the next two flowers and the drop counter

void GameScene::served(bool first) {
    // The first serve only sets the current flower at its drop place. Later serves place a new
    // preview and bring the current flower across to the drop column.
    const eng::Size win = winSize();
    const float column3 = boardLeft() + 245;
    Egg* current = eggOf(model.currentEgg());
    if (first) {
        if (current) {
            current->setPosition(column3, 0.8f * win.height);
            enter(current);
        }
        return;
    }
    Egg* preview = eggOf(model.previewEgg());
    if (preview) {
        // 0.55 is also the x of counter slot 0, where dropCounterStepped leaves an icon once the
        // drops are used up, so the last preview before a rise stands further right. riseStarted
        // slides it back.
        const float x = model.dropsSinceRise == TurnModel::kDropsPerRise - 1 ? 0.62f : 0.55f;
        preview->setPosition(x * win.width, 0.894f * win.height);
        preview->setScale(0.6f);
        // Hidden for 0.25 seconds, so that the current flower, which moves sideways for 0.2
        // seconds, is out of the way first.
        preview->setVisible(false);
        preview->runAction(eng::Sequence::create(eng::DelayTime::create(0.25f), eng::Show::create()));
        enter(preview);
        eng::SkeletonAnimation* heart = eng::SkeletonAnimation::createWithJsonFile("Heart Effect.json", "Heart Effect.atlas", 1.2f);
        heart->setAnimation(0, "animation", false);
        heart->setTimeScale(0.5f);
        heart->setPosition(preview->getPosition());
        heart->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::RemoveSelf::create()));
        addChild(heart, 1);
    }
    if (current) {
        // Half a second in all: 0.2 sideways at preview height, then 0.3 down to the drop place
        // while the egg grows to full size.
        current->stopAllActions();
        current->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.2f, eng::Vec2(column3, 0.894f * win.height)),
            eng::Spawn::create(eng::MoveTo::create(0.3f, eng::Vec2(column3, 0.8f * win.height)), eng::ScaleTo::create(0.3f, 1))));
        enter(current);
    }
}

namespace {
// Slot s of the drop counter's row of icons.
eng::Vec2 counterSlot(int s, const eng::Sprite* icon) {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    return eng::Vec2(0.55f * win.width + float(s) * 1.1f * icon->getContentSize().width, 0.89f * win.height);
}
}  // namespace

void GameScene::addCounterIcon(const char* picture) {
    eng::Sprite* icon = eng::Sprite::create(picture);
    icon->setPosition(counterSlot(5, icon));
    icon->setOpacity(0);
    icon->runAction(eng::FadeIn::create(0.2f));
    addChild(icon, 2);
    dropCounterIcons.push_back(icon);
    // Icon i moves to slot i + 5 - (number of icons): the row shifts left by one.
    const int n = int(dropCounterIcons.size());
    // The newest icon is last and so ends in slot 4. Five icons fill slots 0 to 4; the four
    // present during a rise fill slots 1 to 4.
    for (int i = 0; i < n; ++i)
        dropCounterIcons[size_t(i)]->runAction(
            eng::MoveTo::create(0.3f, counterSlot(i + TurnModel::kDropsPerRise - n, dropCounterIcons[size_t(i)])));
}

void GameScene::dropCounterStepped(int before) {
    if (dropCounterIcons.empty()) {
        for (int s = 1; s <= 4; ++s) {
            eng::Sprite* icon = eng::Sprite::create("gray flower.png");
            icon->setPosition(counterSlot(s, icon));
            addChild(icon, 2);
            dropCounterIcons.push_back(icon);
        }
        return;
    }
    // The icon added when before is 0 moves one slot left per step and reaches slot 0 four steps
    // later, where riseStarted picks it up.
    addCounterIcon(before == 0 ? "stair icon.png" : "gray flower.png");
    const int n = int(dropCounterIcons.size());
    // Normally the icon that reached slot 0 leaves. Once the drops are used up it stays for
    // riseStarted and slot 1 empties instead, leaving icons in slots 0, 2, 3 and 4.
    const size_t leaving = model.dropsSinceRise == TurnModel::kDropsPerRise && n > 1 ? 1 : 0;
    eng::Sprite* gone = dropCounterIcons[leaving];
    // Taken off the list before it fades, because RemoveSelf drops it from the scene and later
    // shifts must not touch it. The 0.3 second delay lets the slide finish.
    dropCounterIcons.erase(dropCounterIcons.begin() + long(leaving));
    gone->runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
}

void GameScene::riseStarted() {
    const eng::Size win = winSize();
    if (!dropCounterIcons.empty()) {
        // With the front icon gone, addCounterIcon brings the other three and a new one to slots 1
        // to 4, which closes the gap at slot 1.
        eng::Sprite* first = dropCounterIcons.front();
        dropCounterIcons.erase(dropCounterIcons.begin());
        first->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(0.4f, eng::Vec2(first->getPositionX(), 0.82f * win.height)),
                               eng::ScaleTo::create(0.5f, 2)),
            eng::ScaleTo::create(0.2f, 1), eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
    }
    addCounterIcon("gray flower.png");
    if (Egg* preview = eggOf(model.previewEgg()))
        preview->runAction(eng::MoveTo::create(0.25f, eng::Vec2(0.55f * win.width, 0.894f * win.height)));
}
