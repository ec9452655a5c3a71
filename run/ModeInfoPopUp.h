#pragma once
// The rules of one run mode over the mode screen, closed by its OK button.

#include "engine/layer.h"

class ModeInfoPopUp : public eng::Layer {
public:
    /// True from a popup's construction to its destruction.
    static bool isPopUpOpen;

    static ModeInfoPopUp* createPopup(int mode);
    ModeInfoPopUp();
    ~ModeInfoPopUp() override;
    bool init(int mode);
    const char* typeName() const override { return "ModeInfoPopUp"; }

    void okBtnClicked(eng::Ref* sender);

    int mode = 0;
};
