// The level map's three gates: built waiting, shut or passed; a tap with enough stars opens the
// waiting one and unlocks the level after it.

#include "app/Common.h"
#include "app/CustomMenuItemImage.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/FlowerLook.h"
#include "flower/LevelSelectionScene.h"
#include "flower/LevelTables.h"
#include "flower/MapUnlockPopUp.h"
#include "hub/Layout.h"

using namespace flower;
using eng::Vec2;
using layout::store;

namespace {
eng::Label* gateNumber(int stars) {
    return caption(num(stars), kComic, 20, eng::Color4B::WHITE, eng::Color4B(54, 0, 0, 255), 2);
}

// The plate swings about its vertical axis between 40 and -40 degrees, 3 s each way.
eng::Action* plateSwing() {
    // The second argument is the starting angle and the third the sweep: 40 - 80 = -40, then -40 +
    // 80 = 40. Each half ends where the other begins, so the endless repeat has no jump.
    return eng::RepeatForever::create(eng::Sequence::create(eng::EaseCircleInOut(eng::OrbitCamera::create(3.0f, 40, -80)),
                                                            eng::EaseCircleInOut(eng::OrbitCamera::create(3.0f, -40, 80))));
}
}  // namespace

// Builds the gates in number order and appends each to gateButtons, so gate g is always
// gateButtons[g - 1]. openGate and greetNewLevel index by that rule. last_ and mapsCleared must be
// set before this runs, because they decide each gate's state.
void LevelSelectionScene::buildGates(eng::Menu* gateMenu) {
    for (int gate = 1; gate <= kGateCount; ++gate) {
        auto* button = imageButton("gate button.png", [this](eng::Ref* s) { levelGateClicked(s); });
        button->setDisabledImage("gate button disable.png");
        button->setPosition(float(gatePosXY[gate - 1][0]), float(gatePosXY[gate - 1][1]));
        button->setTag(gate);
        gateMenu->addChild(button);
        // A gate starts disabled and only the waiting one is enabled again, so shut and passed
        // gates show their disabled picture and take no taps.
        button->setEnabled(false);
        const bool waiting = gateWaiting(gate, last_, mapsCleared);
        if (waiting) button->setEnabled(true);

        eng::Sprite* plate = eng::Sprite::create(waiting ? "stars_num_plate.png" : "stars_num_plate_red.png");
        // Anchored at the middle of its top edge, the plate hangs down from the point it is placed
        // at.
        plate->setAnchorPoint(Vec2(0.5f, 1));
        layout::placeAt(plate, button, 0.53f, 0.3f);
        plate->setScale(0.85f, 1.0f);
        plate->runAction(plateSwing());
        eng::Label* stars = gateNumber(starsForGate(gate));
        layout::placeAt(stars, plate, 0.5f, 0.4f);
        plate->addChild(stars);
        button->addChild(plate, 2, TAG_GATE_PLATE);

        // This has to follow the adding of the plate, since showGatePassed finds the plate by its
        // tag and removes it.
        if (gatePassed(gate, last_)) showGatePassed(button, gate);
        gateButtons.push_back(button);
    }
}

// Gives a gate its passed look, both when the map is built and when openGate opens one. The
// achieved picture becomes the gate's disabled image, so it appears only because the gate is then
// disabled, which also ends its taps.
void LevelSelectionScene::showGatePassed(eng::MenuItemImage* gate, int number) {
    eng::Sprite* achieved = eng::Sprite::create("stars_achieved.png");
    achieved->setAnchorPoint(Vec2(0.5f, 0.65f));
    achieved->setScale(0.9f);
    eng::Label* stars = gateNumber(starsForGate(number));
    stars->setOpacity(200);
    stars->setPosition(achieved->getAnchorPointInPoints());
    achieved->addChild(stars);
    gate->removeChildByTag(TAG_GATE_PLATE);
    // The offset is relative to the gate: a gate 100 high puts the picture at 10, -30.
    achieved->setPosition(10, -0.3f * gate->getContentSize().height);
    gate->setDisabledImage(achieved);
    gate->setEnabled(false);
}

// The sender is not looked at: the gate is worked out from the stored level, as only the waiting
// gate is enabled.
void LevelSelectionScene::levelGateClicked(eng::Ref*) {
    SoundController::playEffectSound(18);
    collapsePhotoBundle();
    const int n = store()->getIntegerForKey("last_unlock_Level_flower", 1);
    if (n > 59) {
        if (MapUnlockPopUp* popup = MapUnlockPopUp::create()) addChild(popup, 20);
        return;
    }
    // Whole-number division: a level below kLevelsPerGate gives 0, which the next line turns away
    // together with numbers past the last gate.
    const int gate = n / kLevelsPerGate;
    if (gate < 1 || gate > kGateCount) return;
    // The star count is compared here and not in openGate, which opens the waiting gate for
    // whoever calls it.
    if (LevelTables::totalStar < starsForGate(gate)) {
        eng::MessageBox("Collect more stars to unlock gate.", "Message");
        return;
    }
    openGate();
}

void LevelSelectionScene::openGate() {
    const int gate = gateToOpen(store()->getIntegerForKey("last_unlock_Level_flower", 1), mapsCleared);
    eng::log("Gate Number :: %d", gate);
    // Only the waiting gate opens, and only once: any other call (a popup's, a second tap) does nothing.
    if (gate == 0 || gateOpening_[gate - 1] || gate > int(gateButtons.size())) return;
    // The stored level changes only when the delayed step below runs, so until then gateToOpen
    // would give the same gate again. Without this mark a second call within the 0.7 s would queue
    // a second unlock, and that one would move on one level further.
    gateOpening_[gate - 1] = true;
    eng::MenuItemImage* button = gateButtons[gate - 1];
    showGatePassed(button, gate);

    const Vec2 at = button->getPosition();
    eng::Node* heart = addHeart(at);
    eng::SkeletonAnimation* opening = eng::SkeletonAnimation::createWithJsonFile("Gate Animation.json", "Gate Animation.atlas", 1.0f);
    opening->setAnimation(0, "animation", true);
    opening->setPosition(at + Vec2(10, -10));
    mapContainer->addChild(opening, 1);
    eng::ParticleFireworks* firework = eng::ParticleFireworks::createWithTotalParticles(30);
    firework->setTexture("animation_star.png");
    firework->setPosition(at + Vec2(10, 0));
    mapContainer->addChild(firework, 1);

    // The effects may be gone before the delay ends, so the callback holds weak handles and
    // removes just those that still exist.
    eng::Weak<eng::Node> weakHeart = heart, weakOpening = opening, weakFirework = firework;
    runAction(eng::Sequence::create(eng::DelayTime::create(0.7f), eng::CallFunc::create([=] {
                                        for (const eng::Weak<eng::Node>& n : {weakHeart, weakOpening, weakFirework})
                                            if (eng::Node* node = n.get()) node->removeFromParent();
                                        unlockNextLevel();
                                    })));
}

// Moves the map on by one level. Levels count from 1 and levelButtons from 0, so with n = 15
// levelButtons[15] is level 16, the one being opened, and levelButtons[14] is level 15, the one
// just finished.
void LevelSelectionScene::unlockNextLevel() {
    const int n = store()->getIntegerForKey("last_unlock_Level_flower", 1);
    // Both n and n - 1 are used as indexes below; this keeps them inside the kMapLevels buttons.
    if (n < 1 || n >= kMapLevels) return;
    SoundController::playEffectSound(11);
    eng::MenuItemImage* next = levelButtons[n];
    eng::Node* heart = addHeart(next->getPosition());
    heart->runAction(eng::Sequence::create(eng::DelayTime::create(1.5f), eng::RemoveSelf::create()));
    // n is captured by value, so the popup is given the level before the unlock although the store
    // has moved on by then.
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0f),
                                    eng::CallFunc::create([this, n] { showOpenGateSharePopUp(n); })));

    next->setNormalImage("current level.png");
    next->setSelectedImage("current level.png");
    next->setEnabled(true);
    next->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(1.0f, 1.3f), eng::ScaleTo::create(1.0f, 1.0f))));
    eng::MenuItemImage* gateLevel = levelButtons[n - 1];
    gateLevel->setNormalImage("enable level.png");
    gateLevel->setSelectedImage("enable level.png");
    // Stopping the pulse can leave the button part way through its growth, so the scale is put
    // back to 1 by hand.
    gateLevel->stopAllActions();
    gateLevel->setScale(1.0f);
    // The stored level and last_ change together, so code that reads either one sees the same
    // level.
    store()->setIntegerForKey("last_unlock_Level_flower", n + 1);
    store()->flush();
    last_ = n + 1;
}
