// The home screen as a player meets it: the buttons sliding in, the play options fanning out and
// folding, the games they open, the social buttons and switches, and the back key with its
// rating prompt every fourth time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CustomMenuItemImage.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/skeleton.h"
#include "engine/sprite.h"
#include "home_stage.h"
#include "flower/LevelSelectionScene.h"
#include "grid/HelpLevel.h"
#include "grid/LevelScene.h"
#include "hub/RateusPopup.h"
#include "run/ModeSelectionScreen.h"
#include "support/map_stage.h"

using eng::Vec2;
using eng::test::HomeStage;
using eng::test::hostCalls;

namespace {

// Turns fractions of the 768 by 1024 window into a point: window(0.5, 0.5) is (384, 512). A
// fraction above 1 lies outside it, so 1.3 gives x = 998.4, beyond the right edge.
Vec2 window(float fx, float fy) { return {768 * fx, 1024 * fy}; }

// Allows half a unit on each axis, since positions come from fractions and finished movements. The
// label tells which item failed when the call sits in a loop.
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << what;
    EXPECT_NEAR(got.y, want.y, 0.5f) << what;
}

class HomeSceneTest : public testing::Test {
protected:
    HomeStage stage;
};

TEST_F(HomeSceneTest, TheButtonsSlideInAndThePlayButtonArrivesAfterASecond) {
    // The scene is run directly and time is advanced by hand, so the play button can be seen at
    // its starting point before it moves.
    stage.run(HomeScene::createScene());
    HomeScene* home = stage.home();
    ASSERT_NE(home, nullptr);
    expectNear(home->playButton->getPosition(), window(1.3f, 0.5f), "play off screen");
    // At 0.95 s the play button must not have moved yet. The next advance brings the total to 2 s,
    // by which time all the buttons in the table must have arrived.
    stage.advance(0.95);
    expectNear(home->playButton->getPosition(), window(1.3f, 0.5f), "play still waiting");
    stage.advance(1.05);

    struct Place {
        const char* name;
        eng::Node* button;
        Vec2 at;
    };
    // The two fb buttons end at the same point, so one covers the other. The social button test
    // below has to work around that.
    const Place places[] = {
        {"play", home->playButton, window(0.82f, 0.51f)},
        {"google", home->googleButton, window(0.2f, 0.95f)},
        {"fb like", home->fbLikeButton, window(0.3f, 0.95f)},
        {"fb", home->fbButton, window(0.3f, 0.95f)},
        {"setting", home->settingButton, window(0.77f, 0.135f)},
        {"sound", home->soundToggle, window(0.2f, 0.135f)},
        {"music", home->musicToggle, window(0.31f, 0.135f)},
        {"instruction", home->instructionButton, window(0.66f, 0.135f)},
    };
    for (const Place& p : places) expectNear(p.button->getPosition(), p.at, p.name);

    // Folded options: small, disabled, behind a hidden shade.
    for (eng::MenuItem* option : {home->gridOption, home->flowerOption, home->runOption}) {
        expectNear(option->getPosition(), window(0.77f, 0.4f), "folded");
        EXPECT_EQ(option->getScale(), 0);
        EXPECT_FALSE(option->isEnabled());
    }
    EXPECT_FALSE(home->closeOptionsItem->isEnabled());
    EXPECT_FALSE(home->blueScreen->isVisible());

    EXPECT_EQ(eng::AudioEngine::getInstance()->getBackgroundMusicFile(), "welcome.mp3");
    // The log is read after the full 2 s, so a second banner request made during the slide would
    // also fail this.
    EXPECT_EQ(hostCalls("showAdBanner").size(), 1u);
    EXPECT_TRUE(stage.logged("calling showRewardVideo from common"));
}

TEST_F(HomeSceneTest, TheOptionsEachCarryTheirLightingAndFigure) {
    HomeScene* home = stage.runHome();
    struct Option {
        eng::MenuItem* item;
        const char* skeleton;
        Vec2 lighting;
        float rotation;
    };
    // The lighting position and the figure's position are relative to the option that holds them.
    // An x of 115 is half of the 230 width, which centres the figure, and the y of 0 puts it on
    // the lower edge.
    const Option options[] = {{home->gridOption, "play_wumblet.json", {126.5f, 126.5f}, -7},
                              {home->flowerOption, "play_flower.json", {133.4f, 103.5f}, 55},
                              {home->runOption, "play_tevrolin.json", {151.8f, 85.1f}, 121}};
    for (const Option& o : options) {
        SCOPED_TRACE(o.skeleton);
        EXPECT_EQ(o.item->getContentSize(), eng::Size(230, 230));
        // Both searches start at the option itself, so the lighting or figure of a neighbouring
        // option cannot be picked up.
        auto* light = static_cast<eng::Sprite*>(
            stage.find([](const eng::Node* n) {
                auto* s = dynamic_cast<const eng::Sprite*>(n);
                return s && s->getFileName() == "play_lighting.png";
            }, o.item));
        ASSERT_NE(light, nullptr);
        expectNear(light->getPosition(), o.lighting, "lighting");
        EXPECT_EQ(light->getRotation(), o.rotation);
        auto* figure = stage.findType<eng::SkeletonAnimation>(o.item);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getJsonFile(), o.skeleton);
        EXPECT_TRUE(figure->isLoaded());
        expectNear(figure->getPosition(), {115, 0}, "figure");
    }
}

TEST_F(HomeSceneTest, PlayFansTheOptionsOutAndATapAnywhereFoldsThem) {
    HomeScene* home = stage.runHome();
    stage.tapNode(home->playButton);  // no press animation: the options open at once
    EXPECT_TRUE(home->playOptionsOpen);
    EXPECT_TRUE(home->blueScreen->isVisible());
    EXPECT_TRUE(home->closeOptionsItem->isEnabled());
    // The last recorded playEffect call is compared, so sounds played earlier while the screen was
    // starting do not matter.
    EXPECT_EQ(eng::AudioEngine::getInstance()->callsNamed("playEffect").back().file, "swish popup.mp3");
    // The flag, the shade and the close item change at once, but the options need time to travel.
    // Their positions and scale are checked after 0.35 s.
    stage.advance(0.35);
    expectNear(home->gridOption->getPosition(), window(0.62f, 0.2f), "grid open");
    expectNear(home->flowerOption->getPosition(), window(0.46f, 0.41f), "flower open");
    expectNear(home->runOption->getPosition(), window(0.6f, 0.63f), "run open");
    for (eng::MenuItem* option : {home->gridOption, home->flowerOption, home->runOption}) {
        EXPECT_FLOAT_EQ(option->getScale(), 1);
        EXPECT_TRUE(option->isEnabled());
    }

    stage.tap({60, 500});  // empty space: the window-sized close item
    // Closing switches the flag, the shade and the options' enabled state immediately, while the
    // movement comes later. At 0.2 s the grid option is still at its open place, and by 0.7 s all
    // three are folded. Disabling them first keeps them from being chosen during that time.
    EXPECT_FALSE(home->playOptionsOpen);
    EXPECT_FALSE(home->blueScreen->isVisible());
    EXPECT_FALSE(home->gridOption->isEnabled());
    stage.advance(0.2);  // still waiting before folding
    expectNear(home->gridOption->getPosition(), window(0.62f, 0.2f), "grid waits");
    stage.advance(0.5);
    for (eng::MenuItem* option : {home->gridOption, home->flowerOption, home->runOption}) {
        expectNear(option->getPosition(), window(0.77f, 0.4f), "folded again");
        EXPECT_FLOAT_EQ(option->getScale(), 0);
    }

    // The play button toggles as well.
    stage.tapNode(home->playButton);
    stage.advance(0.4);
    stage.tapNode(home->playButton);
    EXPECT_FALSE(home->playOptionsOpen);
}

TEST_F(HomeSceneTest, EachOptionOpensItsGameInPlaceOfTheHomeScreen) {
    // The option is a pointer to a member because the table is built before a home screen exists,
    // and each case runs a new one. It is applied to that screen with home->*c.option.
    struct Case {
        const char* name;
        game_scenes::Entry entry;
        eng::MenuItem* HomeScene::*option;
        bool hidesBanner;
    };
    const Case cases[] = {
        {"grid", game_scenes::Entry::GridLevelList, &HomeScene::gridOption, false},
        {"flower", game_scenes::Entry::FlowerLevelMap, &HomeScene::flowerOption, true},
        {"run", game_scenes::Entry::RunModeScreen, &HomeScene::runOption, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::withoutGameScenes();
        game_scenes::provide(c.entry, &eng::test::StandInScene::make);
        eng::JniBridge::clearCallLog();
        HomeScene* home = stage.runHome();
        stage.tapNode(home->playButton);
        stage.advance(0.4);
        stage.tapNode(home->*c.option);
        // The new scene is looked for after one frame. A scene count of 1 shows that the home
        // screen was replaced and not left underneath.
        stage.step();
        EXPECT_STREQ(stage.scene()->typeName(), "StandInScene");
        EXPECT_EQ(hostCalls("hideAdBanner").size(), c.hidesBanner ? 1u : 0u);
        EXPECT_EQ(stage.director()->getSceneCount(), 1u);
    }
}

TEST_F(HomeSceneTest, AnOptionWhoseGameIsMissingLeavesTheHomeScreen) {
    // No scene is provided for the grid list here, so the tap must log the failure and keep the
    // same HomeScene object running.
    HomeScene* home = stage.runHome();
    stage.tapNode(home->playButton);
    stage.advance(0.4);
    stage.tapNode(home->gridOption);
    stage.step();
    EXPECT_EQ(stage.home(), home);
    EXPECT_TRUE(stage.logged("No scene for the grid level list"));
}

// The home stage stands in for the games' scenes only while it lives: a test that runs after it in
// the same process opens the real games.
TEST(HomeStageLifetime, TheGamesScenesAreTheRealOnesAgainOnceAHomeStageEnds) {
    {
        HomeStage earlier;
        game_scenes::provide(game_scenes::Entry::GridLevelList, &eng::test::StandInScene::make);
        earlier.runHome();
    }
    eng::test::MapStage stage;
    // The lambdas capture nothing, so they convert to plain function pointers. Each one searches
    // by type for the scene its entry should open.
    const struct {
        const char* name;
        game_scenes::Entry entry;
        bool (*opened)(const eng::test::MapStage&);
    } cases[] = {
        {"grid list", game_scenes::Entry::GridLevelList,
         [](const eng::test::MapStage& s) { return s.findType<LevelScene>() != nullptr; }},
        {"grid tutorial", game_scenes::Entry::GridTutorial,
         [](const eng::test::MapStage& s) { return s.findType<HelpLevel>() != nullptr; }},
        {"flower map", game_scenes::Entry::FlowerLevelMap,
         [](const eng::test::MapStage& s) { return s.findType<LevelSelectionScene>() != nullptr; }},
        {"run modes", game_scenes::Entry::RunModeScreen,
         [](const eng::test::MapStage& s) { return s.findType<ModeSelectionScreen>() != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The map is run again for each case, so every replacement starts from the map and not
        // from the game opened before it. The assertion catches an entry without a scene before
        // any frame runs.
        stage.runMap();
        ASSERT_TRUE(game_scenes::replaceRunningScene(c.entry));
        stage.step(2);
        EXPECT_TRUE(c.opened(stage));
    }
}

TEST_F(HomeSceneTest, SocialButtonsSendTheirEventAndOpenTheirPage) {
    struct Case {
        const char* name;
        CustomMenuItemImage* HomeScene::*button;
        const char* event;
        const char* page;  // host method, or null
    };
    const Case cases[] = {
        {"fb", &HomeScene::fbButton, "fbLikeEvent", "openFacebookLikePage"},
        {"fb like", &HomeScene::fbLikeButton, "fbLikeEvent", "openFacebookLikePage"},
        {"google", &HomeScene::googleButton, "googleCallEvent", "openGooglePlusLink"},
        {"instruction", &HomeScene::instructionButton, "fbConnectEvent", nullptr},
    };
    // One home screen serves all the cases, so the call log is cleared in each round and the
    // counts belong to one button.
    HomeScene* home = stage.runHome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::JniBridge::clearCallLog();
        // fb and fb like overlap; call the covered one directly, tap the rest.
        if (c.button == &HomeScene::fbButton)
            home->fbCall(nullptr);
        else
            stage.press(home->*c.button);
        // Exactly one event is expected, and its arguments must match in number and order: the
        // event name, the screen name and an empty last one.
        const auto events = hostCalls("setEvent");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].args, (std::vector<eng::HostArg>{c.event, "HomeScreen", ""}));
        // Both pages are checked for every button, so opening the wrong one fails too. The
        // instruction button has a null page and therefore expects zero calls for both.
        for (const char* page : {"openFacebookLikePage", "openGooglePlusLink"})
            EXPECT_EQ(hostCalls(page).size(), c.page && std::string(c.page) == page ? 1u : 0u) << page;
    }
}

TEST_F(HomeSceneTest, TheSwitchesTurnSoundAndMusicOffAndOnAndStoreIt) {
    HomeScene* home = stage.runHome();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    // An effect is started first so that there is a live sound id to follow. The switch must pause
    // that same sound and later let it play on.
    SoundController::playEffectSound(0);
    const uint32_t click = SoundController::soundId[0];

    stage.press(home->soundToggle);
    EXPECT_FALSE(SoundController::isEffectOn);
    // The default is the opposite of the expected value, here and in the similar reads below, so a
    // key that was not stored would fail instead of passing by its default.
    EXPECT_FALSE(stage.store()->getBoolForKey("effect_sound_key", true));
    EXPECT_EQ(home->soundToggle->getShownImage(), home->soundToggle->getSelectedImage());
    EXPECT_TRUE(audio->isEffectPaused(click));
    stage.press(home->soundToggle);
    EXPECT_TRUE(SoundController::isEffectOn);
    EXPECT_TRUE(stage.store()->getBoolForKey("effect_sound_key", false));
    EXPECT_EQ(home->soundToggle->getShownImage(), home->soundToggle->getNormalImage());
    EXPECT_TRUE(audio->isEffectPlaying(click));

    stage.press(home->musicToggle);
    EXPECT_FALSE(SoundController::isBackgroundOn);
    EXPECT_FALSE(stage.store()->getBoolForKey("background_sound_key", true));
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    EXPECT_EQ(home->musicToggle->getShownImage(), home->musicToggle->getSelectedImage());
    // With the music stopped there is nothing to resume, so switching it on must start the track
    // again. The file name check confirms that it is the home screen's own.
    audio->stopBackgroundMusic();
    stage.press(home->musicToggle);
    EXPECT_TRUE(SoundController::isBackgroundOn);
    EXPECT_TRUE(stage.store()->getBoolForKey("background_sound_key", false));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicFile(), "welcome.mp3");
    EXPECT_EQ(home->musicToggle->getShownImage(), home->musicToggle->getNormalImage());
}

TEST_F(HomeSceneTest, AHomeScreenBuiltWithMusicOffShowsTheOffPicture) {
    // The flag is set before the home screen is built, because the picture is checked without
    // pressing the switch. Sound is left on, which shows that the two switches take their pictures
    // separately.
    SoundController::isBackgroundOn = false;
    HomeScene* home = stage.runHome();
    EXPECT_EQ(home->musicToggle->getShownImage(), home->musicToggle->getSelectedImage());
    EXPECT_EQ(home->soundToggle->getShownImage(), home->soundToggle->getNormalImage());
    EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
}

// A plain test without the fixture, because each case needs its own stage.
TEST(HomeSceneBackKey, QuitsThreeTimesThenShowsTheRatingPrompt) {
    struct Case {
        bool rated;
        int storedPresses;
        bool quits;
        int pressesAfter;
    };
    // While unrated, a press raises the stored count and quits: 0 becomes 1 and 2 becomes 3. With
    // 3 stored, the fourth press shows the prompt, resets the count to 0 and does not quit. Once
    // rated, back quits at once and leaves the count as it was, whether 3 or 0.
    const Case cases[] = {
        {false, 0, true, 1}, {false, 2, true, 3}, {false, 3, false, 0}, {true, 3, true, 3}, {true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rated " << c.rated << ", presses " << c.storedPresses);
        eng::test::HomeStage fresh;  // a new launch on a store kept as the case says
        // Both keys are written before the home screen runs, so it meets the store as a new launch
        // would. Reading back with -1 tells a missing key from a count of 0.
        fresh.store()->setBoolForKey("isRateUs", c.rated);
        fresh.store()->setIntegerForKey("Rate us key", c.storedPresses);
        fresh.runHome();
        fresh.back();
        fresh.step();
        EXPECT_EQ(fresh.director()->isQuitRequested(), c.quits);
        EXPECT_EQ(fresh.store()->getIntegerForKey("Rate us key", -1), c.pressesAfter);
        if (!c.quits) {
            EXPECT_NE(fresh.findType<RateusPopup>(), nullptr);
            EXPECT_TRUE(fresh.logged("back Call"));
        }
    }
}

TEST_F(HomeSceneTest, BackOnTheRatingPromptClosesItAndTheHomeScreenCountsItAndQuits) {
    stage.store()->setIntegerForKey("Rate us key", 3);
    HomeScene* home = stage.runHome();
    stage.back();
    stage.step();
    // A weak pointer can be tested after the popup is gone, where a raw one would dangle. It turns
    // false once the second back has closed the prompt.
    eng::Weak<RateusPopup> prompt = stage.findType<RateusPopup>();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->getParent(), home);
    // One key press does two things here. The prompt closes, and the home screen also handles the
    // press: the count, reset to 0 when the prompt opened, becomes 1 and the game quits.
    stage.back();
    stage.step();
    EXPECT_FALSE(prompt);
    EXPECT_EQ(stage.store()->getIntegerForKey("Rate us key", -1), 1);
    EXPECT_TRUE(stage.director()->isQuitRequested());
}

TEST_F(HomeSceneTest, TheRatingPromptsButtons) {
    stage.store()->setIntegerForKey("Rate us key", 3);
    HomeScene* home = stage.runHome();
    stage.back();
    stage.step();
    RateusPopup* prompt = stage.findType<RateusPopup>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->rateText->getString(), "Would you like to give us five stars for this game  ?");
    EXPECT_EQ(prompt->yesButton->getCaption()->getString(), "Yes");
    EXPECT_EQ(prompt->noButton->getCaption()->getString(), "No");
    expectNear(prompt->ratePanel->getPosition(), window(0.5f, 0.52f), "panel");
    EXPECT_EQ(prompt->ratePanel->getContentSize(), eng::Size(0.7f * 768, 0.4f * 1024));

    // A tap outside the panel reaches nothing behind it.
    stage.tapNode(home->playButton);
    EXPECT_FALSE(home->playOptionsOpen);

    // Yes stores the rated mark and asks the host for the link once, but leaves the prompt open.
    // It takes the close button to remove it, and that does not quit.
    stage.press(prompt->yesButton);
    EXPECT_TRUE(stage.store()->getBoolForKey("isRateUs", false));
    EXPECT_EQ(hostCalls("openRateUsLink").size(), 1u);
    ASSERT_EQ(stage.findType<RateusPopup>(), prompt);  // stays open

    stage.press(prompt->closeButton);
    EXPECT_EQ(stage.findType<RateusPopup>(), nullptr);
    EXPECT_FALSE(stage.director()->isQuitRequested());

    // Once rated, back quits at once.
    stage.back();
    stage.step();
    EXPECT_TRUE(stage.director()->isQuitRequested());
    EXPECT_EQ(stage.store()->getIntegerForKey("Rate us key", -1), 0);
}

TEST_F(HomeSceneTest, NoOnTheRatingPromptQuits) {
    stage.store()->setIntegerForKey("Rate us key", 3);
    ASSERT_NE(stage.runHome(), nullptr);
    stage.back();
    stage.step();
    RateusPopup* prompt = stage.findType<RateusPopup>();
    ASSERT_NE(prompt, nullptr);
    // No quits without storing the rated mark, so the prompt can come back after further presses
    // in later launches.
    stage.press(prompt->noButton);
    EXPECT_TRUE(stage.director()->isQuitRequested());
    EXPECT_FALSE(stage.store()->getBoolForKey("isRateUs", false));
}

}  // namespace
