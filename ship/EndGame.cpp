/*
 * Shows the result of a finished run from values the store already holds: init reads the times and
 * coins, builds the fixed background and coin count, and queues six slides. Each slide creates its
 * own element off its resting place and eases it in, so the buttons do not exist until their turn
 * comes. The reward button changes the coin total in the store and the figures on screen together,
 * guarded by canDouble. The other buttons replace the scene.
 */
#include "ship/EndGame.h"

#include <cstdio>

#include "app/SceneWith.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "ship/RunGame.h"
#include "ship/ShipLayout.h"
#include "ship/ShipRules.h"
#include "ship/StartScene.h"
#include "ship/custom.h"

using eng::Vec2;
using shiplayout::store;
using shiplayout::visiblePoint;

eng::Scene* EndGame::createScene() { return screens::sceneWith(create()); }

EndGame* EndGame::create() { return eng::createWith<EndGame>(); }

bool EndGame::init() {
    if (!eng::Layer::init()) return false;
    // Arms the reward for this screen. The flag lives in the layer and is not stored.
    canDouble = true;
    bestSeconds = store()->getIntegerForKey(ship::kKeyBestSeconds, 0);
    runSeconds = store()->getIntegerForKey(ship::kKeyRunSeconds, 0);
    // Kept as a member because reward adds this amount to the total and then shows it doubled.
    runCoins = store()->getIntegerForKey(ship::kKeyRunCoins, 0);

    background = shiplayout::whiteLayer(this);
    eng::Sprite* panel = eng::Sprite::create("gameover/background.png");
    shiplayout::placeAt(panel, background, 0.5f, 0.5f);
    background->addChild(panel);
    eng::Sprite* coin = eng::Sprite::create("coin.png");
    shiplayout::placeAt(coin, background, 0.45f, 0.48f);
    background->addChild(coin);
    coinLabel = shiplayout::label(shiplayout::num(runCoins), 40, eng::Color4B(166, 166, 166, 255));
    // Anchored at the lower left corner, so a longer number grows to the right, away from the coin
    // picture.
    coinLabel->setAnchorPoint(Vec2(0, 0));
    shiplayout::placeAt(coinLabel, background, 0.5f, 0.45f);
    background->addChild(coinLabel, 1);

    schedule([this](float dt) { rewardtimer(dt); }, 1.0f, "rewardtimer");
    std::vector<eng::Action*> steps;
    // The gap goes before each slide but the first: slide 0 starts at once, slide 1 after 0.2 s
    // and slide 5 after 1.0 s. A slide's move lasts 1 s, so neighbouring moves overlap.
    for (int i = 0; i < 6; ++i) {
        if (i > 0) steps.push_back(eng::DelayTime::create(kSlideGap));
        // The index is captured by value, because the callback runs long after the loop variable
        // is gone.
        steps.push_back(eng::CallFunc::create([this, i] { slide(i); }));
    }
    runAction(eng::Sequence::createWithVector(steps));
    return true;
}

void EndGame::slideIn(eng::Node* node, Vec2 to) {
    // The elastic ease overshoots the target and swings back before it settles there.
    node->runAction(eng::Ease::create(eng::EaseKind::ElasticOut, eng::MoveTo::create(1.0f, to)));
}

void EndGame::slide(int index) {
    const eng::Size bs = background->getContentSize();
    // Turns fractions of the background into a point in its own coordinates. It suits children of
    // the background; the lower buttons hang on the layer itself and use visiblePoint.
    auto onBackground = [bs](float fx, float fy) { return Vec2(fx * bs.width, fy * bs.height); };
    // Makes a one-picture button in a menu of its own. The menu is put at 0,0 so that the item's
    // position counts directly in the parent's coordinates. The item is returned, not the menu,
    // since the item is what slides.
    auto button = [this](const char* picture, void (EndGame::*tap)(eng::Ref*), Vec2 from, eng::Node* parent) {
        auto* item = eng::MenuItemImage::create(picture, picture, [this, tap](eng::Ref* s) { (this->*tap)(s); });
        item->setPosition(from);
        eng::Menu* menu = eng::Menu::create(item);
        menu->setPosition(0, 0);
        parent->addChild(menu, 1);
        return item;
    };
    switch (index) {
        case 0: {
            eng::Sprite* score = eng::Sprite::create("gameover/score.png");
            score->setPosition(onBackground(0.5f, 1));
            background->addChild(score, 1);
            char text[48];
            // Two ints of at most 11 characters each plus the fixed text need about 30 characters,
            // so 48 hold any values. A best of 12 and 5 reads BEST- 12:5".
            std::snprintf(text, sizeof text, "BEST- %d:%d\"", bestSeconds, store()->getIntegerForKey(ship::kKeyBestSub, 0));
            eng::Label* best = shiplayout::label(text, 38, eng::Color4B::BLACK);
            shiplayout::placeAt(best, score, 0.5f, 0.3f);
            score->addChild(best);
            eng::Label* run = shiplayout::label(
                shiplayout::clockText(runSeconds, store()->getIntegerForKey(ship::kKeyRunSub, 0)), 72, eng::Color4B::BLACK);
            shiplayout::placeAt(run, score, 0.5f, 0.65f);
            score->addChild(run);
            // The texts are children of the score picture, so moving the picture from the top edge
            // down to 0.7 carries them along.
            slideIn(score, onBackground(0.5f, 0.7f));
            break;
        }
        case 1: {
            // Starts centred on the background's right edge and moves left to the middle at the
            // same height.
            eng::MenuItemImage* item = button("gameover/reward.png", &EndGame::reward, onBackground(1, 0.39f), background);
            eng::Label* caption = shiplayout::label("Double your coins", 24, shiplayout::kDark);
            shiplayout::placeAt(caption, item, 0.5f, 0.5f);
            item->addChild(caption);
            slideIn(item, onBackground(0.5f, 0.39f));
            break;
        }
        case 2:
            // The rate-us button starts a new run.
            slideIn(button("gameover/rateus.png", &EndGame::menuRestart, onBackground(1, 0.27f), background),
                    onBackground(0.5f, 0.27f));
            break;
        case 3:
            // Starts on the bottom edge a little to the left, at 0.25, so it rises at a slight
            // slant to 0.3.
            slideIn(button("home.png", &EndGame::menuHome, visiblePoint(0.25f, 0), this), visiblePoint(0.3f, 0.15f));
            break;
        case 4:
            slideIn(button("start/shop.png", &EndGame::menuSet, visiblePoint(0.5f, 0), this), visiblePoint(0.5f, 0.15f));
            break;
        case 5:
            slideIn(button("gameover/replay.png", &EndGame::menuRestart, visiblePoint(0.7f, 0), this),
                    visiblePoint(0.7f, 0.15f));
            break;
        default:
            break;
    }
}

void EndGame::reward(eng::Ref*) {
    eng::log("reward time/////");
    // A second tap would add the already doubled runCoins, so it stops here.
    if (!canDouble) return;
    // The run's coins were already counted in the total during the run; they now count twice.
    store()->setIntegerForKey(ship::kKeyCoins, store()->getIntegerForKey(ship::kKeyCoins, 0) + runCoins);
    // Must follow the store update, which adds the single amount. With a total of 500 and 40 coins
    // from the run, the total becomes 540 and the label shows 80.
    runCoins *= 2;
    coinLabel->setString(shiplayout::num(runCoins));
    canDouble = false;
    auto* burst = eng::ParticleExplosion::createWithTotalParticles(500);
    burst->setTexture("coin.png");
    burst->setEmissionRate(500);
    burst->setSpeed(200);
    burst->setStartSize(30);
    shiplayout::placeAt(burst, background, 0.5f, 0.5f);
    background->addChild(burst);
}

void EndGame::rewardtimer(float) {}

void EndGame::menuRestart(eng::Ref*) { eng::Director::getInstance()->replaceScene(RunGame::createScene()); }

void EndGame::menuHome(eng::Ref*) { eng::Director::getInstance()->replaceScene(StartScene::createScene()); }

void EndGame::menuSet(eng::Ref*) { eng::Director::getInstance()->replaceScene(custom::createScene()); }
