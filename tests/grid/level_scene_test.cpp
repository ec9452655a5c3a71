// The grid level list as the player meets it: locks, numbers, the pulsing current button and the
// map's starting offset from the stored progress; where a tap leads; back to the map as the only
// scene; the friends invite and its result boxes; a download for a photo the list does not hold.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "grid/HelpLevel.h"
#include "grid/LevelScene.h"
#include "grid_stage.h"
#include "hub/WumbletHitLayer.h"

using eng::Vec2;
using eng::test::hostCalls;
using grid_test::GridStage;

namespace {

struct ListStage : GridStage {
    /// The map, then the level list pushed over it as the game zone opens it.
    LevelScene* openList() {
        // The map has to run first so that the list lies over it. The tests on leaving and on taps
        // count scenes from this stack of two.
        runMap();
        director()->pushScene(LevelScene::createScene());
        // Lets the pushed scene become the running one, which is where the lookup below searches.
        step();
        // Drops the calls made while opening, so a test that expects exactly one host event counts
        // only what its own taps caused.
        eng::JniBridge::clearCallLog();
        return findType<LevelScene>(scene());
    }
};

// Reads the first label among the button's children. "(none)" keeps a button without a label apart
// from one whose label is empty: a locked level must have the label, with no text in it.
std::string number(const CustomMenuItemImage* button) {
    for (eng::Node* child : button->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(child)) return l->getString();
    return "(none)";
}

struct LockCase {
    int stored;  // "last_unlock_level"; 0: never written
    int open;    // the highest open button
    float offset;
};
// GoogleTest finds this through the argument's namespace, so it has to stay beside LockCase.
// Failures then name the stored value instead of dumping bytes.
void PrintTo(const LockCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class GridLevelListLockTest : public ::testing::TestWithParam<LockCase> {};

}  // namespace

TEST_P(GridLevelListLockTest, TheStoredProgressOpensButtonsUpToItAndCentresTheLast) {
    const LockCase& c = GetParam();
    ListStage stage;
    // Written before the list opens, because the locks and the offset are checked as they stand
    // right after opening.
    if (c.stored > 0) stage.store()->setIntegerForKey("last_unlock_level", c.stored);
    LevelScene* list = stage.openList();
    ASSERT_NE(list, nullptr);
    // Here currentLevel holds a button number, not a level or a gate tag: with 5 stored it is 5,
    // although that button's tag is 101.
    EXPECT_EQ(CommonNuts::currentLevel, c.open);
    // Fatal, since the loops index all sixty buttons.
    ASSERT_EQ(list->buttons.size(), 60u);
    for (int b = 1; b <= 60; ++b) {
        SCOPED_TRACE("button " + std::to_string(b));
        const CustomMenuItemImage* button = list->buttons[size_t(b - 1)];
        EXPECT_EQ(button->isEnabled(), b <= c.open);
        EXPECT_EQ(button->getPosition(), Vec2(float(LevelScene::posXY[b - 1].x), float(LevelScene::posXY[b - 1].y)));
        if (b % 5 == 0) {
            EXPECT_EQ(button->getTag(), 100 + b / 5);
            continue;
        }
        // b / 5 is the number of gates passed so far: button 11 gives 11 - 2 = 9, button 47 gives
        // 47 - 9 = 38.
        EXPECT_EQ(button->getTag(), b - b / 5);
        EXPECT_EQ(number(button), b <= c.open ? std::to_string(b - b / 5) : "") << "locked levels show no number";
    }
    // For button 47 at y 2310, half the view is 471.04, so the offset is -(2310 - 471.04) =
    // -1838.96. Button 60 would go beyond the top and stops at -2181.12.
    EXPECT_FLOAT_EQ(list->scrollView->getContentOffset().y, c.offset);
    EXPECT_EQ(list->scrollView->getContentOffset().x, 0);
    // Only the current button pulses: 1.2 after a second.
    stage.advance(1.0);
    for (int b = 1; b <= 60; ++b) {
        // Gates rest at 0.8 and levels at 1.0, but the current button reaches 1.2 whichever kind
        // it is; the case with button 5 covers a gate.
        const float rest = b % 5 == 0 ? 0.8f : 1.0f;
        EXPECT_NEAR(list->buttons[size_t(b - 1)]->getScaleX(), b == c.open ? 1.2f : rest, 1e-4) << "button " << b;
    }
}

// The view shows 0.92 x 1024 = 942.08 of the map's 3123.2; the offset is minus the button's height
// less half the view, kept between 0 (the bottom) and 3123.2 - 942.08 (the top).
INSTANTIATE_TEST_SUITE_P(Progress, GridLevelListLockTest,
                         ::testing::Values(LockCase{0, 1, 0},               // a first launch
                                           LockCase{1, 1, 0},
                                           LockCase{5, 5, 0},               // gate 1, low on the map
                                           LockCase{47, 47, -1838.96f},     // y 2310
                                           LockCase{60, 60, -2181.12f},     // the top limit
                                           LockCase{61, 60, -2181.12f}));   // treated as 60

TEST(GridLevelListTest, TapsOpenTheTutorialALevelOrAGateAndLockedButtonsDoNothing) {
    struct Case {
        int button;
        const char* opens;
    } cases[] = {{1, "tutorial"}, {3, "level 3"}, {5, "gate 101"}, {11, "level 9"}, {12, "nothing"}};
    // Each case gets a new stage, so a scene opened by one tap cannot be mistaken for the result
    // of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ListStage stage;
        // Opens buttons 1 to 11, which makes 12 the first locked one. Button 11 is level 9, since
        // two gates come before it.
        stage.store()->setIntegerForKey("last_unlock_level", 11);
        LevelScene* list = stage.openList();
        // Scroll the button into view the way a player does: it may lie above the visible part.
        list->scrollView->setContentOffset(Vec2(0, 0));
        stage.step();
        stage.press(list->buttons[size_t(c.button - 1)]);
        std::string opened = "nothing";
        // Button 1 leads to HelpLevel and not to the play scene of level 1, so the tutorial is
        // looked for separately.
        if (stage.findType<HelpLevel>(stage.scene())) opened = "tutorial";
        else if (GameScene_Nuts* play = stage.play())
            opened = (play->isGateLevel() ? "gate " : "level ") + std::to_string(play->level());
        EXPECT_EQ(opened, c.opens);
        // Two in every case: an opened screen takes the list's place over the map, and a locked
        // button leaves the list there.
        EXPECT_EQ(stage.director()->getSceneCount(), 2u);
        if (std::string(c.opens) == "gate 101") {
            // A gate runs in the same play scene as a level; this layer is what shows that its own
            // game was put in.
            EXPECT_NE(stage.findType<WumbletHitLayer>(stage.scene()), nullptr);
        }
    }
}

TEST(GridLevelListTest, BackLeavesForANewMapAsTheOnlyScene) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        ListStage stage;
        LevelScene* list = stage.openList();
        // Music has to be playing for the last check to tell the two ways out apart: the key
        // silences it, the button lets it go on.
        eng::AudioEngine::getInstance()->playBackgroundMusic("game bg sound.mp3", true);
        if (key) {
            stage.key(eng::KEY_BACK + 1);  // other keys do nothing
            EXPECT_EQ(stage.findType<LevelScene>(stage.scene()), list);
            stage.back();
        } else {
            // The first image button in the bar is the back button; the invite tests take the
            // second. Changing the order of the bar's buttons would break both.
            CustomMenuItemImage* back = stage.findType<CustomMenuItemImage>(list->topBar);
            ASSERT_NE(back, nullptr);
            stage.press(back);
        }
        stage.step();
        // Down from two to one, so the old map underneath has gone as well and the map found next
        // is a new one.
        EXPECT_EQ(stage.director()->getSceneCount(), 1u);
        EXPECT_NE(stage.map(), nullptr);
        EXPECT_FALSE(LevelScene::isLevelScene);
        EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicFile().empty(), key) << "the key stops the music";
    }
}

TEST(GridLevelListTest, TheTopBarShowsTheGridCoinsEvenBelowZero) {
    ListStage stage;
    // Set after the stage is built, because its constructor puts the coins to 0, and before the
    // list opens and fills its label.
    CommonNuts::totalCoin = -1;
    LevelScene* list = stage.openList();
    EXPECT_EQ(list->coinLabel->getString(), "-1");
    EXPECT_EQ(list->topBar->getPosition(), Vec2(0, 0.9f * 1024));
    EXPECT_EQ(list->topBar->getParent(), list);
    EXPECT_EQ(list->getChildren().back(), list->topBar) << "the bar lies above the map";
}

TEST(GridLevelListTest, TheInviteShowsABoxForSuccessAndFailureButNotForACancel) {
    struct Case {
        const char* name;
        int code;
        std::string text;
        std::vector<std::pair<std::string, std::string>> boxes;  // text, title
    } cases[] = {
        {"sent", 0, "{\"request\":\"1\"}", {{"Sent it", "Note"}}},
        {"cancelled", eng::SocialPlugin::kUserCanceledCode, eng::SocialPlugin::kUserCanceledText, {}},
        {"failed", 2, "{\"error_message\":\"offline\"}", {{"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListStage stage;
        // A language file would have written these; the failure box's strings stay empty.
        stage.store()->setStringForKey("Invitation Sent", "Sent it");
        stage.store()->setStringForKey("Message", "Note");
        LevelScene* list = stage.openList();
        // The answer is laid down before the button is pressed, as the press sends the request.
        eng::SocialPlugin::getInstance()->scriptResult({c.code, c.text, 1});
        CustomMenuItemImage* invite = stage.findAllType<CustomMenuItemImage>(list->topBar).at(1);
        stage.press(invite);
        const auto& requests = eng::SocialPlugin::getInstance()->getRequests();
        // Fatal, because the first request is read next.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].params,
                  (eng::SocialPlugin::Params{{"message", "You are invited to play Wumblet"}, {"title", "Wumblet"}}));
        stage.step(2);
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const eng::MessageBoxCall& b : eng::getMessageBoxes()) boxes.emplace_back(b.text, b.title);
        // A failure gives one box with two empty strings, which is not the same as the empty list
        // a cancel gives. The plugin's own "offline" text does not appear in the box.
        EXPECT_EQ(boxes, c.boxes);
        const auto events = hostCalls("setEvent");
        // The event goes out once whatever the outcome, a cancel included.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].args, (std::vector<eng::HostArg>{"InviteFriendsEvent", "levelScreen", ""}));
    }
}

TEST(GridLevelListTest, TheInvitesResultAfterTheListHasGoneStillShowsItsBox) {
    ListStage stage;
    LevelScene* list = stage.openList();
    eng::SocialPlugin::getInstance()->scriptResult({0, "{}", 5});
    stage.press(stage.findAllType<CustomMenuItemImage>(list->topBar).at(1));
    // Called directly, so leaving does not wait out the button's 0.3 s delay and the list goes
    // before the invite is answered.
    list->backCall(nullptr);
    stage.step(6);
    EXPECT_FALSE(LevelScene::isLevelScene);
    // The box must therefore not depend on the list still being there.
    EXPECT_EQ(eng::getMessageBoxes().size(), 1u);
}

TEST(GridLevelListTest, ADownloadedPhotoForAnIndexTheListDoesNotHoldIsIgnored) {
    ListStage stage;
    LevelScene* list = stage.openList();
    // With no photos held, even index 0 is out of range, so all three downloads below have to be
    // turned away, the negative one too.
    ASSERT_TRUE(list->photoNodes.empty());
    for (int index : {0, 3, -1}) list->onImageDownloaded(index, {0x89, 'P', 'N', 'G'}, true);
    EXPECT_EQ(stage.countLogged("which the list does not hold"), 3u);
    // Uses index 0, which was logged a moment ago. The count stays at 3, so a failure is dropped
    // without the complaint about its index.
    list->onImageDownloaded(0, {}, false);
    EXPECT_EQ(stage.countLogged("which the list does not hold"), 3u) << "a failed download is dropped quietly";
}

TEST(GridLevelListTest, TheMapCarriesTheRainTheSunflowersAndTheTurbines) {
    ListStage stage;
    LevelScene* list = stage.openList();
    auto* rain = stage.findType<eng::ParticleRain>(list->container);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->getPosition(), Vec2(384, 1534));
    EXPECT_EQ(rain->getScale(), 2);
    EXPECT_EQ(rain->getConfig().startSize, 6);
    EXPECT_EQ(rain->getConfig().startSizeVar, 2);
    EXPECT_EQ(rain->getConfig().endSize, 2);
    EXPECT_EQ(rain->getConfig().startColor, eng::Color4F(1, 0.3f, 0, 0.2f));
    EXPECT_EQ(rain->getConfig().endColor, eng::Color4F(1, 0.5f, 0.5f, 0.5f));

    // Picks sprites by picture file and keeps the order in which the search meets them, so the
    // indices used below depend on the order of the map's children.
    auto named = [&](const std::string& file) {
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* s : stage.findAllType<eng::Sprite>(list->container))
            if (s->getFileName() == file) out.push_back(s);
        return out;
    };
    const auto stems = named("Sun Flower lv.png");
    ASSERT_EQ(stems.size(), 4u);
    EXPECT_EQ(stems[1]->getPosition(), Vec2(650, 1113));
    EXPECT_TRUE(stems[1]->isFlippedY());
    EXPECT_FALSE(stems[3]->isFlippedY());
    const auto fans = named("TRBN Fan.png");
    ASSERT_EQ(fans.size(), 2u);
    stage.advance(1.0);
    // Only the direction is checked, so the speed of the fans can change without breaking this.
    EXPECT_LT(fans[0]->getRotation(), 0) << "turbine 1 turns one way";
    EXPECT_GT(fans[1]->getRotation(), 0) << "turbine 2 the other";
}

TEST(GridLevelListTest, ScreensOutsideTheGameOpenTheListAndTheTutorial) {
    ListStage stage;
    stage.runMap();
    ASSERT_TRUE(game_scenes::replaceRunningScene(game_scenes::Entry::GridLevelList));
    stage.step();
    EXPECT_NE(stage.findType<LevelScene>(stage.scene()), nullptr);
    // Starts from the list opened just before, so the tutorial is reached by replacing a grid
    // screen as well as the map.
    ASSERT_TRUE(game_scenes::replaceRunningScene(game_scenes::Entry::GridTutorial));
    stage.step();
    EXPECT_NE(stage.findType<HelpLevel>(stage.scene()), nullptr);
}
