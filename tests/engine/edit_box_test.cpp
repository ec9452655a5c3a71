/*
 * Checks how an edit box limits its text and what it tells its delegate. The recorder turns each
 * callback into a string, so one comparison covers both content and order. Changes made by code
 * report only the new text, while typed text is wrapped in a whole editing session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stage.h"

using namespace eng;

namespace {
struct Recorder : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("text " + text); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};
}  // namespace

TEST(EditBoxTest, TextIsCutToTheMaximumInCharactersAndChangesAreReported) {
    test::Stage stage;
    Node* background = Node::create();
    EditBox* box = EditBox::create(Size(300, 60), background);
    EXPECT_EQ(box->getBackground(), background);
    // The box stretches the background it is given to its own size.
    EXPECT_EQ(background->getContentSize(), Size(300, 60));
    Recorder rec;
    box->setDelegate(&rec);
    box->setMaxLength(4);

    struct Case { std::string in, out; };
    const Case cases[] = {
        {"abc", "abc"},
        {"abcdef", "abcd"},
        {"\xC3\xA9t\xC3\xA9s!", "\xC3\xA9t\xC3\xA9s"},  // two-byte letters count once
        {"", ""},
    };
    // Each result differs from the text before it, so each case adds exactly one event, the empty
    // text included.
    for (const Case& c : cases) {
        box->setText(c.in);
        EXPECT_EQ(box->getText(), c.out);
    }
    EXPECT_EQ(rec.events, (std::vector<std::string>{"text abc", "text abcd", "text \xC3\xA9t\xC3\xA9s", "text "}));

    rec.events.clear();
    box->setText("abcd");
    box->setText("abcdzz");  // cut to the same text: no change to report
    box->setMaxLength(2);    // lowering the limit cuts the text
    EXPECT_EQ(box->getText(), "ab");
    // A maximum of 0 lifts the limit, so the 11 characters typed next stay whole.
    box->setMaxLength(0);
    box->typeText("a long line");
    EXPECT_EQ(rec.events, (std::vector<std::string>{"text abcd", "text ab", "begin", "text a long line", "end", "return"}));
}
