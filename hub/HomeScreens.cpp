// The home, settings, rating, splash and promotion screens for the runner's `--open`; no screen
// of the running game leads to them.

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "hub/HomeScene.h"
#include "hub/OtherGameAd.h"
#include "hub/RateusPopup.h"
#include "hub/SplashScene.h"

namespace {

/// The home screen in place of the map, with `then` run on it before it is shown.
bool openHome(void (*then)(HomeScene&)) {
    eng::Scene* scene = eng::Scene::create();
    HomeScene* home = HomeScene::create();
    if (!home) return false;
    scene->addChild(home);
    if (then) then(*home);
    eng::Director::getInstance()->replaceScene(scene);
    return true;
}

// The home screen's back key quits the application.
open_screens::Entry homeEntry(const char* name, const char* what, void (*then)(HomeScene&)) {
    return open_screens::mayQuit({name, "", what, [then](const std::string&, std::string& error) {
                                      if (openHome(then)) return true;
                                      error = "the home screen could not be built";
                                      return false;
                                  }});
}

const open_screens::Registrar kHome(homeEntry("home", "the unused home screen with its three game options", nullptr));
const open_screens::Registrar kSettings(homeEntry("settings", "the home screen's settings popup",
                                                  [](HomeScene& home) { home.settingCall(nullptr); }));
// As the fourth back press would bring it up.
const open_screens::Registrar kRate(homeEntry("rate", "the five-star rating prompt over the home screen",
                                              [](HomeScene& home) {
                                                  if (RateusPopup* prompt = RateusPopup::create()) home.addChild(prompt, 10);
                                              }));

const open_screens::Registrar kSplash({"splash", "", "the unused splash screen (the map follows after 5.5 s)",
                                       [](const std::string&, std::string&) {
                                           eng::Director::getInstance()->replaceScene(SplashScene::createScene());
                                           return true;
                                       }});

const open_screens::Registrar kPromotion(homeEntry("promotion", "the unused promotion popup frame over the home screen",
                                                   [](HomeScene& home) {
                                                       if (OtherGameAd* popup = OtherGameAd::create())
                                                           home.addChild(popup, 10);
                                                   }));

}  // namespace
