#pragma once
// The avatar picker over the map: a boy or a girl, confirmed by the continue button, which hands
// the choice to the map's tutorial.

#include "engine/layer.h"

namespace eng {
class MenuItemImage;
class Sprite;
}  // namespace eng
class MapLayer;

class CharactorSelection : public eng::Layer {
public:
    /// True from the picker's building until its continue button or its end with the map; the map's
    /// bottom bar is idle meanwhile.
    static bool isPopupShow;

    ~CharactorSelection() override;
    static CharactorSelection* create();
    bool init() override;
    const char* typeName() const override { return "CharactorSelection"; }

    eng::MenuItemImage* boyButton = nullptr;
    eng::MenuItemImage* girlButton = nullptr;
    eng::MenuItemImage* continueButton = nullptr;
    eng::Sprite* frame = nullptr;
    int choice = 1;

    /// The two avatar buttons: tag 1 boy, tag 2 girl.
    void image_gender(eng::Ref* sender);
    /// Continue: reports the choice, runs the map's tutorial step 2 and removes the picker.
    void image_submit(eng::Ref* sender);

private:
    MapLayer* map() const;
};
