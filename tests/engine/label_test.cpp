#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/label.h"
#include "support/pictures.h"
#include "support/stage.h"

using namespace eng;

namespace {

struct LabelTest : ::testing::Test {
    test::Stage stage;
    test::PictureReset pictures;  // also forgets which fonts were logged missing

    // Gives the first text command of the node, or null when it drew none. The pointer leads into
    // the director's last display list, so look it up again after another frame.
    const DrawCommand* textOf(const Node* node) const {
        for (const auto& c : Director::getInstance()->getLastDisplayList().commands)
            if (c.node == node && c.kind == DrawCommand::Kind::Text) return &c;
        return nullptr;
    }
};

::testing::AssertionResult sizeNear(Size actual, Size expected) {
    // The tolerance is absolute, 0.001 on each axis, since factors like 0.6 have no exact float
    // value. The failure message carries both sizes, which a plain bool could not.
    if (std::fabs(actual.width - expected.width) < 1e-3f && std::fabs(actual.height - expected.height) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.width << " x " << actual.height << ", expected " << expected.width
                                         << " x " << expected.height;
}

}  // namespace

TEST_F(LabelTest, ContentSizeIsTheDeterministicEstimateOrTheBox) {
    struct Case {
        const char* text;
        float size;
        Size box;
        float lineHeight;  // 0 = default
        Size expected;
    };
    // "Hello" at 20 is 5 x 12 = 60 wide and 24 high. The Cyrillic word has 12 bytes but 6 code
    // points, so 6 x 6 = 36; counting bytes would give 72. A zero box side is automatic: {0, 50}
    // keeps the width of 4 x 12 = 48 and fixes only the height.
    const Case cases[] = {
        {"Hello", 20, {}, 0, {60, 24}},
        {"ab\nabcd", 10, {}, 0, {24, 24}},              // the longest line, two lines
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", 10, {}, 0, {36, 12}},  // 6 Cyrillic code points
        {"\xE2\x9C\x93 ok", 10, {}, 0, {24, 12}},       // a 3-byte check mark counts once
        {"a\n", 10, {}, 0, {6, 24}},                    // a trailing break starts an empty line
        {"", 30, {}, 0, {0, 0}},
        {"12", 22.5f, {}, 0, {27, 27}},                  // fractional sizes
        {"one\ntwo", 20, {}, 45, {36, 90}},              // line height 45
        {"centred", 20, {200, 0}, 0, {200, 24}},         // a box width, automatic height
        {"tall", 20, {0, 50}, 0, {48, 50}},
        {"boxed\ntext", 20, {300, 100}, 0, {300, 100}},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF(c.text, "fonts/arial.ttf", c.size, c.box, HAlign::Center, VAlign::Center);
        ASSERT_NE(l, nullptr);
        // A 0 is left out here so that the label keeps its own default, while estimateSize below
        // is given the 0 and has to read it as the same default.
        if (c.lineHeight > 0) l->setLineHeight(c.lineHeight);
        EXPECT_TRUE(sizeNear(l->getContentSize(), c.expected)) << c.text;
        EXPECT_EQ(Label::estimateSize(c.text, c.size, c.lineHeight, c.box), l->getContentSize()) << c.text;
    }
}

TEST_F(LabelTest, TextChangesResizeButEffectsDoNot) {
    Label* l = Label::createWithTTF("0", "fonts/arial.ttf", 20);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(l->isIgnoreAnchorPointForPosition());
    // Four digits of 12 make 48, where the single "0" took 12.
    l->setString("1250");
    EXPECT_EQ(l->getString(), "1250");
    EXPECT_EQ(std::atoi(l->getString().c_str()), 1250);
    const Size before = l->getContentSize();
    EXPECT_TRUE(sizeNear(before, Size(48, 24)));
    // Effects must leave the size alone, or switching one on would shift whatever is laid out
    // around the label.
    l->enableOutline(Color4B(80, 22, 0, 255), 3);
    l->enableShadow(Color4B(0, 0, 0, 225), Size(3, 3), -5);
    l->enableGlow(Color4B::WHITE);
    EXPECT_EQ(l->getContentSize(), before);
    l->setString("12\n3");
    EXPECT_EQ(l->getStringNumLines(), 2);
    EXPECT_TRUE(sizeNear(l->getContentSize(), Size(24, 48)));
    // Only the width is fixed; the height stays at two lines of 24.
    l->setDimensions(100, 0);
    EXPECT_TRUE(sizeNear(l->getContentSize(), Size(100, 48)));
}

TEST_F(LabelTest, FontsResolveBySearchAndAMissingFontKeepsTheTextAndTheName) {
    FileUtils* fu = FileUtils::getInstance();
    // The content is a dummy: this test depends on whether a file is found, not on what is in it.
    fu->addVirtualFile("fonts/ObelixPro-cyr.ttf", std::string("ttf"));
    fu->addVirtualFile("fonts/arial.ttf", std::string("ttf"));
    // With this search path a bare file name is found inside fonts, while a name that already
    // begins with fonts/ still resolves from the root.
    fu->setSearchPaths({"fonts"});
    const std::string root = fu->getAssetRoots().front();

    Label* bySearch = Label::createWithTTF("Yes", "ObelixPro-cyr.ttf", 30);
    EXPECT_EQ(bySearch->getFontPath(), root + "/fonts/ObelixPro-cyr.ttf");
    EXPECT_TRUE(bySearch->isFontFound());
    Label* fromRoot = Label::createWithTTF("SKIP>>>", "fonts/arial.ttf", 35);
    EXPECT_EQ(fromRoot->getFontPath(), root + "/fonts/arial.ttf");

    Label* missing = Label::createWithTTF("Thank-You", "fonts/Marker Felt2.ttf", 30);
    // Same missing font at another size. The message is counted once below, so it is given per
    // font and not per label.
    Label* again = Label::createWithTTF("1", "fonts/Marker Felt2.ttf", 25);
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(missing->isFontFound());
    EXPECT_EQ(missing->getString(), "Thank-You");
    EXPECT_EQ(missing->getFontPath(), "fonts/Marker Felt2.ttf");
    // 9 x 18 = 162 by 36, the usual estimate, so a missing font does not change the layout.
    EXPECT_TRUE(sizeNear(missing->getContentSize(), Size(162, 36)));
    EXPECT_EQ(stage.countLogged("Marker Felt2.ttf"), 1u);

    // A system font name is not looked up as a file: it is kept as given and no missing-font
    // message mentions it.
    Label* system = Label::createWithSystemFont("Level Screen", "Arial", 25);
    EXPECT_EQ(system->getFontPath(), "Arial");
    EXPECT_TRUE(sizeNear(system->getContentSize(), Size(180, 30)));
    EXPECT_FALSE(stage.logged("\"Arial\""));
}

TEST_F(LabelTest, DrawsOneTextCommandWithTheTextColourTimesTheDisplayedColour) {
    Scene* scene = Scene::create();
    Node* holder = Node::create();  // cascades, like a menu item holding a caption
    holder->setCascadeOpacityEnabled(true);
    holder->setCascadeColorEnabled(true);
    holder->setOpacity(128);
    // Channels multiply as fractions of 255: green is 255 x 255 x 128, which comes to 128, blue
    // stays 0 because the text has none, and the holder's opacity turns the text's alpha of 255
    // into 128.
    holder->setColor(Color3B(255, 128, 255));
    Label* l = Label::createWithTTF("SPIN", "fonts/ObelixPro-cyr.ttf", 35, Size(0, 0), HAlign::Center,
                                    VAlign::Bottom);
    l->setTextColor(Color4B(200, 255, 0, 255));
    l->setColor(Color3B(255, 255, 128));
    l->enableOutline(Color4B::BLACK, 2);
    l->enableShadow(Color4B(0, 0, 0, 225), Size(3, 3), -5);
    l->setLineHeight(45);
    l->setPosition(200, 300);
    holder->addChild(l);
    scene->addChild(holder);
    stage.run(scene);

    const DrawCommand* cmd = textOf(l);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->text, "SPIN");
    EXPECT_EQ(cmd->font, "fonts/ObelixPro-cyr.ttf");
    EXPECT_EQ(cmd->fontSize, 35);
    EXPECT_EQ(cmd->lineHeight, 45);
    EXPECT_EQ(cmd->hAlign, HAlign::Center);
    EXPECT_EQ(cmd->vAlign, VAlign::Bottom);
    EXPECT_EQ(cmd->quad.rect.origin, Vec2(0, 0));
    EXPECT_TRUE(sizeNear(cmd->quad.rect.size, Size(84, 45)));
    // The rectangle starts at (0, 0) in the label's own space and the transform applies the centre
    // anchor: half of 84 x 45 taken from (200, 300) gives (158, 277.5).
    const Vec2 corner = cmd->quad.transform.apply(Vec2(0, 0));
    EXPECT_NEAR(corner.x, 200 - 42, 1e-3f);
    EXPECT_NEAR(corner.y, 300 - 22.5f, 1e-3f);
    // Text (200, 255, 0, 255) x node (255, 255, 128) x holder (255, 128, 255, 128).
    EXPECT_EQ(cmd->quad.color, Color4B(200, 128, 0, 128));
    EXPECT_EQ(cmd->outlineColor, Color4B::BLACK);
    EXPECT_EQ(cmd->outlineWidth, 2);
    EXPECT_TRUE(cmd->shadow);
    EXPECT_EQ(cmd->shadowOffset, Vec2(3, 3));
    EXPECT_FALSE(cmd->glow);

    l->setString("");
    stage.step();
    EXPECT_EQ(textOf(l), nullptr) << "an empty label draws nothing";
}

TEST(LabelWrapTest, OnlyALabelWithABoxWidthAsksForWrapping) {
    eng::test::Stage stage;
    eng::Scene* scene = eng::Scene::create();
    eng::Label* free = eng::Label::createWithTTF("free text", "fonts/arial.ttf", 20);
    // A width with automatic height is enough to ask for wrapping. The quad takes the 90 of the
    // box, not the 10 x 12 = 120 that the text would need on one line.
    eng::Label* boxed = eng::Label::createWithTTF("boxed text", "fonts/arial.ttf", 20, eng::Size(90, 0));
    scene->addChild(free);
    scene->addChild(boxed);
    stage.run(scene);
    const auto& cmds = stage.director()->getLastDisplayList().commands;
    // One command per label in child order, so the indexes below stand for free and boxed.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_FALSE(cmds[0].wrap);
    EXPECT_TRUE(cmds[1].wrap);
    EXPECT_FLOAT_EQ(cmds[1].quad.rect.size.width, 90);
}
