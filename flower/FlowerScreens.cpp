// The flower game's screens for the runner's `--open`.

#include <functional>

#include "app/Common.h"
#include "app/OpenScreens.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/FirstTimeHelp.h"
#include "flower/GameScene.h"
#include "flower/ScoreBoardLayer.h"

namespace {

// The board of a level as its file lays it out, under its score board, with no play on it.
eng::Scene* boardPreview(int level) {
    // Set before any node is built, because the board's drawing calls further down are given no
    // level number. The score board gets the number directly.
    Common::currentLevel = level;
    eng::Scene* scene = eng::Scene::create();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* background = eng::Sprite::create("game bg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    scene->addChild(background);

    ScoreBoardLayer* scoreBoard = ScoreBoardLayer::create();
    scoreBoard->setCurrentLavel(level);
    scoreBoard->addScoreBoard();
    // Its height is taken off the window's, so its top edge meets the window's top: a score board
    // 100 high in a window 960 high sits at y = 860.
    scoreBoard->setPosition(0, win.height - scoreBoard->getContentSize().height);
    scene->addChild(scoreBoard, 2);

    Board* board = Board::create();
    // A layer that ignores its anchor point is placed by its lower left corner. With this switched
    // off, the anchor of one half below makes the position mean the board's centre.
    board->setIgnoreAnchorPointForPosition(false);
    board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    board->setPosition(0.5f * win.width, 0.44f * win.height);
    // The board joins the scene before it draws its structure, which is handed the same scene. Its
    // order of 4 puts it above the score board's 2.
    scene->addChild(board, 4, 1);
    board->drawBoardStructure(scene);
    board->drawLevel(nullptr);
    board->addHighlightSprite();
    return scene;
}

const open_screens::Registrar kBoard({"flower-board", "N", "the board of flower level N as its level file lays it out",
                                      [](const std::string& arg, std::string& error) {
                                          int level = 0;
                                          // A missing or out-of-range number ends here, before the
                                          // running scene is replaced, so a bad argument leaves
                                          // the screen as it was.
                                          if (!open_screens::parseNumberArg("flower-board", arg, 1, 50, level, error))
                                              return false;
                                          eng::Director::getInstance()->replaceScene(boardPreview(level));
                                          return true;
                                      }});

// The play scene of a level, as the level-start popup's Play opens it.
GameScene* openLevel(int level) {
    // GameScene::createScene takes no level, so the number is handed over in Common::currentLevel
    // and has to be set first.
    Common::currentLevel = level;
    eng::Scene* scene = GameScene::createScene();
    eng::Director::getInstance()->replaceScene(scene);
    // The play scene is looked for as the first child of the scene that wraps it. The result is
    // null when there is no child or the first one is of another type, so callers that go on to
    // use the game must test it.
    return scene->getChildren().empty() ? nullptr : dynamic_cast<GameScene*>(scene->getChildren().front());
}

const open_screens::Registrar kLevel({"flower-level", "N", "the play scene of flower level N",
                                      [](const std::string& arg, std::string& error) {
                                          int level = 0;
                                          if (!open_screens::parseNumberArg("flower-level", arg, 1, 50, level, error))
                                              return false;
                                          // The returned game is not needed here: the entry
                                          // succeeds once the scene has been replaced.
                                          openLevel(level);
                                          return true;
                                      }});

const open_screens::Registrar kPause({"flower-pause", "", "the pause popup over the play scene of flower level 1",
                                      [](const std::string&, std::string&) {
                                          // The pause is an action of the game node itself, run a
                                          // second after the entry has already answered true. The
                                          // popup is therefore not up yet when this function
                                          // returns.
                                          GameScene* game = openLevel(1);
                                          if (!game) return false;
                                          // Once the level has started, as a player pressing pause would.
                                          game->runAction(eng::Sequence::create(
                                              eng::DelayTime::create(1.0f),
                                              eng::CallFunc::create([game] { game->backCall(nullptr); })));
                                          return true;
                                      }});

const open_screens::Registrar kTutorial({"flower-tutorial", "", "the tutorial of flower level 1, its ten steps from the first",
                                         [](const std::string&, std::string&) {
                                             // Level 1 is the one replayLevel sends back to the
                                             // tutorial, so the number must match for a replay to
                                             // land here again.
                                             Common::currentLevel = 1;
                                             eng::Director::getInstance()->replaceScene(FirstTimeHelp::createScene());
                                             return true;
                                         }});

// Ends the level once its first flower waits: the rows of the start and their cascade are over, so
// no turn of the level's own can end it a second time.
void whenTheFirstFlowerWaits(GameScene* game, std::function<void(GameScene*)> end) {
    // Looks ten times a second instead of waiting a fixed time, since the length of the opening
    // cascade depends on how the rows fall.
    game->schedule(
        [game, end](float) {
            // Both conditions are needed: the board must have finished its own moves, and the
            // player must be allowed to act.
            if (game->model.isBusy() || !game->model.isInputEnabled()) return;
            // Stopped before `end` runs, so a later tick cannot end the level twice. The name has
            // to be the one given to schedule, or the timer would go on.
            game->unschedule("endTheLevel");
            end(game);
        },
        0.1f, "endTheLevel");
}

// A level of the play scene played to its end, for the popups that end it.
const open_screens::Registrar kWin({"flower-win", "", "the win popup over level 2 won with 3 moves left",
                                    [](const std::string&, std::string&) {
                                        // The entry returns true once the wait is set up; the win
                                        // itself follows later from the timer.
                                        GameScene* game = openLevel(2);
                                        if (!game) return false;
                                        whenTheFirstFlowerWaits(game, [](GameScene* g) {
                                            // The score goes into the model first, then
                                            // scoreChanged passes it on. The 30000 and the 3 moves
                                            // given to levelWon repeat the values set just before,
                                            // so keep each pair equal when changing them.
                                            g->model.score().currentScore = 30000;
                                            g->scoreChanged();
                                            g->setBudgetLeft(3);
                                            g->levelWon(30000, 3);
                                        });
                                        return true;
                                    }});

const open_screens::Registrar kOver({"flower-over", "", "the game-over popup over level 4 out of moves",
                                     [](const std::string&, std::string&) {
                                         // Nothing here calls for the popup directly. The budget
                                         // is set to 0 and the next flower is then asked for, so
                                         // the level ends by its own check for moves left. The
                                         // order matters: asked for first, the flower would still
                                         // find moves.
                                         GameScene* game = openLevel(4);
                                         if (!game) return false;
                                         whenTheFirstFlowerWaits(game, [](GameScene* g) {
                                             g->setBudgetLeft(0);
                                             g->setNewDropEgg();
                                         });
                                         return true;
                                     }});

}  // namespace
