/*
 * Runs a fixed lesson as a chain of texts, arrows and enemy answers, moved on by setNextHelp and
 * its counter helpStep. A text hands control back when it is dismissed, an arrow when its cell has
 * been tapped and the hero has moved, an answer when the enemy has made its steps. Each link has
 * to end in one call of setNextHelp: none stops the lesson, two skip a step. Taps pass through the
 * text layer to the board, so the script keeps the cells disabled except for the one showArrow
 * opens.
 */
#include "grid/HelpLevel.h"

#include "app/CommonNuts.h"
#include "app/CustomMenuItemImage.h"
#include "app/SceneWith.h"
#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "engine/sys.h"
#include "grid/GameLose.h"
#include "grid/GameWin2.h"
#include "grid/GridPieces.h"
#include "grid/GridScreen.h"
#include "grid/HelpLayerNuts.h"

namespace {
using Kind = GridBoard::EventKind;

eng::Size winSize() { return eng::Director::getInstance()->getWinSize(); }
eng::Vec2 handRest() { return eng::Vec2(0.5f * winSize().width, 0.15f * winSize().height); }

// The figures' first places stand this many pitches under their cells' centres.
constexpr float kStartBelow = 0.93f;
}  // namespace

eng::Scene* HelpLevel::createScene() { return screens::sceneWith(create()); }

HelpLevel* HelpLevel::create() { return eng::createWith<HelpLevel>(); }

bool HelpLevel::init() {
    if (!eng::Layer::init()) return false;
    setKeyboardEnabled(true);
    handIndex = 0;
    // Has to exist before buildBoard, which reads the door, the walls, both figures' cells and the
    // collectible from it.
    board_ = std::make_unique<GridBoard>(GridLevels::tutorial(), GridBoard::Rules::Tutorial);
    // The cells keep their own size, a pitch square.
    makeCells([this](eng::Ref* s) { cellTapped(s); });
    SoundController::playBackGroundMusic(2);
    addButtons();
    // Filled in by addBands through the pointer; the empty menu further down is hung on it.
    eng::LayerColor* green = nullptr;
    coinLabel = gridscreen::addBands(this, &green);

    gridscreen::addBackground(this);
    buildBoard();

    green->addChild(eng::Menu::create());
    helpLayer = HelpLayerNuts::create();
    addChild(helpLayer, 100);
    helpLayer->setSwallowTouches(false);  // the board below gets the taps too
    // Stays hidden through the first delay; showPopupAnim makes it visible.
    helpLayer->setVisible(false);
    runAction(eng::Sequence::create(eng::DelayTime::create(kFirstHelpDelay), eng::CallFunc::create([this] { setNextHelp(); })));
    return true;
}

void HelpLevel::buildBoard() {
    // The tutorial places its walls in each cell's own space, with rotations of its own.
    struct Edge {
        float fx, fy, rotation;
    };
    // Looked up by wall code: the place as a share of the cell's size, then the rotation. The
    // empty first entry keeps codes and places in step. In a cell of 100 by 100 the second entry
    // puts the wall at (47, 92), turned by 90.
    const Edge edges[] = {{}, {0.47f, 0.92f, 90}, {0.91f, 0.48f, 0}, {0.48f, 0, 90}, {0, 0.48f, 0}};
    placeCells(0);
    door = Door::create();
    door->setDoorPos(cells[size_t(board_->doorPos)]);
    addChild(door, 0);
    for (int n = 0; n < GridLevels::CELLS; ++n) {
        // The random number is drawn before the code is checked, so a cell without a wall uses one
        // up too. Moving the check above this line would change which pictures later walls get
        // from the same seed.
        eng::Sprite* wall = eng::Sprite::create(gridscreen::wallPicture(eng::sys::lrand48() % 100));
        wall->setScale(0.9f);
        const int code = board_->wallOf(n);
        if (code < GridLevels::WALL_TOP || code > GridLevels::WALL_LEFT) continue;
        CellGame* cell = cells[size_t(n)];
        const eng::Size s = cell->getContentSize();
        wall->setPosition(edges[code].fx * s.width, edges[code].fy * s.height);
        wall->setRotation(edges[code].rotation);
        cell->addChild(wall);
    }
    hero = Heero::create();
    hero->setPosition(gridscreen::startPlace(board_->heroPos, -1, kStartBelow));
    addChild(hero, 2);
    enemy = Zombi::create();
    enemy->setZombi(true);
    enemy->setPosition(gridscreen::startPlace(board_->enemyPos, -15, kStartBelow));
    addChild(enemy, 2);

    const int cell = board_->collectibleCell();
    const eng::Vec2 centre = gridscreen::cellCentre(cell);
    const eng::Size c = cells[size_t(cell)]->getContentSize();
    const float s = gridscreen::pitch();
    wumblet = Wumblet::create();
    wumblet->setWumblet(0);
    // Centre minus half a pitch is the lower left corner of the cell's square, and 0.45 of the
    // cell's size is added to that. In a cell as large as the pitch, the figure stands 0.05 of a
    // pitch left of and below the centre.
    wumblet->setPosition(centre.x - s / 2 + 0.45f * c.width, centre.y - s / 2 + 0.45f * c.height);
    addChild(wumblet);
    highlight = eng::Sprite::create("gold hightlight.png");
    highlight->setScale(1.5f);
    highlight->setPosition(centre);
    addChild(highlight);

    hand = eng::Sprite::create("HAND point.png");
    // An anchor above the picture's top edge makes the hand hang below the point it is placed at,
    // so it does not cover that point.
    hand->setAnchorPoint(eng::Vec2(0.5f, 1.2f));
    hand->setPosition(handRest());
    hand->setVisible(false);
    addChild(hand, 100);
}

// ---------------------------------------------------------------- the script

void HelpLevel::disableCells() {
    for (const eng::Ptr<CellGame>& c : cells) c->setEnabled(false);
}

// One call does one step and sets helpStep for the next. The start runs: 1 shows text 0, 2 opens
// arrow 0, the hero's move leads to 3 with text 1, its dismissal to 4 with the enemy's answer, and
// the end of that to 5 with arrow 1. At step 20 the switch falls to its default and nothing more
// happens. A new step needs its number in the right case group and all later numbers shifted.
void HelpLevel::setNextHelp() {
    disableCells();
    switch (helpStep) {
        case 1:
            helpStep = 2;
            helpLayer->helpCounter = 0;
            helpLayer->drawHelp();
            return;
        case 2:
            helpStep = 3;
            handIndex = 0;
            showArrow();
            return;
        case 3: case 6: case 8: case 10: case 13: case 15: case 17:
            ++helpStep;
            ++helpLayer->helpCounter;
            helpLayer->drawHelp();
            return;
        case 4: case 7: case 11: case 16: case 19:
            // Raised before the answer starts, because the answer itself ends in another
            // setNextHelp.
            ++helpStep;
            cellClickFunction(lastMove);
            return;
        // Step 14 comes straight after the text for the fourth hero move, so that move gets no
        // enemy answer: six arrows, five answers.
        case 5: case 9: case 12: case 14: case 18:
            ++helpStep;
            ++handIndex;
            showArrow();
            return;
        default: return;  // the lesson is over
    }
}

void HelpLevel::showArrow() {
    disableCells();
    // Checked before the path is read. Outside it no cell is opened and no hand is shown, so no
    // tap can carry the lesson on.
    if (handIndex < 0 || handIndex >= GridLevels::TUTORIAL_HAND_STEPS) return;
    const int target = GridLevels::tutorialHandPath()[handIndex];
    CellGame* cell = cells[size_t(target)];
    cell->setEnabled(true);
    // The arrow's direction comes from the difference between the target and the hero's cell: from
    // 25 to 19 it is -6, from 19 to 18 it is -1.
    cell->setRotation(GridBoard::arrowRotation(target - board_->heroPos));
    const eng::Vec2 centre = gridscreen::cellCentre(target);
    hand->setPosition(centre.x, centre.y + 0.1f * gridscreen::pitch());
    hand->setVisible(true);
    // Pulses for 0.35 s and rests for 1.5 s, without end. parkHand has to stop it before the next
    // arrow, or a second loop would run on the same sprite.
    hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.2f, 0.7f), eng::ScaleTo::create(0.15f, 1.0f), eng::DelayTime::create(1.5f))));
}

void HelpLevel::parkHand() {
    hand->setPosition(handRest());
    hand->stopAllActions();
}

void HelpLevel::cellTapped(eng::Ref* sender) {
    auto* cell = dynamic_cast<CellGame*>(sender);
    if (!cell) return;
    const int target = cell->getCellNumber();
    const int d = target - board_->heroPos;
    // Accepts just a difference of one cell or one row. Other taps return before anything has
    // changed, so the open arrow stays usable.
    if (d != -1 && d != 1 && d != -GridLevels::SIDE && d != GridLevels::SIDE) return;
    disableCells();
    // Kept for later: the enemy's answer starts in a separate setNextHelp call, often after a
    // text, and needs this direction then.
    lastMove = d;
    hand->setVisible(false);
    parkHand();
    if (!board_->heroStep(target)) return;
    board_->endTurn();  // the script, not the two-tap rule, decides what the player may tap
    moveFigure(hero, target);
    SoundController::playEffectSound(kEffectHeroStep);
    // The cell's effects are handled first and the script goes on after the answer delay, so a
    // collected figure or an opened door shows before the next text or answer.
    runAction(eng::Sequence::create(eng::CallFunc::create([this] { CheckCellType(); }),
                                    eng::DelayTime::create(kAnswerDelay), eng::CallFunc::create([this] { setNextHelp(); })));
}

// Plays the answer as one timed sequence. The game-over check comes before the enemy moves, so a
// hero already at the door is judged first, and again after its second step. The first step copies
// the hero's axis: -1 or +1 moves the enemy sideways, a row step up or down. ZombiMove makes the
// second one after another delay.
void HelpLevel::cellClickFunction(int d) {
    parkHand();
    if (d == -1) SoundController::playEffectSound(kEffectHeroStep);
    runAction(eng::Sequence::create(
        eng::DelayTime::create(kAnswerDelay), eng::CallFunc::create([this] { checkGameOver(); }),
        eng::CallFunc::create([this, d] {
            if (d == -1 || d == 1) ZombiHorMove();
            else if (d == -GridLevels::SIDE || d == GridLevels::SIDE) ZombiVerMove();
        }),
        eng::DelayTime::create(kAnswerDelay), eng::CallFunc::create([this] { ZombiMove(); }),
        eng::CallFunc::create([this] { checkGameOver(); }), eng::CallFunc::create([this] { checkHelpMove(); })));
}

// Resumes the script when the board has counted at least two enemy steps, then clears the count
// for the next answer. A count of 0 or 1 leaves the lesson where it stands.
void HelpLevel::checkHelpMove() {
    if (board_->enemyStepCount <= 1) return;
    board_->enemyStepCount = 0;
    setNextHelp();
}

// ---------------------------------------------------------------- the phases

void HelpLevel::CheckCellType() {
    // Turns the board's events into pictures and sounds, in the order the board lists them.
    for (const GridBoard::Event& e : board_->CheckCellType()) {
        switch (e.kind) {
            case Kind::Bomb:
                SoundController::playEffectSound(kEffectLose);
                cells[size_t(e.to)]->bombAnim();
                hero->setVisible(false);
                // The losing screen waits 0.4 s so that the explosion can be seen. This branch
                // plays the sound and adds the screen itself and does not go through levelLost.
                runAction(eng::Sequence::create(eng::DelayTime::create(kBombLoseDelay),
                                                eng::CallFunc::create([this] { addChild(GameLose::create(), 5); })));
                break;
            case Kind::Collected: {
                wumblet->setVisible(false);
                highlight->setVisible(false);
                eng::SkeletonAnimation* nut =
                    eng::SkeletonAnimation::createWithJsonFile("nutskeleton.json", "nutskeleton.atlas", 0.8f);
                nut->setAnimation(0, "Action", false);
                // The hidden figure keeps its position, so the animation can still take its place
                // from it.
                nut->setPosition(wumblet->getPosition());
                addChild(nut);
                SoundController::playEffectSound(kEffectCollect);
                addCoin();
                break;
            }
            case Kind::DoorOpened: door->doorOpen(); break;
            default: break;
        }
    }
}

void HelpLevel::levelWon() {
    hero->setVisible(false);
    SoundController::playEffectSound(kEffectWin);
    addChild(GameWin2::create(), 5);
}

void HelpLevel::levelLost() {
    SoundController::playEffectSound(kEffectLose);
    addChild(GameLose::create(), 5);
}
