#pragma once
// A stage for the flower level map: the world map running with the level map pushed over it, as
// the game zone opens it, with the flower game's process-wide flags back at their start values.

#include <string>

#include "app/CustomMenuItemImage.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "flower/Achievement.h"
#include "flower/DailyRewardPopup.h"
#include "flower/LevelSelectionScene.h"
#include "flower/LevelStartPopup.h"
#include "flower/LevelTables.h"
#include "flower_stage.h"
#include "hub/MapLayer.h"
#include "support/map_stage.h"

namespace flower_test {

/// Start values of the statics the flower screens share.
inline void resetFlowerStatics() {
    Common::currentLevel = 1;
    Common::isNewLevelUnlocked = false;
    Common::isComeFromMapScreen = false;
    LevelStartPopup::isLevelPopupShow = false;
    LevelSelectionScene::isLevelClick = false;
    LevelTables::totalStar = 0;
    for (int& claimed : AchievementCell::arr_AchivementCollect) claimed = 0;
}

/// The picture a button shows now.
inline std::string picture(const eng::MenuItemImage* button) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(button->getShownImage());
    return sprite ? sprite->getFileName() : "<none>";
}

class LevelMapStage : public FlowerStage {
public:
    LevelMapStage() {
        resetFlowerStatics();
        eng::test::markTutorialShown();
    }
    ~LevelMapStage() { resetFlowerStatics(); }

    int stored(const std::string& key, int fallback = 0) const { return store()->getIntegerForKey(key, fallback); }
    /// Lets the host report `days` for the daily gold box.
    static void hostDays(int days) {
        eng::InProcessHost::setResult(AppActivityClassName, "getDaysSpentSinceLastEgg", "(I)I", days);
    }

    /// The world map with a new level map pushed over it; returns the level map.
    LevelSelectionScene* openFromWorldMap() {
        run(MapLayer::createScene());
        director()->pushScene(LevelSelectionScene::createScene());
        step();
        return levelMap();
    }
    /// A new level map in place of the running scene (as the flower popups return to it).
    LevelSelectionScene* rebuild() {
        director()->replaceScene(LevelSelectionScene::createScene());
        step();
        return levelMap();
    }
    LevelSelectionScene* levelMap() const {
        return scene() ? dynamic_cast<LevelSelectionScene*>(scene()->getChildByTag(LevelSelectionScene::TAG_SCREEN))
                       : nullptr;
    }
    template <class Popup>
    Popup* popup() const {
        LevelSelectionScene* map = levelMap();
        return map ? findType<Popup>(map) : nullptr;
    }
    /// Taps level `n`'s button, then lets the tap's action run.
    void tapLevel(int n) {
        tapNode(levelMap()->levelButtons[size_t(n - 1)]);
        advance(0.4);
    }
    static std::string text(const eng::Label* label) { return label ? label->getString() : "<no label>"; }
};

}  // namespace flower_test
