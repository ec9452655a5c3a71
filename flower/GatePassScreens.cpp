// The gate-pass popup for the runner's `--open`; no running screen opens it.

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "flower/GateUnlockMessagesPopuP.h"

namespace {

// What the host would have left for a player whose friends ask for and send gate passes.
void friendsWrote() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey("map_unlock_request", "1001:Ann,1002:Ben,1003:Cy,1004:Dev");
    store->setStringForKey("gate_passes_gift", "2001:Eli,2002:Fay");
    store->setStringForKey("accepted_gate_passes", "3001,3002");
}

const open_screens::Registrar kGateMessages(
    {"gate-messages", "", "the unused gate-pass popup: friends' requests and the passes they sent",
     [](const std::string&, std::string& error) {
         GateUnlockMessagesPopuP* popup = GateUnlockMessagesPopuP::create();
         if (!popup) {
             error = "the gate-pass popup could not be built";
             return false;
         }
         eng::Scene* scene = eng::Scene::create();
         scene->addChild(popup);
         eng::Director::getInstance()->replaceScene(scene);
         return true;
     },
     friendsWrote});

}  // namespace
