/*
 * Fills a scroll view with one SingleScoreItem per entry of run::bestRows, stacking upwards and
 * adding up the height as it goes. The total then sets the container's size and the starting
 * offset, so both calls must follow the loop. Leaving is by the back key, which goes through
 * backCall to the mode screen.
 */
#include "run/TopScoresLayer.h"

#include "app/SceneWith.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "hub/Layout.h"
#include "run/RunLayout.h"
#include "run/RunNavigation.h"
#include "run/RunTexts.h"
#include "run/SingleScoreItem.h"

eng::Scene* TopScoresLayer::createScene() { return screens::sceneWith(create()); }

TopScoresLayer* TopScoresLayer::create() { return eng::createWith<TopScoresLayer>(); }

bool TopScoresLayer::init() {
    if (!eng::Layer::init()) return false;
    // Asks for key events, which onKeyReleased needs to see the back key.
    setKeyboardEnabled(true);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    eng::Sprite* background = eng::Sprite::create("mode_screen_bg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    eng::Sprite* icon = eng::Sprite::create("leaderboard_icon.png");
    icon->setPosition(0.32f * win.width, 0.955f * win.height);
    addChild(icon);
    eng::Label* title = layout::label("Best scores", run::kObelix, 35, eng::Color4B(0, 89, 179, 255));
    title->setPosition(0.56f * win.width, 0.95f * win.height);
    addChild(title);

    eng::Layer* container = eng::Layer::create();
    list_ = eng::ScrollView::create(eng::Size(win.width, 0.82f * win.height), container);
    list_->setDirection(eng::ScrollView::Direction::VERTICAL);
    list_->setPosition(0, 0.02f * win.height);
    addChild(list_);

    // Stacked from the bottom: the last row of the list (Rush) first.
    const float gap = 0.01f * win.height;
    // Height used so far. With a gap of 10 and rows 120 high, the first row sits at 10 and the
    // second at 140.
    float top = 0;
    const auto rows = run::bestRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        SingleScoreItem* row = SingleScoreItem::createScore(it->first, it->second);
        // A row that failed to build takes no space, so no hole is left.
        if (!row) continue;
        const eng::Size s = row->getContentSize();
        row->setPosition((win.width - s.width) / 2, top + gap);
        container->addChild(row);
        top += gap + s.height;
    }
    list_->setContainerSize(eng::Size(win.width, top + gap));
    // Lines up the container's top with the view's top, so the list opens at Arcade. A view of 820
    // over a content of 1,440 gives an offset of -620.
    list_->setContentOffset(eng::Vec2(0, list_->getViewSize().height - (top + gap)));
    return true;
}

void TopScoresLayer::backCall(eng::Ref*) { run::openModeScreen(); }

void TopScoresLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::KEY_BACK) backCall(nullptr);
}
