#pragma once
// The start-up screen: the logo fades in, the sound switches and the grid coins are loaded, the
// game's language is picked from the device language the first time, and after the loading
// picture the world map takes its place.

#include <string>

#include "engine/layer.h"
#include "engine/ref.h"

namespace eng {
class Sprite;
}
class CustomMenuItemImage;

class SplashScene : public eng::Layer {
public:
    static eng::Scene* createScene();
    static SplashScene* create();
    bool init() override;
    const char* typeName() const override { return "SplashScene"; }

    struct Language {
        int number;        ///< stored as "current_language"
        const char* file;  ///< the language file loaded
    };
    /// The language of a device language code; English for every code not in the table.
    static Language languageFor(const std::string& code);

    eng::Sprite* logoSprite = nullptr;
    eng::Sprite* loadingSprite = nullptr;
    eng::Ptr<eng::Sprite> barTop, barBack;  // made, never shown
    CustomMenuItemImage* adCloseButton = nullptr;

    /// Shows the loading picture; the map replaces the screen 5 s later.
    void showLoader();
    /// Picks the language on a first start (or an old store version) and loads its file.
    void setLanguageForFirstTime(float dt);
    /// Replaces the screen with a new world map.
    void splashFun();
    /// Shows the close button in the window's top-left corner.
    void showOtherGameAd();
    void closeAd(eng::Ref* sender);
    void adClicked(eng::Ref*) {}
};
