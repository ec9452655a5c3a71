/*
 * Lays out a static grid of numbered tiles and, over it, a scrolling list whose rows each pair a
 * name label with a button. All nodes are made once in init; afterwards only the name texts
 * change. A button's tag is its row number, and menuCloseCallback2 turns that tag into an index
 * into nameLabels_, so tags and labels must stay in the same order.
 */
#include "duel/GamePlay.h"

#include <cstdio>
#include <string>

#include "app/SceneWith.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "hub/Layout.h"

namespace {
constexpr int kNames = 10;
const char* const kFont = "fonts/Marker Felt.ttf";

// The format must take exactly one int. Results longer than 47 characters would be cut off; the
// longest row text, "Name10selected", has 14.
std::string numbered(const char* format, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

eng::Label* text(const std::string& s) { return layout::label(s, kFont, 24, eng::Color4B::WHITE); }
}  // namespace

GamePlay* GamePlay::create() { return eng::createWith<GamePlay>(); }

eng::Scene* GamePlay::createScene() { return screens::sceneWith(create()); }

bool GamePlay::init() {
    if (!eng::Layer::init()) return false;
    eng::Director* d = eng::Director::getInstance();
    const eng::Vec2 o = d->getVisibleOrigin();
    const eng::Size v = d->getVisibleSize();
    const float W = v.width, H = v.height;

    eng::MenuItemImage* close = eng::MenuItemImage::create("CloseNormal.png", "CloseSelected.png",
                                                           [this](eng::Ref* s) { menuCloseCallback1(s); });
    close->setPosition(o.x + W / 3, o.y + close->getContentSize().height / 2);
    eng::Menu* menu = eng::Menu::create(close);
    menu->setPosition(0, 0);
    addChild(menu, 1);

    eng::Label* count = text(numbered("count%d", eng::UserDefault::getInstance()->getIntegerForKey("count", 0)));
    count->setPosition(o.x + 0.12f * W, o.y + 0.95f * H);
    addChild(count);

    // Here row_ moves across and column_ moves up, so the numbers run left to right from the
    // bottom line. For example, row_ 2 and column_ 3 give 2 + 4 * 2 = 10, at x = W/2 - 90 and y =
    // H - 90 from the visible origin.
    for (row_ = 1; row_ <= 4; ++row_) {
        for (column_ = 1; column_ <= 3; ++column_) {
            const eng::Vec2 p(o.x + float(row_) * W / 4 - 90, o.y + float(column_) * H / 3 - 90);
            eng::Sprite* tile = eng::Sprite::create("FB.png");
            tile->setPosition(p);
            addChild(tile);
            eng::Label* caption = text(numbered("count%d", row_ + 4 * (column_ - 1)));
            caption->setPosition(p);
            addChild(caption);
        }
    }

    // The content is 1.2 H high in a window of 0.8 H, which leaves 0.4 H to scroll.
    const eng::Size content(0.6f * W, 1.2f * H);
    listLayer_ = eng::LayerColor::create(eng::Color4B(255, 0, 0, 100), content.width, content.height);
    eng::ScrollView* list = eng::ScrollView::create(eng::Size(0.6f * W, 0.8f * H), listLayer_);
    list->setDirection(eng::ScrollView::Direction::VERTICAL);
    list->setPosition(o.x + 0.3f * W, o.y + 0.1f * H);
    list->setContainerSize(content);
    addChild(list);

    // Rows are 1.4 tenths of the content apart from the top, so the last three fall below it.
    eng::Menu* rows = eng::Menu::create();
    rows->setPosition(0, 0);
    for (int i = 1; i <= kNames; ++i) {
        // A row step is 1.4 * 1.2 H / 10 = 0.168 H: row 1 sits at 1.032 H and row 7 at 0.024 H.
        const float y = 1.2f * H - float(i) * 1.4f * content.height / 10;
        eng::Label* name = text(numbered("Name%d", i));
        name->setPosition(0.2f * W, y);
        listLayer_->addChild(name);
        nameLabels_.push_back(name);
        eng::MenuItemImage* pick = eng::MenuItemImage::create("BtnN.png", "BtnStd.png",
                                                              [this](eng::Ref* s) { menuCloseCallback2(s); });
        // Tags start at 1, because menuCloseCallback2 takes 0 to mean that no row was picked.
        pick->setTag(i);
        pick->setPosition(0.4f * W, y);
        rows->addChild(pick);
        eng::Label* select = text("select");
        select->setPosition(0.4f * W, y);
        // Order 1 draws the word over its button, whose menu joins the layer at the default order.
        listLayer_->addChild(select, 1);
    }
    listLayer_->addChild(rows);
    return true;
}

void GamePlay::menuCloseCallback1(eng::Ref*) {}

void GamePlay::menuCloseCallback2(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    const int picked = item ? item->getTag() : 0;
    if (picked < 1 || picked > int(nameLabels_.size())) return;
    eng::log("pen2-------%d", picked);
    // Every name is rewritten, so the earlier pick loses its mark without being remembered, and
    // picking the same row twice changes nothing.
    for (int k = 1; k <= int(nameLabels_.size()); ++k)
        nameLabels_[size_t(k - 1)]->setString(numbered(k == picked ? "Name%dselected" : "Name%d", k));
}
