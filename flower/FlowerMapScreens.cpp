// The flower level map and its popups for the runner's `--open`.

#include <algorithm>
#include <string>

#include "app/Common.h"
#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "flower/LevelMapRules.h"
#include "flower/LevelSelectionScene.h"
#include "flower/LevelTables.h"

namespace {

// A player who has reached level `newest`: every earlier level won with one to three stars, and
// every gate before it opened.
void reachLevel(int newest) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("last_unlock_Level_flower", newest);
    store->setIntegerForKey("maps_cleared", (newest - 1) / flower::kLevelsPerGate);
    for (int level = 1; level < newest; ++level) {
        const int stars = 3 - level % 3;
        const int base = LevelTables::goal(level) == flower::kScoreGoal ? LevelTables::scoreTarget(level) : 100000;
        const double factor = stars == 3 ? 1.5 : stars == 2 ? 1.25 : 1.0;
        store->setIntegerForKey(std::to_string(level) + "levelScore", int(base * factor) + 1);
    }
}

// The player reached the flower game through the game zone, past every bubble of the map's tutorial.
void pastTheMapTutorial() {
    open_screens::afterTheMapTutorial();
    eng::UserDefault::getInstance()->setBoolForKey("key_tutorial4", true);
}

// The game zone pushes the level map over the world map.
LevelSelectionScene* openLevelMap() {
    eng::Scene* scene = LevelSelectionScene::createScene();
    eng::Director::getInstance()->pushScene(scene);
    return dynamic_cast<LevelSelectionScene*>(scene->getChildByTag(LevelSelectionScene::TAG_SCREEN));
}

// The level map's shop and achievement buttons replace it with their screen.
open_screens::Entry fromLevelMap(const char* name, const char* what, void (LevelSelectionScene::*button)(eng::Ref*)) {
    return {name, "", what, [button](const std::string&, std::string& error) {
                LevelSelectionScene* map = openLevelMap();
                if (!map) {
                    error = "the flower level map did not open";
                    return false;
                }
                (map->*button)(nullptr);
                return true;
            },
            pastTheMapTutorial};
}

const open_screens::Registrar kShop(fromLevelMap("flower-shop", "the flower power shop, from the level map",
                                                 &LevelSelectionScene::shopClick));
const open_screens::Registrar kAchievements(fromLevelMap("flower-achievements",
                                                         "the flower achievements, from the level map",
                                                         &LevelSelectionScene::achievementClick));

const open_screens::Registrar kStart(
    {"flower-start", "N", "the level-start popup of flower level N over the level map",
     [](const std::string& arg, std::string& error) {
         int level = 0;
         if (!open_screens::parseNumberArg("flower-start", arg, 1, flower::kMapLevels, level, error)) return false;
         eng::UserDefault* store = eng::UserDefault::getInstance();
         if (store->getIntegerForKey("last_unlock_Level_flower", 1) < level) reachLevel(level);
         LevelSelectionScene* map = openLevelMap();
         if (!map) return false;
         // As a tap on the level's button opens it.
         Common::currentLevel = level;
         LevelSelectionScene::isLevelClick = true;
         map->gameSceneCall();
         return true;
     },
     pastTheMapTutorial});

const open_screens::Registrar kMap(
    {"flower-map", "N", "the flower level map (=N: as a player who has reached level N, 1..50)",
     [](const std::string& arg, std::string& error) {
         if (!arg.empty()) {
             int newest = 0;
             if (!open_screens::parseNumberArg("flower-map", arg, 1, flower::kMapLevels, newest, error)) return false;
             reachLevel(newest);
         }
         return openLevelMap() != nullptr;
     },
     pastTheMapTutorial});

}  // namespace
