// The boxes of the duel's round results: the standing between rounds, the table after the fifth.

#include "duel/DuelWidgets.h"
#include "duel/GamePlayScene.h"
#include "engine/label.h"
#include "hub/Layout.h"

using duel::Side;

namespace {
constexpr float kStandingFontSize = 11;

// Both callbacks keep the bare screen pointer, so the screen must outlive the buttons.
void addBoxButtons(GamePlayScene* screen, eng::Node* box, float fy, const char* again) {
    duel_ui::addBoxButtons(
        box, fy, again, [screen](eng::Ref* s) { screen->go_to_back(s); }, [screen](eng::Ref* s) { screen->start_again(s); });
}
}  // namespace

void GamePlayScene::showBetweenRoundsBox(const std::string& standing) {
    eng::LayerColor* box = duel_ui::addResultBox(this, 400);
    duel_ui::addBoxText(box, standing, kStandingFontSize, 0.5f, 0.8f);
    addBoxButtons(this, box, 0.3f, "NEXT");
    duel_ui::dropBox(box, 0.3f);
    // The box is kept in a member so that the screen can reach it after this call.
    betweenBox_ = box;
}

// Reads the per-round records straight from the match, so it must run before a restart clears
// them; the standing comes ready-made from the caller.
void GamePlayScene::showFinalBox(const std::string& standing) {
    eng::LayerColor* box = duel_ui::addResultBox(this, 700);
    duel_ui::addBoxText(box, standing, kStandingFontSize, 0.5f, 0.4f);
    const eng::Color4B green(0, 255, 0, 255), red(255, 0, 0, 255);
    auto text = [box](const std::string& s, eng::Color4B colour, float fx, float fy) {
        eng::Label* l = layout::label(s, duel_ui::kCountdownFont, 45, colour);
        layout::placeAt(l, box, fx, fy);
        box->addChild(l);
    };
    text("PLAYER DOWN", eng::Color4B::WHITE, 0.4f, 0.7f);
    text("PLAYER UP", eng::Color4B::WHITE, 0.4f, 0.9f);
    const std::vector<int>& down = match_.record(Side::Down);
    const std::vector<int>& up = match_.record(Side::Up);
    // Each round has its own column at 0.15 times its number, from 0.15 for round 1 to 0.75 for
    // round 5. Each row of letters sits 0.1 below its player's heading.
    for (int i = 1; i <= duel::DuelMatch::kRounds; ++i) {
        const size_t k = size_t(i - 1);
        // A record shorter than five rounds leaves its later columns blank instead of reading past
        // the end.
        if (k < down.size()) text(down[k] == 1 ? "W" : "L", down[k] == 1 ? green : red, 0.15f * float(i), 0.6f);
        if (k < up.size()) text(up[k] == 1 ? "W" : "L", up[k] == 1 ? green : red, 0.15f * float(i), 0.8f);
    }
    addBoxButtons(this, box, 0.1f, "RESTART");
    duel_ui::dropBox(box, 0.1f);
    finalBox_ = box;
}
