/*
 * Shows two buttons, each of which replaces this scene with a newly created one, so no state
 * passes from here to the duel or the trainer.
 */
#include "duel/StartGame.h"

#include "app/SceneWith.h"
#include "duel/DuelWidgets.h"
#include "duel/GamePlayScene.h"
#include "duel/GameTraining.h"
#include "engine/director.h"
#include "engine/menu.h"

StartGame* StartGame::create() { return eng::createWith<StartGame>(); }

eng::Scene* StartGame::createScene() { return screens::sceneWith(create()); }

bool StartGame::init() {
    if (!eng::Layer::init()) return false;
    const duel_ui::Visible v = duel_ui::Visible::current();
    // Captures by reference, which holds because it is called only within init. The caption is the
    // button's child, so the scale of 3 enlarges its size 12 text as well.
    auto button = [&](const char* caption, float fy, eng::MenuItem::Callback call) {
        eng::MenuItemImage* b = eng::MenuItemImage::create("BtnN.png", "BtnN.png", std::move(call));
        b->setScale(3);
        b->setPosition(v.at(0.5f, fy));
        duel_ui::addButtonCaption(b, caption, "fonts/arial.ttf", 12);
        return b;
    };
    eng::Menu* menu = eng::Menu::create(button("START MATCH", 0.5f, [this](eng::Ref* s) { Match_Start(s); }),
                                        button("TRAINING MODE", 0.35f, [this](eng::Ref* s) { Training_Start(s); }));
    // At (0, 0) the menu leaves the buttons where Visible::at placed them.
    menu->setPosition(0, 0);
    addChild(menu, 1);
    return true;
}

void StartGame::Match_Start(eng::Ref*) { eng::Director::getInstance()->replaceScene(GamePlayScene::createScene()); }

void StartGame::Training_Start(eng::Ref*) { eng::Director::getInstance()->replaceScene(GameTraining::createScene()); }
