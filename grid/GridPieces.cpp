/*
 * Builds and animates the cells, figures and items placed on a grid board. A factory makes the
 * object and runs its init, which sizes the piece and hangs skeletons, sprites or a tint under it
 * as children; later calls swap the animation or picture on those children. The enemy and the
 * collectible need a second call after creation, since their init leaves the figure or picture
 * unset. Cell size and door offset both come from the window width through the same fraction, so
 * they change together.
 */
#include "grid/GridPieces.h"

#include <algorithm>
#include <cstdio>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"

namespace {
eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
}  // namespace

// ---------------------------------------------------------------- EffectedCell

EffectedCell* EffectedCell::create() { return eng::createWith<EffectedCell>(); }

bool EffectedCell::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = winSize();
    setContentSize(eng::Size(0.11f * win.width, 0.1f * win.height));
    skeleton_ = eng::SkeletonAnimation::createWithJsonFile("bomb skeleton.json", "bomb skeleton.atlas", 1.0f);
    skeleton_->setAnimation(0, "Stand", true);
    skeleton_->setPosition(0.6f * getContentSize().width, 0.5f * getContentSize().height);
    addChild(skeleton_);
    return true;
}

// The growth and the "Action" animation start together and run independently. "Action" goes on
// track 0, so it replaces the looping "Stand", and as it does not loop the bomb does not return to
// idling by itself.
void EffectedCell::blastAnim() {
    skeleton_->runAction(eng::ScaleTo::create(0.8f, 2.0f));
    skeleton_->setAnimation(0, "Action", false);
}

// ---------------------------------------------------------------- CellGame

CellGame* CellGame::create(const std::string& normalImage, const std::string& selectedImage, Callback callback) {
    // Until autorelease the object belongs to this function alone, so a failed set-up deletes it
    // directly and returns nullptr. Afterwards the caller keeps the cell alive by adding it to a
    // parent.
    auto* cell = new CellGame();
    if (!cell->initCell(normalImage, selectedImage, std::move(callback))) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool CellGame::initCell(const std::string& normalImage, const std::string& selectedImage, Callback callback) {
    // The plain image-button set-up: a tap calls back at once, with no press animation (the cell
    // pulses instead); a pressed cell shows its selected picture.
    if (!eng::MenuItemImage::initWithNormalImage(normalImage, selectedImage, "", std::move(callback))) return false;
    setPressAnimationEnabled(false);
    setScale(1.0f);
    // The cell is a square exactly one pitch wide: in a window 1000 wide the side is 115.9, so
    // neighbouring cells touch without overlapping at scale 1.
    const float side = kGridCellFraction * winSize().width;
    setContentSize(eng::Size(side, side));
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Alpha 0 makes the tint invisible; it covers the cell's full square.
    eng::LayerColor* tint = eng::LayerColor::create(eng::Color4B(90, 0, 0, 0), side, side);
    tint->setPosition(0, 0);
    addChild(tint);
    // The pulse swings between 1.1 and 0.9, half a second each way, so one cycle lasts a second.
    // It scales the cell itself, so the pictures and other children pulse with it.
    runAction(eng::RepeatForever::create(eng::Sequence::create(eng::ScaleTo::create(kPulseHalf, kPulseUp),
                                                               eng::ScaleTo::create(kPulseHalf, kPulseDown))));
    return true;
}

int CellGame::getTopBorder() const {
    eng::log("Cell--- tb %d", topBorder_);
    return topBorder_;
}

int CellGame::getRightBorder() const {
    eng::log("Cell--- rb %d", rightBorder_);
    return rightBorder_;
}

int CellGame::getBottomBorder() const {
    eng::log("Cell--- bb %d", bottomBorder_);
    return bottomBorder_;
}

int CellGame::getLeftBorder() const {
    eng::log("Cell--- lb %d", leftBorder_);
    return leftBorder_;
}

int CellGame::getRow() const {
    eng::log("Cell--- row %d", row_);
    return row_;
}

int CellGame::getColumn() const {
    eng::log("Cell--- column %d", column_);
    return column_;
}

// Places each picture by the cell's current content size, so the size must be set first, as
// initCell does. A picture that is not there is skipped.
void CellGame::centrePictures() {
    const eng::Size s = getContentSize();
    for (eng::Node* picture : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
        if (!picture) continue;
        picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        picture->setPosition(0.5f * s.width, 0.5f * s.height);
    }
}

void CellGame::setDarkCell() {
    bomb = EffectedCell::create();
    bomb->setPosition(0, -5);
    addChild(bomb);
    // Stops every action on the cell, not just the pulse, and leaves the scale wherever the pulse
    // had brought it. Right after creation that is still 1.
    stopAllActions();
    isDarkCell = true;
}

// Does nothing on a cell that never went through setDarkCell, so callers need not check isDarkCell
// first.
void CellGame::bombAnim() {
    if (bomb) bomb->blastAnim();
}

// ---------------------------------------------------------------- Door

Door* Door::create() { return eng::createWith<Door>(); }

bool Door::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(181, 86));
    skeleton_ = eng::SkeletonAnimation::createWithJsonFile("door.json", "door.atlas", 1.0f);
    skeleton_->setPosition(0.5f * 181, 0.5f * 86);
    skeleton_->setAnimation(0, "stand", false);
    addChild(skeleton_);
    isOpen = false;
    return true;
}

// Reads the cell's position once, so place the cell first; moving it later does not carry the door
// along. With a window width of 1000 the pitch is 115.9, and a cell at (400, 500) puts the door at
// (284.1, 384.1).
void Door::setDoorPos(const eng::Node* cell) {
    const float s = kGridCellFraction * winSize().width;
    setPosition(cell->getPositionX() - s, cell->getPositionY() - s);
}

// isOpen turns true as the animation starts, not when it ends, so code that tests the flag does
// not wait for the door to finish opening.
void Door::doorOpen() {
    skeleton_->setAnimation(0, "open", false);
    isOpen = true;
}

void Door::doorClose() {
    skeleton_->setAnimation(0, "stand", false);
    isOpen = false;
}

// ---------------------------------------------------------------- Heero

Heero* Heero::create() { return eng::createWith<Heero>(); }

bool Heero::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(100, 100));
    skeleton_ = eng::SkeletonAnimation::createWithJsonFile("boy.json", "boy.atlas", 0.4f);
    skeleton_->setPosition(50, 50);
    skeleton_->setAnimation(0, "stand", true);
    addChild(skeleton_);
    return true;
}

// ---------------------------------------------------------------- Zombi

Zombi* Zombi::create() { return eng::createWith<Zombi>(); }

// Loads no skeleton: getSkeleton() returns nullptr until setZombi or setZombiOnly has run.
bool Zombi::init() { return eng::Layer::init(); }

// Drops any earlier skeleton first, so one object can change between enemy and shadow without
// showing both.
void Zombi::load(const char* json, const char* atlas) {
    if (skeleton_) skeleton_->removeFromParent();
    skeleton_ = eng::SkeletonAnimation::createWithJsonFile(json, atlas, 0.4f);
    // The idle loop sits on track 1, while the other pieces use track 0. An animation set on track
    // 0 therefore does not replace it; use track 1 to change the pose.
    skeleton_->setAnimation(1, "stand", true);
    setContentSize(eng::Size(100, 100));
    skeleton_->setPosition(50, 50);
    addChild(skeleton_);
}

void Zombi::setZombi(bool isEnemy) {
    isEnemy_ = isEnemy;
    if (isEnemy) load("zombie.json", "zombie.atlas");
    else load("zombie shadow.json", "zombie shadow.atlas");
}

void Zombi::setZombiOnly() {
    isEnemy_ = true;
    load("zombie.json", "zombie.atlas");
}

// ---------------------------------------------------------------- Wumblet

Wumblet* Wumblet::create() { return eng::createWith<Wumblet>(); }

bool Wumblet::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(100, 100));
    std::copy(std::begin(GridLevels::pictures()), std::end(GridLevels::pictures()), pictures_);
    picture_ = eng::Sprite::create();
    picture_->setPosition(0, 0);
    // The z orders 2 and 1 keep the picture in front of its highlight, whichever is added first.
    addChild(picture_, 2);
    highlight_ = eng::Sprite::create("gold hightlight.png");
    highlight_->setPosition(0, 0);
    highlight_->setScale(1.5f);
    addChild(highlight_, 1);
    return true;
}

// Only the picture breathes, between 0.85 and full size in a two-second cycle; the highlight stays
// at 1.5.
void Wumblet::breathe() {
    picture_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(1.0f, 0.85f), eng::ScaleTo::create(1.0f, 1.0f))));
}

void Wumblet::setWumblet(int index) {
    // The index is zero-based, one less than the level: level 5 passes 4 and reads pictures_[4].
    // The check comes before the array read, and a rejected index also starts no breathing.
    if (index < 0 || index >= GridLevels::LEVELS) {
        eng::log("Wumblet: no picture for index %d", index);
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "wumblet%d.png", pictures_[index]);
    picture_->setTexture(name);
    breathe();
}

void Wumblet::setBoll(int) {
    picture_->setTexture("boll.png");
    breathe();
}

// The picture and highlight are hidden singly because the collect skeleton is a child of the same
// layer; hiding the whole layer would hide the animation too.
void Wumblet::wumbletCollectAnimation() {
    eng::SkeletonAnimation* nut = eng::SkeletonAnimation::createWithJsonFile("nutskeleton.json", "nutskeleton.atlas", 0.8f);
    nut->setAnimation(0, "Action", false);
    picture_->setVisible(false);
    highlight_->setVisible(false);
    nut->setPosition(0, 0);
    addChild(nut, 1);
    // The delay runs on this layer, which therefore has to stay in the scene for the second that
    // the animation is given.
    runAction(eng::Sequence::create(eng::DelayTime::create(kRemoveDelay), eng::CallFunc::create([this] { removeWumblet(); })));
}

// Hiding comes first because removeFromParent can release the last reference, after which the
// object must not be touched.
void Wumblet::removeWumblet() {
    setVisible(false);
    removeFromParent();
}
