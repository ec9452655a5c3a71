/*
 * Builds a scrolling grid of numbered buttons under a small menu that stays in place. The number
 * is both the button's tag and its label, and a tap passes it to the next scene through the store
 * instead of an argument. addGrid and cellPosition are static and keep no state, so another board
 * can lay itself out the same way. Two of the menu's buttons are created hidden, and their
 * handlers work on members of this layer.
 */
#include "ship/LeaderBoard.h"

#include "app/SceneWith.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "ship/ShipLayout.h"
#include "ship/Test.h"

using eng::Vec2;

eng::Scene* LeaderBoard::createScene() { return screens::sceneWith(create()); }

LeaderBoard* LeaderBoard::create() { return eng::createWith<LeaderBoard>(); }

bool LeaderBoard::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    const Vec2 o = eng::Director::getInstance()->getVisibleOrigin();

    backButton = eng::MenuItemImage::create("Back-button.png", "3.png", [this](eng::Ref* s) { back_again(s); });
    backButton->setPosition(o + Vec2(0.7f * vs.width, 0.9f * vs.height));
    slideButton = eng::MenuItemImage::create("Back-button.png", "3.png", [this](eng::Ref* s) { repleacescene_change(s); });
    slideButton->setPosition(0.7f * vs.width, 0.5f * vs.height);
    slideButton->setVisible(false);
    removeButton = eng::MenuItemImage::create("player5.png", "player5.png", [this](eng::Ref* s) { remove_images(s); });
    removeButton->setPosition(0.4f * vs.width, 0.5f * vs.height);
    removeButton->setVisible(false);
    // This menu hangs on the layer and not in the grid, so scrolling does not move it.
    eng::Menu* menu = eng::Menu::create(backButton, slideButton, removeButton);
    menu->setPosition(0, 0);
    addChild(menu, 1);

    // Must exist before the loop, which adds its buttons to the grid's container.
    grid = addGrid(this);
    for (int i = 0; i < kButtons; ++i) {
        auto* button = eng::MenuItemImage::create("Back-button.png", "3.png", [this](eng::Ref* s) { show_tags(s); });
        // Tags start at 1 while the cell index starts at 0: index 0 carries tag and label 1, and
        // index 59 carries 60.
        button->setTag(++buttonCount);
        button->setPosition(cellPosition(i));
        eng::Label* number = layout::label(shiplayout::num(buttonCount), "fonts/Marker Felt1.ttf", 25, eng::Color4B::WHITE);
        shiplayout::placeAt(number, button, 0.5f, 0.5f);
        button->addChild(number);
        // Each button gets a menu of its own at 0,0, so the position from cellPosition applies
        // directly in the container.
        eng::Menu* own = eng::Menu::create(button);
        own->setPosition(0, 0);
        grid->getContainer()->addChild(own, 1);
    }
    return true;
}

eng::ScrollView* LeaderBoard::addGrid(eng::Node* parent) {
    const eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    eng::ScrollView* view = eng::ScrollView::create(eng::Size(vs.width, 0.8f * vs.height));
    view->setDirection(eng::ScrollView::Direction::VERTICAL);
    // The container is taller than the view, which leaves something to scroll; its height is fixed
    // and does not follow the screen.
    view->setContainerSize(eng::Size(vs.width, kContentHeight));
    view->setPosition(eng::Director::getInstance()->getVisibleOrigin());
    parent->addChild(view);
    return view;
}

Vec2 LeaderBoard::cellPosition(int index) {
    const eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    const Vec2 o = eng::Director::getInstance()->getVisibleOrigin();
    constexpr float kColumns[] = {0.15f, 0.3f, 0.45f};
    // Integer division gives the row and the remainder the column. Index 7 is row 3, column 1, so
    // it lies at 0.3 of the width and 0.45 of the height. Rows count upwards from the bottom. A
    // negative index would read outside kColumns.
    const int row = index / 3 + 1;
    return o + Vec2(kColumns[index % 3] * vs.width, 0.15f * float(row) * vs.height);
}

void LeaderBoard::back_again(eng::Ref*) {}

void LeaderBoard::levelupdate_func1(eng::Ref*) {}

void LeaderBoard::show_tags(eng::Ref* sender) {
    // The tag belongs to the node, so a sender that is null or no node is ignored and nothing is
    // stored.
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    // Written before the next scene is created, so that scene can read the number while it builds
    // itself.
    shiplayout::store()->setIntegerForKey("image_show", button->getTag());
    eng::Director::getInstance()->replaceScene(Test::createScene());
}

void LeaderBoard::repleacescene_change(eng::Ref*) {
    const eng::Size vs = eng::Director::getInstance()->getVisibleSize();
    const Vec2 o = eng::Director::getInstance()->getVisibleOrigin();
    // Disabled while it moves, so a second tap cannot start another move. The wait of 1.6 s
    // outlasts the move of 1.5 s, so the button is enabled again only after it has arrived.
    slideButton->setEnabled(false);
    slideButton->runAction(eng::MoveTo::create(1.5f, o + Vec2(0.001f * vs.width, 0.5f * vs.height)));
    runAction(eng::Sequence::create(eng::DelayTime::create(1.6f), eng::CallFunc::create([this] { slideButton->setEnabled(true); })));
}

void LeaderBoard::remove_images(eng::Ref*) {
    // The entries are weak references: a sprite may be gone already, so each is tested before it
    // is removed.
    for (auto& image : images)
        if (image) image->removeFromParent();
    // Drops the references too, so a repeated call finds an empty list and does nothing.
    images.clear();
}
