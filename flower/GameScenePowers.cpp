// The play scene's powers: the five buttons of the level with their stocks, choosing and aiming a
// power, its confirmation, the effects of power flowers and combos, and the end of the level.

#include <cmath>
#include <cstdio>

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "app/UserDefaultHandler.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/GameOverLayer.h"
#include "flower/GameScene.h"
#include "flower/GameWinLayer.h"
#include "flower/LevelTables.h"
#include "flower/ScoreBoardLayer.h"

using namespace flower;

namespace {

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

// One row ties a power id to its stock slot, its pictures and the scene members that belong to it.
// The member pointers let one loop handle every button without a switch over the ids.
struct PowerButton {
    int id;
    int stockIndex;  // into powerStock: bomb, hammer, row, column, row-and-column, same-number
    const char* picture;
    const char* disabled;
    const char* background;
    const char* font;
    CustomMenuItemImage* GameScene::*button;  // the scene's field holding the button
    eng::Label* GameScene::*label;            // and the one holding its stock count
    void (GameScene::*press)();               // what a press calls
};

// Row order carries no meaning, because lookups go by id and the slot on screen comes from the
// level tables. stockIndex is independent of it too: the bomb is the fourth row but uses
// powerStock[0]. Each index must be unique and below 6, the size of powerStock.
const PowerButton kButtons[] = {
    {kHammer, 1, "hammer.png", "hammer disable.png", "power btn bg red.png", "ComicSansMSBold_2266.ttf",
     &GameScene::hammerButton, &GameScene::hammerLabel, &GameScene::powerHammerCall},
    {kRowPowerId, 2, "horizontal power btn.png", "horizontal power btn disable.png", "power btn bg blue.png",
     "ComicSansMSBold_2266.ttf", &GameScene::rowButton, &GameScene::rowLabel, &GameScene::powerHrCall},
    {kColumnPowerId, 3, "vertical power btn.png", "vertical power btn disable.png", "power btn bg red.png",
     "ComicSansMSBold_2266.ttf", &GameScene::columnButton, &GameScene::columnLabel, &GameScene::powerVrCall},
    {kBombPowerId, 0, "bomb button.png", "bomb button disable.png", "power btn bg blue.png", "ComicSansMSBold_2266.ttf",
     &GameScene::bombButton, &GameScene::bombLabel, &GameScene::powerBombCall},
    {kCrossPowerId, 4, "hor_ver_egg_btn.png", "hor_ver_egg_btn disable.png", "power btn bg blue.png", "ObelixPro-cyr.ttf",
     &GameScene::crossButton, &GameScene::crossLabel, &GameScene::powerBothCall},
    {kSameNumberPowerId, 5, "same_number_egg btn.png", "same_number_egg btn.png", "power btn bg red.png",
     "ObelixPro-cyr.ttf", &GameScene::sameNumberButton, &GameScene::sameNumberLabel, &GameScene::powerSameNumCall},
};

// Returns null for an id without a row, which addPowerButtons takes as an empty slot. The pointer
// goes into a static table, so it may be kept for as long as the program runs.
const PowerButton* buttonFor(int id) {
    for (const PowerButton& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- buttons and stocks

CustomMenuItemImage* GameScene::buttonOf(int id) const {
    const PowerButton* b = buttonFor(id);
    // Null comes back in two cases: the id is unknown, or this level shows no button for it and
    // the field was never filled.
    return b ? this->*(b->button) : nullptr;
}

// Gives the copy held in powerStock, which is only as fresh as the last read of the store. An
// unknown id counts as zero.
int GameScene::stockOf(int id) const {
    const PowerButton* b = buttonFor(id);
    return b ? powerStock[b->stockIndex] : 0;
}

void GameScene::getPowerFromUserDefault() {
    // Reads the stock of every power, including those without a button on this level; a key not
    // yet stored counts as 0.
    for (const PowerButton& b : kButtons) powerStock[b.stockIndex] = store()->getIntegerForKey(LevelTables::powerStockKey(b.id), 0);
}

void GameScene::updatePowerCount() {
    // The stocks are read again first, so a stock the host or a purchase changed during the level is
    // shown and kept, never overwritten with an older count.
    getPowerFromUserDefault();
    for (const PowerButton& b : kButtons) {
        CustomMenuItemImage* button = this->*(b.button);
        // A level shows only the powers its table names. The label is set together with the
        // button, so this one check covers both.
        if (!button) continue;
        const int stock = powerStock[b.stockIndex];
        store()->setIntegerForKey(LevelTables::powerStockKey(b.id), stock);
        (this->*(b.label))->setString(std::to_string(stock));
        // This switches a single button by its stock. Whether the menu as a whole takes presses is
        // a separate switch on powerMenu, so a button needs both.
        button->setEnabled(stock > 0);
    }
}

void GameScene::addPowerButtons() {
    const eng::Size win = winSize();
    powerMenu = eng::Menu::create();
    powerMenu->setPosition(0, 0);
    addChild(powerMenu, 4);
    // The position follows the slot number, not the count of buttons made: slot 0 sits at 0.25 of
    // the width, slot 1 at 0.375, slot 2 at 0.5. A slot without a power therefore leaves a gap and
    // its neighbours stay put.
    for (int slot = 0; slot < kPowerSlots; ++slot) {
        const PowerButton* b = buttonFor(LevelTables::powerButton(Common::currentLevel, slot));
        if (!b) continue;
        // b is captured as a pointer into kButtons, so it is still good when the press comes. The
        // handler goes through the member pointer, which leads to choosePower with that row's id.
        CustomMenuItemImage* button = CustomMenuItemImage::create(b->picture, b->picture, [this, b](eng::Ref*) {
            // A press fires 0.3 s after release; a drop made meanwhile has started a turn, and a
            // power is only chosen between turns.
            if (model.powerMenuOn) (this->*(b->press))();
        });
        button->setDisabledImage(b->disabled);
        const eng::Vec2 at(win.width * (0.25f + 0.125f * float(slot)), 0.07f * win.height);
        button->setPosition(at);
        powerMenu->addChild(button);

        eng::Sprite* background = eng::Sprite::create(b->background);
        background->setPosition(at);
        // The background is a sibling of the menu, one layer below it (3 against 4), and not a
        // child of the button. Both can share the same coordinates because the menu sits at 0,0.
        // The badge and the count hang on the background and move with it.
        addChild(background, 3);
        eng::Sprite* badge = eng::Sprite::create("power number.png");
        const eng::Size bs = background->getContentSize();
        badge->setPosition(0.5f * bs.width, 0);
        background->addChild(badge);
        const eng::Size gs = badge->getContentSize();
        eng::Label* label = eng::Label::createWithTTF("0", b->font, 0.6f * gs.height);
        label->setTextColor(eng::Color4B(0, 0, 0, 255));
        label->setPosition(0.5f * gs.width, 0.5f * gs.height);
        badge->addChild(label);
        // From here on buttonOf and updatePowerCount can find this button. Its label reads "0"
        // until updatePowerCount puts in the real stock.
        this->*(b->button) = button;
        this->*(b->label) = label;
    }
    // The whole menu starts off, whatever the stocks are.
    powerMenu->setEnabled(false);
}

void GameScene::addConfirmPopup() {
    const eng::Size win = winSize();
    confirmPopup = eng::Sprite::create("power pop up bg.png");
    const eng::Size ps = confirmPopup->getContentSize();
    // Centred half its height below the screen edge, the popup is just out of sight.
    // powerPopupShowAnim slides it back to this same point when it closes.
    confirmPopup->setPosition(win.width / 2, -ps.height / 2);
    // The hammer is only the first picture; choosePower swaps the texture for that of the chosen
    // power.
    confirmIcon = eng::Sprite::create("hammer.png");
    confirmIcon->setPosition(0.51f * ps.width, 0.37f * ps.height);
    confirmPopup->addChild(confirmIcon);
    yesButton = CustomMenuItemImage::create("pop up red button.png", "pop up red button.png", [this](eng::Ref*) { powerRedCall(); });
    noButton = CustomMenuItemImage::create("pop up gray button.png", "pop up gray button.png", [this](eng::Ref*) { powerGrayCall(); });
    yesButton->setPosition(0.27f * ps.width, 0.314f * ps.height);
    noButton->setPosition(0.75f * ps.width, 0.314f * ps.height);
    for (auto [button, caption] : {std::pair{yesButton, "YES"}, std::pair{noButton, "NO"}}) {
        eng::Label* l = eng::Label::createWithTTF(caption, "ObelixPro-cyr.ttf", 30);
        const eng::Size bs = button->getContentSize();
        l->setPosition(0.5f * bs.width, 0.45f * bs.height);
        button->addChild(l, 1);
    }
    eng::Menu* menu = eng::Menu::create(yesButton, noButton);
    menu->setPosition(0, 0);
    confirmPopup->addChild(menu);
}

// ---------------------------------------------------------------- choosing, aiming, confirming

void GameScene::firstPowerArrowPos() {
    // selectedPower is 0 until a power has been chosen; the hammer then stands in, so the model is
    // asked about a real power.
    const CellRef first = model.firstPowerTarget(selectedPower ? selectedPower : kHammer);
    // A null targetCell is how choosePower learns that the board has nothing this power can be
    // used on.
    targetCell = first.valid() ? board->getCell(first.row, first.column) : nullptr;
    if (targetCell)
        powerArrowSprite->setPosition(board->convertToWorldSpace(targetCell->getPosition() + eng::Vec2(35, 0)));
    // The hand is only placed here. powerArrow makes it visible once the choice stands.
    powerArrowSprite->setVisible(false);
}

void GameScene::choosePower(int id) {
    // isPowerChosen stays set until closeConfirmation, so a second press while one power is being
    // aimed changes nothing.
    if (isPowerChosen) return;
    isPowerChosen = true;
    selectedPower = id;
    firstPowerArrowPos();
    // With no target there is nothing to confirm. The flag is taken back so the next press works,
    // and no popup, sound or aiming mode has started yet.
    if (!targetCell) {
        isPowerChosen = false;
        return;
    }
    SoundController::playEffectSound(12);
    // The cells take clicks only while a target is being picked; closeConfirmation turns their
    // menu off again.
    board->getCellMenu()->setEnabled(true);
    isSelectingTarget = true;
    if (const PowerButton* b = buttonFor(id)) confirmIcon->setTexture(b->picture);
    isPowerMode = true;
    powerPopupShowAnim();
    powerArrow(id);
}

void GameScene::powerHammerCall() { choosePower(kHammer); }
void GameScene::powerHrCall() { choosePower(kRowPowerId); }
void GameScene::powerVrCall() { choosePower(kColumnPowerId); }
void GameScene::powerBombCall() { choosePower(kBombPowerId); }
void GameScene::powerBothCall() { choosePower(kCrossPowerId); }
void GameScene::powerSameNumCall() { choosePower(kSameNumberPowerId); }

void GameScene::powerArrow(int) {
    // For a hole or an empty cell the hand is left as it was, neither moved nor shown.
    if (!targetCell || targetCell->getCellType() == kHoleCell || targetCell->isEmpty) return;
    powerArrowSprite->setPosition(board->convertToWorldSpace(targetCell->getPosition() + eng::Vec2(35, 0)));
    powerArrowSprite->setVisible(true);
}

void GameScene::powerCellClick(eng::Ref* sender) {
    auto* cell = static_cast<Cell*>(sender);
    if (!isSelectingTarget || !cell) return;
    // A click on a cell the power cannot use is ignored and the earlier target stays, so YES still
    // applies to the last valid cell.
    if (!model.isValidPowerTarget(selectedPower, {cell->getRow(), cell->getCollumn()})) return;
    targetCell = cell;
    powerArrow(selectedPower);
}

void GameScene::powerPopupShowAnim() {
    eng::log("Is Power popUp Shown :: %d", int(isConfirmShown));
    const eng::Size win = winSize();
    const float h = confirmPopup->getContentSize().height;
    // A slide still under way (a NO within the first moments) is stopped before the next starts.
    confirmPopup->stopAllActions();
    // isConfirmShown picks the direction, so the same call opens and closes. It turns true as the
    // opening starts, but false only in the callback after the closing slide.
    if (!isConfirmShown) {
        isConfirmShown = true;
        confirmPopup->setVisible(true);
        // The popup rests with its centre at 0.45 of its height, which keeps the lowest twentieth
        // below the screen edge: at a height of 200 the centre is at 90 and the bottom at -10.
        confirmPopup->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.2f), eng::EaseBackOut(eng::MoveTo::create(0.4f, eng::Vec2(win.width / 2, 0.45f * h)))));
    } else {
        confirmPopup->runAction(eng::Sequence::create(eng::EaseBackIn(eng::MoveTo::create(0.4f, eng::Vec2(win.width / 2, -h / 2))),
                                                      eng::CallFunc::create([this] { reEnableClickingYesNoPopUp(); })));
    }
}

// Runs when the popup is back below the screen. It also gives back the NO button that levelLost
// turns off when the level ran out of room.
void GameScene::reEnableClickingYesNoPopUp() {
    isConfirmShown = false;
    yesButton->setEnabled(true);
    noButton->setEnabled(true);
}

void GameScene::closeConfirmation() {
    // Both answers go off before the slide starts, so a second tap on the moving popup cannot
    // answer again and spend twice.
    yesButton->setEnabled(false);
    noButton->setEnabled(false);
    isPowerChosen = false;
    powerArrowSprite->setVisible(false);
    SoundController::playEffectSound(0);
    isPowerMode = false;
    isSelectingTarget = false;
    board->getCellMenu()->setEnabled(false);
    // isConfirmShown is still true here, which makes this call take the closing branch.
    // selectedPower and targetCell are left as they are.
    powerPopupShowAnim();
}

void GameScene::powerGrayCall() { closeConfirmation(); }

void GameScene::powerRedCall() {
    const int id = selectedPower;
    // Power and target are copied before the aim is ended, so what follows does not depend on what
    // closeConfirmation resets. Without a target an empty CellRef goes to the model's check.
    const CellRef target = targetCell ? CellRef{targetCell->getRow(), targetCell->getCollumn()} : CellRef{};
    // This only starts the slide. The power below is applied in the same call, while the popup is
    // still on its way down.
    closeConfirmation();
    // The target may have gone since it was chosen: then YES is a NO and spends nothing.
    if (model.isValidPowerTarget(id, target)) applyConfirmedPower(id, target);
}

void GameScene::applyConfirmedPower(int id, CellRef target) {
    // Every spend reads the stored stock again, so what was bought or pushed meanwhile counts.
    const PowerButton* b = buttonFor(id);
    const char* key = LevelTables::powerStockKey(id);
    const int stock = store()->getIntegerForKey(key, 0);
    powerStock[b->stockIndex] = stock;
    // If the stock has run out since the button was pressed, the button goes off and the model is
    // not called, so the board stays as it is.
    if (stock < 1) {
        if (CustomMenuItemImage* button = buttonOf(id)) button->setEnabled(false);
        return;
    }
    powerStock[b->stockIndex] = stock - 1;
    // The new count must be stored before updatePowerCount, which reads the store again: with 3 in
    // stock, 2 is written here and 2 is read back. Without this write the label would return to 3.
    store()->setIntegerForKey(key, stock - 1);
    // These keys count uses and only go up, apart from the stock. The hammer, the bomb and the
    // same-number power have one; the row, column and cross powers do not.
    if (id == kHammer) store()->setIntegerForKey("power hammer key", store()->getIntegerForKey("power hammer key", 0) + 1);
    if (id == kBombPowerId) store()->setIntegerForKey("power bomb key", store()->getIntegerForKey("power bomb key", 0) + 1);
    if (id == kSameNumberPowerId)
        store()->setIntegerForKey("power missile key", store()->getIntegerForKey("power missile key", 0) + 1);
    updatePowerCount();
    // The model comes last, so the spend is already stored when the turn begins.
    model.usePower(id, target);
}

// ---------------------------------------------------------------- effects

void GameScene::hammerUsed(int id) {
    // Checked before the sound, so a flower without a node gives neither sound nor jug.
    if (!eggOf(id)) return;
    SoundController::playEffectSound(9);
    hammerAnim(id);
}

void GameScene::hammerAnim(int id) {
    Egg* e = eggOf(id);
    if (!e) return;
    const eng::Vec2 at = e->getPosition() + eng::Vec2(40, 40);
    eng::SkeletonAnimation* jug = eng::SkeletonAnimation::createWithJsonFile("dovi.json", "dovi.atlas", 0.35f);
    jug->setAnimation(1, "attack", false);
    jug->setPosition(at);
    jug->runAction(eng::Sequence::create(eng::DelayTime::create(0.8f), eng::RemoveSelf::create()));
    // The jug is a child of the scene, not of the flower, so it plays to its end at 0.8 s even if
    // the flower's node goes first.
    addChild(jug, 5);
    // At 200 a second for 0.8 s about 160 drops are emitted, so the limit of 200 is never reached.
    eng::Node* water = waterSpray(200, 200, {1, 1, 1, 0.7f}, {1, 1, 1, 0.6f}, 0.8f);
    // The -40 takes back the jug's shift to the side: the water falls from 40 above the flower's
    // position, in line with it.
    water->setPosition(at + eng::Vec2(-40, 0));
    addChild(water, 5);
}

eng::Node* GameScene::waterSpray(int count, float perSecond, const eng::Color4F& start, const eng::Color4F& end,
                                 float seconds) {
    eng::ParticleConfig spray;
    spray.totalParticles = count;
    spray.emissionRate = perSecond;
    spray.duration = seconds;
    spray.posVar = eng::Vec2(5, 1);
    // A drop could live 3 s, but the node removes itself after `seconds`, and drops still in the
    // air vanish with it.
    spray.life = 3;
    // Gravity grows with the window height, so the fall looks alike on small and large screens.
    spray.gravity = eng::Vec2(0, -0.3f * winSize().height);
    spray.speed = 60;
    spray.speedVar = 20;
    spray.angle = 270;
    spray.angleVar = 20;
    spray.startSize = 8;
    spray.startColor = start;
    spray.endColor = end;
    eng::ParticleSystem* water = eng::ParticleSystem::createWithConfig(spray);
    water->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
    return water;
}

void GameScene::showDirectionPowerEffect(const eng::Vec2& from, const eng::Vec2& to, float angle) {
    eng::Sprite* stripe = eng::Sprite::create("horizontal_stripe.png");
    // The anchor lies just outside the left end, so the stripe grows away from the flower and
    // starts a little off its centre.
    stripe->setAnchorPoint(eng::Vec2(-0.05f, 0.5f));
    stripe->setPosition(from);
    stripe->setScale(0.1f, 1);
    stripe->setRotation(angle + 180);
    // Keeps the division below valid for a picture without width. A distance of 400 with a stripe
    // 200 wide gives a scale of 2.
    const float width = std::max(1.0f, stripe->getContentSize().width);
    stripe->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                            eng::ScaleTo::create(0.4f, from.distance(to) / width, 1), eng::RemoveSelf::create()));
    addChild(stripe, 5);
    eng::SkeletonAnimation* spark = eng::SkeletonAnimation::createWithJsonFile("horizontal_spark.json", "horizontal_spark.atlas", 1);
    spark->setAnimation(0, "animation", false);
    spark->setRotation(angle);
    spark->setPosition(from);
    spark->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f), eng::MoveTo::create(0.5f, to), eng::RemoveSelf::create()));
    addChild(spark, 5);
    eng::SkeletonAnimation* bee = eng::SkeletonAnimation::createWithJsonFile("bee.json", "bee.atlas", 0.4f);
    bee->setAnimation(1, "stand", true);
    bee->setPosition(from);
    bee->setScale(0.1f);
    const eng::Vec2 d = to - from;
    // The bee first hops 35 towards its goal while it grows. On an axis without travel the step is
    // 0, so a flight straight up starts with (0, 35).
    const eng::Vec2 step(d.x > 0 ? 35.0f : d.x < 0 ? -35.0f : 0.0f, d.y > 0 ? 35.0f : d.y < 0 ? -35.0f : 0.0f);
    bee->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.5f, 1), eng::EaseCircleIn(eng::MoveTo::create(0.5f, from + step))),
        eng::MoveTo::create(0.5f, to), eng::RemoveSelf::create()));
    addChild(bee, 5);
}

void GameScene::powerFired(int id, const std::vector<int>& reached) {
    Egg* p = eggOf(id);
    if (!p) return;
    // Lifts the firing flower above the others, which enter the scene at z 3.
    p->setLocalZOrder(5);
    const eng::Vec2 at = p->getPosition();
    eng::Label* plus = eng::Label::createWithTTF("+500", "ObelixPro-cyr.ttf", 25);
    plus->setTextColor(eng::Color4B(255, 224, 102, 255));
    plus->enableOutline(eng::Color4B(71, 35, 35, 255), 2);
    plus->setPosition(at + eng::Vec2(0, 48));
    // Two actions run side by side: the text rises for 1.2 s, and the fade starts at 0.8 s and
    // lasts 0.4 s, so both end together and the label is removed.
    plus->runAction(eng::MoveBy::create(1.2f, eng::Vec2(0, 80)));
    plus->runAction(eng::Sequence::create(eng::DelayTime::create(0.8f), eng::FadeOut::create(0.4f), eng::RemoveSelf::create()));
    if (eng::Node* parent = p->getParent()) parent->addChild(plus, 5);

    // The effects run to the edges of the board, whatever flowers are in `reached`; only the
    // same-number beams use that list.
    const eng::Rect box = board->getBoundingBox();
    const int type = model.board().flower(id).type;
    // A cross flower passes this test and the next one, so it sends out all four effects.
    if (type == kColumnEgg || type == kCrossEgg) {
        showDirectionPowerEffect(at, eng::Vec2(at.x, box.maxY()), 90);
        showDirectionPowerEffect(at, eng::Vec2(at.x, box.minY()), 270);
    }
    if (type == kRowEgg || type == kCrossEgg) {
        showDirectionPowerEffect(at, eng::Vec2(box.maxX(), at.y), 180);
        showDirectionPowerEffect(at, eng::Vec2(box.minX(), at.y), 0);
    }
    if (type == kSameNumberEgg && drawsSameNumberBeams) {
        for (int r : reached) {
            Egg* e = eggOf(r);
            // A flower in the list may have no node on the screen; it just gets no beam.
            if (!e) continue;
            const eng::Vec2 from = at + eng::Vec2(35, 40), to = e->getPosition() + eng::Vec2(35, 40);
            eng::Sprite* beam = eng::Sprite::create("sunflower efx.png");
            beam->setAnchorPoint(eng::Vec2(0.5f, 0));
            beam->setScale(0.5f, 0.1f);
            const eng::Vec2 d = to - from;
            // atan2 counts anticlockwise from the right, while the rotation turns clockwise from a
            // beam drawn upright. A target straight above gives 90 - 90 = 0 and one to the right
            // gives 90 - 0 = 90.
            beam->setRotation(90.0f - std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
            beam->setPosition(from);
            const float length = std::max(1.0f, beam->getContentSize().height);
            // Only the length grows, from the fixed foot at the firing flower until the tip
            // reaches the target.
            beam->runAction(eng::Sequence::create(eng::ScaleTo::create(0.4f, 0.5f, d.length() / length), eng::RemoveSelf::create()));
            addChild(beam, 5);
        }
    }
}

void GameScene::comboShown(int kind) { powerTextAnim(kind); }

void GameScene::powerTextAnim(int kind) {
    static const char* const kTexts[] = {"10+combo.png", "8+combo.png", "6+combo.png", "4+combo.png"};
    // Kinds run from 1 to 4, with 1 the largest combo: kind 1 shows the "10+" picture, kind 4 the
    // "4+" one. Anything else would index outside the table and shows nothing.
    if (kind < 1 || kind > 4) return;
    eng::Sprite* text = eng::Sprite::create(kTexts[kind - 1]);
    text->setPosition(Board::kWidth / 2, Board::kHeight / 2);
    text->setScale(0);
    text->setOpacity(0);
    text->runAction(eng::FadeIn::create(0.2f));
    // Growing, holding and drifting off take 0.8, 0.3 and 0.5 s. The separate fade-in is over
    // after 0.2 s, long before the fade-out begins, so the two never work on the opacity together.
    text->runAction(eng::Sequence::create(
        eng::ScaleTo::create(0.8f, 1), eng::DelayTime::create(0.3f),
        eng::Spawn::create(eng::MoveBy::create(0.5f, eng::Vec2(0, 0.15f * winSize().height)), eng::FadeOut::create(0.5f)),
        eng::RemoveSelf::create()));
    // As a child of the board the text is placed in board coordinates, which is why its centre
    // comes from the board's own size.
    board->addChild(text, 6);
}

// ---------------------------------------------------------------- the end of the level

void GameScene::winAnimationStarted() {
    const eng::Size win = winSize();
    eng::Sprite* banner = eng::Sprite::create("level completed.png");
    // The banner starts above the top edge and leaves the same way: 0.6 s in, 1 s at rest, 0.6 s
    // out, 2.2 s in all.
    banner->setPosition(win.width / 2, 1.1f * win.height);
    banner->runAction(eng::Sequence::create(
        eng::EaseBackOut(eng::MoveTo::create(0.6f, eng::Vec2(win.width / 2, win.height / 2))), eng::DelayTime::create(1.0f),
        eng::EaseBackIn(eng::MoveTo::create(0.6f, eng::Vec2(win.width / 2, 1.1f * win.height))), eng::RemoveSelf::create()));
    addChild(banner, 5);
}

void GameScene::levelWon(int score, int budgetLeft) {
    GameWinLayer* popup = GameWinLayer::create();
    if (!popup) return;
    popup->initComponents(score, budgetLeft);
    popup->setPosition(0, 0);
    // Layer 6 puts the popup over the flying effects and the banner, which use 5.
    addChild(popup, 6);
}

void GameScene::levelLost(int reason) {
    GameOverLayer* popup = GameOverLayer::create();
    if (!popup) return;
    popup->setScoreBoard(scoreBoard);
    popup->gameOverType(reason, model.score().targetType);
    // Out of room the level can only go on with the watering jug: a chosen power must be confirmed.
    if (reason == 3) noButton->setEnabled(false);
    addChild(popup, 6);
}
