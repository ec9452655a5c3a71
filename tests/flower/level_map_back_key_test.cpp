// One back press over the level map closes only the topmost popup; the next leaves the flower
// game for the world map. A popup closed by its own button leaves nothing for the back key.

#include <gtest/gtest.h>

#include <functional>

#include "flower/NoMoreLivePopup.h"
#include "level_map_stage.h"

using flower_test::LevelMapStage;

namespace {

enum class Open { Nothing, StartPopup, LivesPopup, GoldBox };
enum class Close { BackKey, OwnButton };

// The text in what serves twice: it describes a failing case and, stripped to letters and digits,
// becomes the test's name.
struct BackCase {
    const char* what;
    Open open;
    Close close;
};

// googletest finds this overload through the namespace of BackCase and prints the text instead of
// the raw bytes of the struct.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.what; }

class LevelMapBackKeyTest : public ::testing::TestWithParam<BackCase> {};

// Opens the popup by the taps a player would make and returns it, or null when nothing is to be
// opened or no such popup appeared.
eng::Node* openPopup(LevelMapStage& stage, Open open) {
    LevelSelectionScene* map = stage.levelMap();
    switch (open) {
        case Open::Nothing: return nullptr;
        case Open::StartPopup: stage.tapLevel(1); return stage.popup<LevelStartPopup>();
        case Open::LivesPopup:
            // The count has to be zero before the tap: the same tap on level 1 then brings up the
            // lives popup instead of the start popup.
            map->livesCount = 0;
            stage.tapLevel(1);
            return stage.popup<NoMoreLivePopup>();
        case Open::GoldBox:
            stage.tapNode(map->dailyBoxButton);
            stage.advance(0.4);
            return stage.popup<DailyRewardPopup>();
    }
    return nullptr;
}

// The lives popup is closed through its first buy button, the others through their close button.
// The time that follows lets the closing finish before the caller looks.
void closeWithButton(LevelMapStage& stage, Open open) {
    switch (open) {
        case Open::StartPopup: stage.tapNode(stage.popup<LevelStartPopup>()->closeButton); break;
        case Open::LivesPopup: stage.tapNode(stage.popup<NoMoreLivePopup>()->buy1Button); break;
        case Open::GoldBox: stage.tapNode(stage.popup<DailyRewardPopup>()->closeButton); break;
        case Open::Nothing: break;
    }
    stage.advance(0.4);
}

}  // namespace

TEST_P(LevelMapBackKeyTest, OnePressClosesOnlyTheTopmostPopup) {
    const BackCase& c = GetParam();
    LevelMapStage stage;
    ASSERT_NE(stage.openFromWorldMap(), nullptr);
    // A weak pointer turns false once the node is gone, so the popup can be tested after closing
    // without touching a dead object.
    eng::Weak<eng::Node> popup = openPopup(stage, c.open);
    if (c.open != Open::Nothing) {
        ASSERT_TRUE(popup) << "the popup opened";
        if (c.close == Close::BackKey) stage.back();
        else closeWithButton(stage, c.open);
        stage.step();
        EXPECT_FALSE(popup) << "the popup closed";
        EXPECT_NE(stage.levelMap(), nullptr) << "the level map stays";
        // Two scenes means the level map still lies over the world map; had the press gone through
        // to the map, one would be left.
        EXPECT_EQ(stage.director()->getSceneCount(), 2u);
        // Both flags are static and outlive the popup, so a closed popup alone does not prove that
        // they were reset.
        EXPECT_FALSE(LevelStartPopup::isLevelPopupShow) << "nothing is left for the next press";
        EXPECT_FALSE(LevelSelectionScene::isLevelClick);
    }
    // With nothing open this is the first press of the case; otherwise it follows a closed popup
    // and must not be swallowed by it.
    stage.back();
    stage.step();
    EXPECT_EQ(stage.levelMap(), nullptr) << "the next press leaves the flower game";
    EXPECT_EQ(stage.director()->getSceneCount(), 1u);
    EXPECT_NE(stage.scene()->getChildByTag(MapLayer::TAG_MAP_LAYER), nullptr);
}

// Nothing is paired with the back key alone, as there is no popup whose button could be pressed.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LevelMapBackKeyTest,
    ::testing::Values(BackCase{"nothing open", Open::Nothing, Close::BackKey},
                      BackCase{"level start, back", Open::StartPopup, Close::BackKey},
                      BackCase{"level start, close button", Open::StartPopup, Close::OwnButton},
                      BackCase{"no more lives, back", Open::LivesPopup, Close::BackKey},
                      BackCase{"no more lives, buy button", Open::LivesPopup, Close::OwnButton},
                      BackCase{"gold box, back", Open::GoldBox, Close::BackKey},
                      BackCase{"gold box, close button", Open::GoldBox, Close::OwnButton}),
    [](const ::testing::TestParamInfo<BackCase>& info) {
        // googletest allows just letters, digits and underscores in these names, so "level start,
        // back" becomes "levelstartback". The names must stay different after the stripping. The
        // cast is needed because isalnum is undefined for a negative char.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });
