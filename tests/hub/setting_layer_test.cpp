// The home screen's settings popup: opened once, its buttons and switches, the invitation and its
// result boxes, help, closing, and the back key that does nothing while it is open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CustomMenuItemImage.h"
#include "engine/platform.h"
#include "home_stage.h"

using eng::test::HomeStage;
using eng::test::hostCalls;

namespace {

// Opens the settings popup from the home screen's own button and checks what each control does to
// the home screen, the store, the sound switches and the host. SetUp leaves every test with an
// open popup, and stops the test if none appeared. Calls to the host and message boxes are
// recorded rather than shown, so tests clear the records where they need exact counts and then
// read them back. The static isSettingShow flag ties the two screens together: it is set while the
// popup exists and must be cleared however the popup goes away.
class SettingLayerTest : public testing::Test {
protected:
    void SetUp() override {
        home = stage.runHome();
        stage.press(home->settingButton);
        popup = stage.findType<SettingLayer>(home);
        ASSERT_NE(popup, nullptr);
    }
    HomeStage stage;
    HomeScene* home = nullptr;
    SettingLayer* popup = nullptr;
};

TEST_F(SettingLayerTest, OpensOnceAndLaysItsButtonsOnThePanel) {
    EXPECT_TRUE(SettingLayer::isSettingShow);
    stage.press(home->settingButton);  // covered by the popup: the tap goes nowhere
    // The direct call gets past the touch cover, so this tests the guard in settingCall itself.
    home->settingCall(nullptr);        // and a second call does nothing
    EXPECT_EQ(stage.findAllType<SettingLayer>().size(), 1u);

    const eng::Size panel = popup->settingPanel->getContentSize();
    struct Place {
        const char* name;
        CustomMenuItemImage* button;
        float fx, fy;
    };
    // Places are fractions of the panel's size, so the table holds for whatever size the panel
    // image has.
    const Place places[] = {
        {"sound", popup->soundToggle, 0.2f, 0.85f},   {"invite", popup->settingInviteButton, 0.5f, 0.85f},
        {"music", popup->musicToggle, 0.8f, 0.85f},   {"fb", popup->fbConnectButton, 0.2f, 0.12f},
        {"rate", popup->rateButton, 0.5f, 0.12f},     {"help", popup->helpButton, 0.8f, 0.12f},
        {"close", popup->closeButton, 0.95f, 0.95f},
    };
    for (const Place& p : places) {
        EXPECT_NEAR(p.button->getPositionX(), p.fx * panel.width, 0.01f) << p.name;
        EXPECT_NEAR(p.button->getPositionY(), p.fy * panel.height, 0.01f) << p.name;
        // The panel is the buttons' grandparent, with one node between them.
        EXPECT_TRUE(p.button->getParent()->getParent() == popup->settingPanel) << p.name;
    }
    EXPECT_FLOAT_EQ(popup->settingInviteButton->getScale(), 0.8f);

    const auto rect = hostCalls("showRectAd");
    ASSERT_EQ(rect.size(), 1u);
    // The ad request carries its place as two fractions, and it is sent once although the opening
    // was tried three times.
    EXPECT_EQ(rect[0].args, (std::vector<eng::HostArg>{0.4f, 0.5f}));
}

TEST_F(SettingLayerTest, TouchesStopAtThePopup) {
    // The touch lands where the play button is, beneath the popup; if it got through, the play
    // options would open.
    stage.tapNode(home->playButton);
    EXPECT_FALSE(home->playOptionsOpen);
}

TEST_F(SettingLayerTest, TheBackKeyDoesNothingWhileItIsOpen) {
    stage.back();
    stage.step();
    EXPECT_FALSE(stage.director()->isQuitRequested());
    // The default of -1 tells a key that was never written from one holding 0, so this shows the
    // back key did not start the rating step either.
    EXPECT_EQ(stage.store()->getIntegerForKey("Rate us key", -1), -1);
    EXPECT_NE(stage.findType<SettingLayer>(home), nullptr);
}

TEST_F(SettingLayerTest, CloseRemovesItAndTheHomeScreenTakesBackKeysAgain) {
    eng::Weak<SettingLayer> weak = popup;
    stage.press(popup->closeButton);
    stage.step();
    // The weak pointer is empty only if the popup was really destroyed, not merely taken off the
    // screen.
    EXPECT_FALSE(weak);
    EXPECT_FALSE(SettingLayer::isSettingShow);
    EXPECT_EQ(hostCalls("hideRectAd").size(), 1u);
    // The same key that did nothing before now asks to quit, which proves the home screen listens
    // again.
    stage.back();
    stage.step();
    EXPECT_TRUE(stage.director()->isQuitRequested());
}

TEST_F(SettingLayerTest, ItsSwitchesAreTheHomeScreensSwitches) {
    stage.press(popup->soundToggle);
    EXPECT_FALSE(SoundController::isEffectOn);
    // With true as the default, a false result can only come from a value the switch has saved.
    EXPECT_FALSE(stage.store()->getBoolForKey("effect_sound_key", true));
    // The selected image stands for the off state.
    EXPECT_EQ(popup->soundToggle->getShownImage(), popup->soundToggle->getSelectedImage());
    stage.press(popup->musicToggle);
    EXPECT_FALSE(SoundController::isBackgroundOn);
    EXPECT_FALSE(stage.store()->getBoolForKey("background_sound_key", true));

    // A popup opened afterwards shows both off.
    stage.press(popup->closeButton);
    // This works only if closing has already cleared the open flag; otherwise the call would do
    // nothing and the search below would find no popup.
    home->settingCall(nullptr);
    SettingLayer* again = stage.findType<SettingLayer>(home);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->soundToggle->getShownImage(), again->soundToggle->getSelectedImage());
    EXPECT_EQ(again->musicToggle->getShownImage(), again->musicToggle->getSelectedImage());
}

TEST_F(SettingLayerTest, RateAndConnectSendTheirEvents) {
    // Starting the home screen and opening the popup make host calls too, so the log is emptied to
    // leave just the two presses.
    eng::JniBridge::clearCallLog();
    stage.press(popup->rateButton);
    stage.press(popup->fbConnectButton);
    const auto events = hostCalls("setEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].args, (std::vector<eng::HostArg>{"rateusEvent", "Setting", ""}));
    EXPECT_EQ(events[1].args, (std::vector<eng::HostArg>{"fbConnectEvent", "Setting", ""}));
    EXPECT_EQ(hostCalls("openRateUsLink").size(), 1u);
}

TEST_F(SettingLayerTest, HelpOpensTheGridTutorialInPlaceOfTheHomeScreen) {
    // The scene has to be registered before the press, since the help button asks for the entry at
    // that moment.
    game_scenes::provide(game_scenes::Entry::GridTutorial, &eng::test::StandInScene::make);
    stage.press(popup->helpButton);
    stage.step();
    EXPECT_STREQ(stage.scene()->typeName(), "StandInScene");
    // No close button was pressed here, so the flag must be cleared as the popup is destroyed
    // along with its parent.
    EXPECT_FALSE(SettingLayer::isSettingShow);  // gone with the home screen
}

TEST_F(SettingLayerTest, TheInvitationReportsItsResultInTheLanguageTexts) {
    // The language texts are stored under their English wording, so distinct German values show
    // that the box looked them up.
    stage.store()->setStringForKey("Invitation Sent", "Einladung gesendet");
    stage.store()->setStringForKey("Message", "Nachricht");
    stage.store()->setStringForKey("Some network error occured. Operation failed.", "Netzfehler");
    stage.store()->setStringForKey("Error", "Fehler");
    struct Case {
        const char* name;
        int code;
        std::string text;
        std::vector<std::string> box;  // text, title; empty: no box
    };
    // Code 0 reports success, the cancel code stays silent, and another code such as 3 gives the
    // general network text rather than the "timeout" in the reply.
    const Case cases[] = {
        {"sent", 0, "{\"request\":\"7\"}", {"Einladung gesendet", "Nachricht"}},
        {"cancelled", eng::SocialPlugin::kUserCanceledCode, eng::SocialPlugin::kUserCanceledText, {}},
        {"failed", 3, "{\"error_message\":\"timeout\"}", {"Netzfehler", "Fehler"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::clearMessageBoxes();
        eng::JniBridge::clearCallLog();
        // The answer is scripted before the press, so it is ready when the request is made.
        eng::SocialPlugin::getInstance()->scriptResult({c.code, c.text, 2});
        // Requests add up over the loop, so each case checks for one more than before instead of a
        // fixed number.
        const size_t before = eng::SocialPlugin::getInstance()->getRequests().size();
        stage.press(popup->settingInviteButton);
        const auto& requests = eng::SocialPlugin::getInstance()->getRequests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().params,
                  (eng::SocialPlugin::Params{{"message", "You are invited to play Wumblet"}, {"title", "Wumblet"}}));
        const auto events = hostCalls("setEvent");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].args, (std::vector<eng::HostArg>{"InviteFriendEvent", "Setting", ""}));
        // The answer arrives some frames after the request, so the boxes are read only after
        // stepping.
        stage.step(3);
        const auto& boxes = eng::getMessageBoxes();
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box[0]);
            EXPECT_EQ(boxes[0].title, c.box[1]);
        }
    }
}

TEST_F(SettingLayerTest, AnInvitationAnsweredAfterThePopupClosedStillShowsItsBox) {
    eng::SocialPlugin::getInstance()->scriptResult({0, "{}", 30});
    stage.press(popup->settingInviteButton);
    // Closing comes before the scripted answer, so showing the box must not depend on the popup
    // still being alive.
    stage.press(popup->closeButton);
    stage.advance(1);
    ASSERT_EQ(eng::getMessageBoxes().size(), 1u);
    EXPECT_EQ(eng::getMessageBoxes()[0].text, "");  // no language file loaded: the texts are empty
}

}  // namespace
