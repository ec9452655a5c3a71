#pragma once
// The grid game's first screen: a vertically scrolling map of 60 buttons (48 levels and 12 gates)
// with locks from the stored progress, decorations, and a top bar with the grid coins, back and
// the friends invite. A level opens the play scene (level 1 the tutorial), a gate the catch game.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "grid/GridLevels.h"

namespace eng {
class Label;
class LayerColor;
class Menu;
class ScrollView;
}  // namespace eng

class CustomMenuItemImage;

class LevelScene : public eng::Layer {
public:
    /// True while a level list exists.
    static bool isLevelScene;
    /// Button b sits at entry b - 1 of the container; the last five entries are not used.
    struct Position {
        int x, y;
    };
    static const Position posXY[65];

    static eng::Scene* createScene();
    static LevelScene* create();
    LevelScene();
    ~LevelScene() override;
    bool init() override;
    const char* typeName() const override { return "LevelScene"; }

    void playCall(eng::Ref* sender);
    void backCall(eng::Ref* sender);
    /// The friends invite through the social plug-in; its result shows a message box.
    void adfreeCall(eng::Ref* sender);
    /// The back key leaves for the map (with the music stopped); other keys do nothing.
    void onKeyReleased(int keyCode, eng::Event* event) override;

    /// A downloaded picture for the node at index `listIndex` of the photo list. Nothing starts
    /// such a download; an index outside the list is logged and ignored.
    void onImageDownloaded(int listIndex, const std::vector<uint8_t>& bytes, bool succeeded);

    // Methods kept from the screen's interface; they do nothing.
    void createComponents() {}
    void showOtherGameAd() {}
    void getLevelsUsersInfo() {}
    void getFriendsScores() {}
    void fbLevelPhotoClicked(eng::Ref*) {}
    void demoConnection();

    eng::ScrollView* scrollView = nullptr;
    eng::Layer* container = nullptr;
    eng::LayerColor* topBar = nullptr;
    eng::Label* coinLabel = nullptr;
    /// Index b - 1 for button b.
    std::vector<CustomMenuItemImage*> buttons;
    /// Kept and released with the layer; nothing fills them on a running path.
    std::vector<eng::Ptr<eng::Node>> photoNodes, nameNodes, scoreNodes;

    /// The container's height: three window heights and a twentieth.
    static float contentHeight();
    /// The visible height of the map: 0.92 of the window.
    static float viewHeight();

private:
    void addBackgrounds();
    void addButtons(int unlocked);
    void addDecorations();
    void addSunflower(int k);
    void addTurbine(int k);
    void addTopBar();
};
