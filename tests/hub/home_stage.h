#pragma once
// The stage of the home screen and its popups: placeholder assets on the game's search folders, an
// in-process host, both sound switches on, no game scenes provided and the popup flag clear.

#include <iterator>

#include "app/GameScenes.h"
#include "app/SoundController.h"
#include "engine/layer.h"
#include "hub/HomeScene.h"
#include "hub/SettingLayer.h"
#include "support/game_stage.h"
#include "support/host_calls.h"

namespace eng::test {

constexpr game_scenes::Entry kGameSceneEntries[] = {game_scenes::Entry::GridLevelList, game_scenes::Entry::GridTutorial,
                                                    game_scenes::Entry::FlowerLevelMap, game_scenes::Entry::RunModeScreen};

inline void withoutGameScenes() {
    for (auto e : kGameSceneEntries) game_scenes::provide(e, nullptr);
}

/// Without the games' scenes while it lives (a test provides stand-ins); the games' own come back
/// when it ends, so later tests in the process meet the real ones.
class HomeStage : public GameStage {
public:
    HomeStage() {
        SoundController::isEffectOn = SoundController::isBackgroundOn = true;
        SettingLayer::isSettingShow = false;
        for (size_t i = 0; i < std::size(kGameSceneEntries); ++i) saved_[i] = game_scenes::provided(kGameSceneEntries[i]);
        withoutGameScenes();
    }
    ~HomeStage() {
        for (size_t i = 0; i < std::size(kGameSceneEntries); ++i) game_scenes::provide(kGameSceneEntries[i], saved_[i]);
    }

    /// Runs a new home screen and steps past the buttons' slide-in.
    HomeScene* runHome() {
        run(HomeScene::createScene());
        advance(2);
        return home();
    }
    HomeScene* home() const { return scene() ? findType<HomeScene>(scene()) : nullptr; }

    /// Taps a button and waits out the image button's delayed callback.
    void press(const Node* button) {
        tapNode(button);
        advance(0.35);
    }

private:
    game_scenes::Factory saved_[std::size(kGameSceneEntries)] = {};
};

/// A scene standing in for a game's first screen.
class StandInScene : public Scene {
public:
    static Scene* make() { return createWith<StandInScene>(); }
    const char* typeName() const override { return "StandInScene"; }
};

}  // namespace eng::test
