#pragma once
// One speech-bubble step of the first-time tour on the map: choose an avatar, catch the tutorial
// monster, walk with a held finger, open the game zone. Each step is shown at most once.

#include <string>

#include "engine/layer.h"

namespace eng {
class Label;
class LayerColor;
class Sprite;
}  // namespace eng
class MapLayer;

class TutorialLayer : public eng::Layer {
public:
    static TutorialLayer* create();
    bool init() override;
    const char* typeName() const override { return "TutorialLayer"; }

    std::string chooseAvatarText = "Hello Friends! CHOOSE your AVATAR";
    std::string catchMonsterText = "GOOD ! Now CLICK on the MONSTER to catch it";
    std::string walkText = " WELL DONE ! Now move your hero by long TAP ON SCREEN";
    std::string gameZoneText = "Congratulations ! You have unlocked WUMBLET RUN game";
    int firstFlag = 1;
    int secondFlag = 1;
    int step = 0;
    eng::LayerColor* panel = nullptr;
    eng::Sprite* talkingBubble = nullptr;
    eng::Sprite* thinkingFigure = nullptr;
    eng::Label* textLabel = nullptr;

    /// Shows step 1..4 unless `done` (the step's "key_tutorial%d"); marks the step shown at once.
    void get_keys_tutorial(bool done, int step);
    /// Step 4's button: opens the game zone through the map and removes the bubble.
    void m_buttoncall(eng::Ref* sender);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    MapLayer* map() const;
};
