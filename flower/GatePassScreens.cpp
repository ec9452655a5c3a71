// The gate-pass popup for the runner's `--open`; no running screen opens it.

#include <utility>

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "flower/GateUnlockMessagesPopuP.h"
#include "flower/LevelSelectionScene.h"

namespace {

// Set when the run started on a fresh store: only then does the player wait at the first gate, so
// the fifth pass has a gate to open. A player's own store keeps its progress.
bool freshStore = false;

// On a fresh store, before the launch: friends ask for passes and have sent two more to the three
// accepted.
void friendsWrote() {
    freshStore = true;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey("map_unlock_request", "1001:Ann,1002:Ben,1003:Cy,1004:Dev");
    store->setStringForKey("gate_passes_gift", "2001:Eli,2002:Fay");
    store->setStringForKey("accepted_gate_passes", "3001,3002,3003");
}

const open_screens::Registrar kGateMessages(
    {"gate-messages", "", "the unused gate-pass popup over the flower level map, at the first gate",
     [](const std::string&, std::string& error) {
         const bool fresh = std::exchange(freshStore, false);
         if (fresh) {
             // After the first-run set, which starts the player on level 1.
             eng::UserDefault* store = eng::UserDefault::getInstance();
             store->setIntegerForKey("last_unlock_Level_flower", 15);
             store->setIntegerForKey("maps_cleared", 1);
         }
         // As the game zone opens the level map: pushed over the world map.
         eng::Scene* scene = LevelSelectionScene::createScene();
         auto* map = scene ? dynamic_cast<LevelSelectionScene*>(scene->getChildByTag(LevelSelectionScene::TAG_SCREEN))
                           : nullptr;
         GateUnlockMessagesPopuP* popup = map ? GateUnlockMessagesPopuP::create() : nullptr;
         if (!popup) {
             error = "the level map or its gate-pass popup could not be built";
             return false;
         }
         map->addChild(popup, 20);
         eng::Director::getInstance()->pushScene(scene);
         return true;
     },
     friendsWrote});

}  // namespace
