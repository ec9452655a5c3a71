// The gate-pass popup for the runner's `--open`; no running screen opens it.

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "flower/GateUnlockMessagesPopuP.h"
#include "flower/LevelSelectionScene.h"

namespace {

// On a fresh store: friends ask for passes and have sent two more to the three accepted.
void friendsWrote() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey("map_unlock_request", "1001:Ann,1002:Ben,1003:Cy,1004:Dev");
    store->setStringForKey("gate_passes_gift", "2001:Eli,2002:Fay");
    store->setStringForKey("accepted_gate_passes", "3001,3002,3003");
}

const open_screens::Registrar kGateMessages(
    {"gate-messages", "", "the unused gate-pass popup over the flower level map, at the first gate",
     [](const std::string&, std::string& error) {
         // A player who has not won a flower level yet waits at the first gate instead, so the
         // fifth pass has a gate to open.
         eng::UserDefault* store = eng::UserDefault::getInstance();
         if (store->getIntegerForKey("last_unlock_Level_flower", 1) <= 1 && store->getIntegerForKey("maps_cleared", 0) == 0) {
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
