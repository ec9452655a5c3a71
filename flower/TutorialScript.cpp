/*
 * Keeps the tutorial as one step number and answers each question about it by looking that number
 * up. Only advance() moves it, one step at a time, so the allowed column, the forced numbers and
 * the counting change together. The static texts take the step as an argument and need no script
 * object.
 */
#include "flower/TutorialScript.h"

namespace flower {

namespace {

struct StepText {
    const char* text;
    bool withNext;
};

// Steps 1..10; step 8's text is the watering jug's.
const StepText kSteps[TutorialScript::kLastStep] = {
    {"Hey! I am Dovi.\nI need your help to clear this level.", true},
    {"Green stem length is 4 because 4 flowers are connected with it", true},
    {"Drop flower to make stem length 5. It will bloom 5 number flowers in stem", false},
    {"Good Work! Now have a look at Yellow Stem. It has 6 flowers connected.", true},
    {"Drop flower to make stem length 7. Tap in focusing column", false},
    {"Now, Let us focus on remaining target. drop flower to achieve it.", false},
    {"Let's play with powers. Have it a try. Tap Watering Jug.", false},
    {"You can pick any flower by tapping it. Then tap \"Yes\" button.", false},
    {"You are mature enough now.\nTry it yourself.", true},
    {nullptr, false},
};

const TutorialScript::Counting kAlongTheRow{0, 28, 1.9, 2.4};
const TutorialScript::Counting kUpTheColumn{1, 29, 2.7, 3.2};

}  // namespace

bool TutorialScript::advance() {
    if (step_ >= kLastStep) return false;
    ++step_;
    return true;
}

// Steps count from 1 and the table from 0, so step 3 reads entry 2.
const char* TutorialScript::message(int step) { return step >= 1 && step <= kLastStep ? kSteps[step - 1].text : nullptr; }

bool TutorialScript::withNext(int step) { return step >= 1 && step <= kLastStep && kSteps[step - 1].withNext; }

const char* TutorialScript::jugMessage() { return kSteps[7].text; }

int TutorialScript::allowedColumn() const {
    switch (step_) {
        case 3: return 5;
        case 5: return 3;
        case 6: return 2;
        default: return -1;
    }
}

int TutorialScript::servingNumber(bool first) const {
    // Tested before the step, since the level's first two servings can both come at step 1: the
    // first gives 2, the next 3.
    if (first) return 2;
    if (step_ == 1) return 3;
    if (step_ == 4) return 6;
    return 0;
}

const TutorialScript::Counting* TutorialScript::counting() const {
    if (step_ == 4) return &kAlongTheRow;
    if (step_ == 6) return &kUpTheColumn;
    return nullptr;
}

}  // namespace flower
