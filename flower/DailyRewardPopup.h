#pragma once
// The daily gold box popup over the level map: how full the box is, and its Collect button.

#include <functional>

#include "engine/layer.h"

namespace eng {
class Label;
class ProgressTimer;
}  // namespace eng
class CustomMenuItemImage;

class DailyRewardPopup : public eng::Layer {
public:
    /// Set while a popup exists.
    static bool isPopUpOpen;

    /// `collectCallback` runs when Collect is tapped (the level map empties the box).
    static DailyRewardPopup* create(std::function<void()> collectCallback);
    bool initLayer(std::function<void()> collectCallback);
    DailyRewardPopup();
    ~DailyRewardPopup() override;
    const char* typeName() const override { return "DailyRewardPopup"; }

    void collectButtonClicked();
    void closeBtnClicked();

    CustomMenuItemImage* collectButton = nullptr;
    CustomMenuItemImage* closeButton = nullptr;
    eng::ProgressTimer* fillBar = nullptr;
    int fill = 0;
    eng::Label* fillLabel = nullptr;

private:
    std::function<void()> collect_;
};
