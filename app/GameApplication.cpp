/*
 * Brings the game from launch to the map screen: view, frame rate, first-run store values, coin
 * count, design size, search folders, then the first scene. The steps build on each other, as the
 * store must be filled and the folders set before the map scene is created. Going to the
 * background and coming back only stop and restart the director's loop.
 */
#include "app/GameApplication.h"

#include <memory>

#include "app/Common.h"
#include "app/CommonNuts.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"
#include "hub/MapLayer.h"

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

GameApplication* GameApplication::ensureInstance() {
    // The cast gives null both when there is no application and when the present one is of another
    // class; either way a GameApplication is created below.
    if (auto* app = dynamic_cast<GameApplication*>(eng::Application::getInstance())) return app;
    // Owns the object until the process ends, so callers must not delete the pointer they receive.
    static std::unique_ptr<GameApplication> instance;
    instance = std::make_unique<GameApplication>();
    return instance.get();
}

const std::vector<std::string>& GameApplication::searchFolders() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> folders = {
        "fonts", "setting", "game screen", "game win", "level screen", "game lose", "back popup", "game win2",
        "mode screen", "help", "skeleton", "skeleton/door", "skeleton/gunda", "skeleton/squirrel", "skeleton/star",
        "skeleton/heero", "skeleton/nuts", "skeleton/bomb sleleton", "img/fruits", "img/calander", "img/days",
        "sound/alphabet", "sound/number", "sound/color", "sound/animal", "sound/shape", "sound/fruit",
        "sound/body part", "sound/days", "sound/month", "sound/vechical", "sound", "sound/good job",
        "sound/bad job", "levels", "popup", "achievement", "power text", "skeleton/freez1", "skeleton/freez2",
        "skeleton/freez3", "skeleton/String Animation", "shop", "skeleton/hard1 egg", "skeleton/hard2 egg",
        "skeleton/hard3 egg", "sound", "game over", "skeleton/gold egg collect", "languages", "game screen flower"};
    return folders;
}

void GameApplication::initGLContextAttrs() {
    // Context attributes count only when a GL context is created, so they have to be set before
    // the view.
    eng::Application::setGLContextAttrs(eng::Application::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

bool GameApplication::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    // A view put in place beforehand is kept, and the default window is created only when there is
    // none.
    if (!director->getOpenGLView())
        director->setOpenGLView(std::make_unique<eng::View>("Mirabuddy", eng::Size(768, 1024)));
    setAnimationInterval(1.0 / 60.0);
    // Runs before the map scene is created, so on a first launch the screens already find the
    // default values in the store.
    setAutoRecord();
    // Grid coins live in memory; load the saved count once so the first change does not reset it.
    CommonNuts::totalCoin = eng::UserDefault::getInstance()->getIntegerForKey("game_coin", 0);
    const std::vector<std::string>& folders = searchFolders();
    // Needs the view from above. Layout uses 768 x 1024 units whatever the real size of the view,
    // and the default window has the same numbers.
    director->getOpenGLView()->setDesignResolutionSize(768, 1024);
    eng::FileUtils::getInstance()->setSearchPaths(folders);
    eng::log("apdelegate");
    director->runWithScene(MapLayer::createScene());
    return true;
}

void GameApplication::applicationDidEnterBackground() { eng::Director::getInstance()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { eng::Director::getInstance()->startAnimation(); }

void GameApplication::setAutoRecord() {
    eng::log("Set Auto record called");
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // A missing key reads as false, which marks a store that has not been filled; later launches
    // leave here with the player's values untouched.
    if (store->getBoolForKey("user_default_created_key", false)) {
        eng::log("******** Auto record already set");
        return;
    }
    // The host is asked before anything is written. The guard key goes last, so a first launch
    // killed in the middle writes the whole set again at the next start.
    store->setIntegerForKey("key_app_version", Common::getCurrentVersion());
    eng::log("******** Auto record set first time");
    // Separate from the grid coins under "game_coin", which are not written here and therefore
    // load as 0 on a first launch.
    store->setIntegerForKey("total_count_coin", 500);
    store->setIntegerForKey("power bomb key", 0);
    store->setIntegerForKey("power hammer key", 0);
    store->setIntegerForKey("power missile key", 0);
    store->setIntegerForKey("victory level key", 0);
    store->setIntegerForKey("clear map level key", 0);
    store->setIntegerForKey("without power level key", 0);
    store->setIntegerForKey("daily_Level_key", 0);
    store->setIntegerForKey("last_unlock_Level_flower", 1);
    store->setBoolForKey("sound_key", true);
    store->setIntegerForKey("rate_game_key", 0);
    store->setIntegerForKey("game_mode_key", 0);
    store->setIntegerForKey("gold_egg_tokari", 0);
    // Not the same entry as "power bomb key" above: the keys with spaces start at 0, while these
    // with underscores start at 2. Keys are plain text, so a changed spelling makes a new entry
    // and loses the stored value.
    store->setIntegerForKey("power_bomb", 2);
    store->setIntegerForKey("power_hammer", 2);
    store->setIntegerForKey("power_hr", 2);
    store->setIntegerForKey("power_vr", 2);
    store->setIntegerForKey("power_both", 2);
    store->setIntegerForKey("power_sameNum", 2);
    store->setBoolForKey("user_default_created_key", true);
    store->flush();
    // Reached only on the run that writes the defaults, because later launches return at the
    // guard.
    Common::getDaysSpentSinceLastEgg(true);
}
