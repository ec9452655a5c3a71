// The ship dodger's screens for the runner's `--open`. Nothing on the map leads to the template, so
// each one replaces the map's scene, as the template's own buttons replace each other.

#include "app/OpenScreens.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "ship/EndGame.h"
#include "ship/LeaderBoard.h"
#include "ship/MyHelloWorld.h"
#include "ship/RunGame.h"
#include "ship/StartScene.h"
#include "ship/Test.h"
#include "ship/custom.h"

namespace {

using open_screens::inPlaceOfTheMap;

// Nothing uses these constants by name: constructing them is what registers each screen.
const open_screens::Registrar kTitle(inPlaceOfTheMap<StartScene>("ship", "the ship dodger template's title screen"));
const open_screens::Registrar kPlay(inPlaceOfTheMap<RunGame>("ship-play", "a ship dodger run (touch to start)"));
const open_screens::Registrar kResult(inPlaceOfTheMap<EndGame>("ship-result", "the ship dodger's result screen for the stored last run"));
const open_screens::Registrar kShop(inPlaceOfTheMap<custom>("ship-shop", "the ship dodger's shop: colour sets and ships"));
// Its close button quits the application.
const open_screens::Registrar kHello(open_screens::mayQuit(
    inPlaceOfTheMap<MyHelloWorld>("ship-hello", "the template's leftover mock title panel")));
const open_screens::Registrar kBoard(inPlaceOfTheMap<LeaderBoard>("ship-board", "the template's leftover board of 60 numbers"));
// Written out by hand because this screen takes a value, which has to be in the store before its
// scene is built.
const open_screens::Registrar kPictures({"ship-pictures", "N",
                                         "the template's leftover picture grid showing N pictures (0..60; "
                                         "without =N the stored count)",
                                         [](const std::string& arg, std::string& error) {
                                             // Without a value the stored count is left alone and
                                             // Test::init reads whatever is there.
                                             if (!arg.empty()) {
                                                 int n = 0;
                                                 // The number goes into a local first, so a refused
                                                 // argument returns before the store or the running
                                                 // scene is touched.
                                                 if (!open_screens::parseNumberArg("ship-pictures", arg, 0, Test::kMaxImages, n, error))
                                                     return false;
                                                 // Must come before createScene, since Test::init
                                                 // reads "image_show" once while the grid is built.
                                                 // With =12 the store holds 12 and the grid gets 12
                                                 // pictures; a later opening without a value then
                                                 // shows 12 again, as long as nothing else changes
                                                 // the key.
                                                 eng::UserDefault::getInstance()->setIntegerForKey("image_show", n);
                                             }
                                             eng::Director::getInstance()->replaceScene(Test::createScene());
                                             return true;
                                         }});

}  // namespace
