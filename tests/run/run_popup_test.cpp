// The run result popup: the score and best as shown, the new best stored, the continue offered
// only when the run may go on, and the leaderboard button.

#include <gtest/gtest.h>

#include <string>

#include "app/CustomMenuItemImage.h"
#include "engine/jni_bridge.h"
#include "engine/label.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "run/GameOverPopupRun.h"
#include "support/run_stage.h"

namespace {

using eng::test::RunStage;

// Shows the run result popup for a made-up game record and checks what it displays, stores and
// sends to the host. A test fills the store first, builds a record with record(), and passes it to
// showPopup(), which puts the popup on a bare scene and runs one step. The order matters because
// the popup compares the record with the stored best, and may replace that best, while it opens.
// The record is passed on by pointer, so each test keeps it in a local variable for as long as the
// popup is used.
struct Shown {
    GameOverPopupRun* popup;
    bool rain, gameOverSign;
};

/// The popup for a record over an empty screen.
Shown showPopup(RunStage& stage, GameControllerRun& record) {
    // The scene must be running and one step must pass before the tree is searched, so that
    // whatever the popup adds on opening is there to be found.
    eng::Scene* scene = eng::Scene::create();
    stage.run(scene);
    GameOverPopupRun* popup = GameOverPopupRun::createPopUp(&record);
    scene->addChild(popup);
    stage.step();
    const bool rain = !stage.findAllType<eng::ParticleSystem>(popup).empty();
    // The sign has no member to ask for, so it is recognised by the file name of its sprite. The
    // search is limited to the popup's own children.
    const bool sign = stage.find([](const eng::Node* n) {
        auto* s = dynamic_cast<const eng::Sprite*>(n);
        return s && s->getFileName() == "game over.png";
    }, popup) != nullptr;
    return {popup, rain, sign};
}

// Mode and difficulty are set first because the target and the given time are worked out from
// them: Classic at difficulty 1 gets a target of 50, Zen gets 15 seconds.
GameControllerRun record(int mode, float score, float time, bool continued = false) {
    GameControllerRun r;
    r.mode = mode;
    r.difficulty = 1;
    r.targetScore = r.getTargetScore();
    r.givenTime = r.getGivenTime();
    r.score = score;
    r.time = time;
    r.continued = continued;
    return r;
}

// A Classic best is a time, so lower wins, and only a run that reached its target may set it:
// 20.25 replaces 23.5, while 30 of 50 jumps stores nothing. In the other modes a higher score wins
// and an equal one is no record. In Zen and Relay the time is what is left, so -0.01 means time
// ran out and no continue is offered.
TEST(RunResultPopup, TheBestTheContinueAndWhatTheLabelsShow) {
    struct Case {
        const char* what;
        GameControllerRun run;
        float storedBest;   // 0: none stored
        bool newBest;
        float bestAfter;
        const char* scoreText;  // "" when the score label is hidden
        const char* bestText;
        bool continueButton, gameOverSign;
    } cases[] = {
        {"Classic finished in 23.5 s, no best yet", record(CLASSIC, 50, 23.5f), 0, true, 23.5f, "23.500",
         "Best : 23.500", false, false},
        {"Classic finished in 25 s after 23.5", record(CLASSIC, 50, 25), 23.5f, false, 23.5f, "25.000",
         "Best : 23.500", false, false},
        {"Classic faster than its best", record(CLASSIC, 50, 20.25f), 23.5f, true, 20.25f, "20.250", "Best : 20.250",
         false, false},
        {"Classic not finished", record(CLASSIC, 30, 12), 0, false, 0, "", "Best : 0.000", true, true},
        {"Classic not finished, continued", record(CLASSIC, 30, 12, true), 40, false, 40, "", "Best : 40.000", false,
         true},
        {"Zen ended by time up", record(ZEN, 10, -0.01f), 12, false, 12, "10", "Best : 12", false, false},
        {"Zen ended by a wrong tap", record(ZEN, 10, 3), 0, true, 10, "10", "Best : 10", true, false},
        {"Arcade equal to its best", record(ARCADE, 12, 0), 12, false, 12, "12", "Best : 12", true, false},
        {"Rush below its best", record(RUSH, 3, 0), 4.25f, false, 4.25f, "3.000", "Best : 4.250", true, false},
        {"Relay continued once", record(RELAY, 45, 2, true), 0, true, 45, "45", "Best : 45", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunStage stage;
        const std::string key = run::bestScoreKey(c.run.mode, 1);
        // With 0 the key is left out altogether, which tests a first game and not a stored best of
        // zero.
        if (c.storedBest > 0) stage.store()->setFloatForKey(key, c.storedBest);
        // showPopup takes a record it may change, and the table is const, so the popup works on a
        // copy.
        GameControllerRun r = c.run;
        const Shown shown = showPopup(stage, r);
        GameOverPopupRun* popup = shown.popup;
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(stage.store()->getFloatForKey(key, 0), c.bestAfter);
        EXPECT_EQ(shown.rain, c.newBest) << "the rain falls on a new best only";
        // Comparing the two truth values checks both directions: the record text must appear on a
        // new best and must not appear otherwise.
        EXPECT_EQ(popup->hintLabel->getString() == "New Best Record!", c.newBest);
        EXPECT_EQ(popup->bestLabel->getString(), c.bestText);
        if (c.scoreText[0]) {
            EXPECT_TRUE(popup->scoreLabel->isVisible());
            EXPECT_EQ(popup->scoreLabel->getString(), c.scoreText);
        } else {
            // Only an unfinished Classic run gets here. It has no time worth showing, so the score
            // and the hint are both hidden.
            EXPECT_FALSE(popup->scoreLabel->isVisible());
            EXPECT_FALSE(popup->hintLabel->isVisible());
        }
        // The pointer itself is the answer: it stays null when no continue is offered, so code
        // using the button must test it first.
        EXPECT_EQ(popup->continueButton != nullptr, c.continueButton);
        EXPECT_EQ(shown.gameOverSign, c.gameOverSign);
    }
}

TEST(RunResultPopup, TheContinueButtonMovesTheHintOrTheClassicBest) {
    struct Case {
        const char* what;
        GameControllerRun run;
        bool hint;      // which label is checked: the hint, else the best
        float fractionY;  // of the popup picture's height
    } cases[] = {
        {"Zen with a continue: the hint rises", record(ZEN, 4, 6), true, 0.37f},
        {"Zen without: the hint stays", record(ZEN, 4, 0), true, 0.34f},
        {"Classic short with a continue", record(CLASSIC, 10, 6), false, 0.34f},
        {"Classic short, continued", record(CLASSIC, 10, 6, true), false, 0.29f},
        {"Classic finished", record(CLASSIC, 50, 6), false, 0.51f},
    };
    for (const Case& c : cases) {
        RunStage stage;
        GameControllerRun r = c.run;
        GameOverPopupRun* popup = showPopup(stage, r).popup;
        const float h = popup->picture->getContentSize().height;
        // The cast gives both branches of the choice a common type, since only the position is
        // needed.
        const eng::Node* label = c.hint ? static_cast<eng::Node*>(popup->hintLabel) : popup->bestLabel;
        EXPECT_FLOAT_EQ(label->getPositionY(), c.fractionY * h) << c.what;
    }
}

TEST(RunResultPopup, TheLeaderboardButtonSignsInUntilTheHostReportsASignIn) {
    for (bool signedIn : {false, true}) {
        RunStage stage;
        stage.store()->setBoolForKey("isGoogleLogin", signedIn);
        GameControllerRun r = record(ARCADE, 5, 0);
        GameOverPopupRun* popup = showPopup(stage, r).popup;
        // A score of 5 with nothing stored is a new best, which can reach the host while the popup
        // opens. Clearing the log here leaves only the calls made by the button.
        eng::JniBridge::clearCallLog();
        stage.tapNode(popup->leaderboardButton);
        stage.advance(0.4);
        bool signIn = false, submitted = false;
        for (const eng::HostCall& call : eng::JniBridge::callLog()) {
            signIn |= call.method == "gameServicesSignIn";
            submitted |= call.method == "updateTopScoreLeaderboard";
        }
        EXPECT_EQ(signIn, !signedIn);
        EXPECT_FALSE(submitted) << "showing the leaderboard sends nothing";
    }
}

// No best is stored, so 3.5 is a record and opening the popup triggers the submit without a tap.
// It must appear in the log exactly once, marked as a lookup only.
TEST(RunResultPopup, ANewBestWhileSignedInOnlyLooksTheSubmitUp) {
    RunStage stage;
    stage.store()->setBoolForKey("isGoogleLogin", true);
    GameControllerRun r = record(RUSH, 3.5f, 0);
    showPopup(stage, r);
    int lookups = 0;
    for (const eng::HostCall& call : eng::JniBridge::callLog())
        if (call.method == "updateTopScoreLeaderboard") {
            ++lookups;
            EXPECT_TRUE(call.lookupOnly);
        }
    EXPECT_EQ(lookups, 1);
}

}  // namespace
