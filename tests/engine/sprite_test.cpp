/*
 * Follows sprites from a picture name to the draw commands of a frame: how a name becomes a size
 * and a texture, what a sprite keeps when its picture is missing or unreadable, and which quads
 * plain and nine-slice sprites emit. Pictures are registered as files whose header gives the size,
 * or as bare entries in the size table. Drawing tests put nodes in a scene, run it on the stage
 * and read the director's last display list, which shows a later change only after another step.
 */
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "support/pictures.h"
#include "support/stage.h"

using namespace eng;

namespace {

struct SpriteTest : ::testing::Test {
    test::Stage stage;
    test::PictureReset pictures;

    /// The commands the last frame emitted for one node.
    std::vector<DrawCommand> commandsOf(const Node* node) const {
        // Copies the commands in drawing order, so a result keeps its values when a later frame is
        // drawn and has to be fetched again after a step.
        std::vector<DrawCommand> out;
        for (const auto& c : Director::getInstance()->getLastDisplayList().commands)
            if (c.node == node) out.push_back(c);
        return out;
    }
};

// Rotated and scaled points go through float arithmetic, so they are compared within 0.001 and not
// exactly.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteKeepingItsNameAndLoggingOnce) {
    Sprite* a = Sprite::create("no such picture.png");
    Sprite* b = Sprite::create("no such picture.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (Sprite* s : {a, b}) {
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getTexture(), nullptr);
        EXPECT_EQ(s->getTexturePath(), "");
        EXPECT_EQ(s->getFileName(), "no such picture.png");
        EXPECT_FALSE(s->hasPicture());
    }
    // Two sprites asked for the same missing name, yet one line is logged: the failure is reported
    // per name, not per sprite.
    EXPECT_EQ(stage.countLogged("no such picture.png"), 1u);

    Scene* scene = Scene::create();
    scene->addChild(a);
    stage.run(scene);
    EXPECT_TRUE(commandsOf(a).empty()) << "an empty sprite draws nothing";
}

TEST_F(SpriteTest, SizeComesFromTheTableThenTheFileHeaderThenZero) {
    struct Case {
        const char* name;
        Size table;   // 0 x 0 = no entry
        Size file;    // 0 x 0 = no file
        Size expected;
    };
    const Case cases[] = {
        {"table only.png", {120, 40}, {}, {120, 40}},
        {"file only.png", {}, {64, 32}, {64, 32}},
        {"both.png", {10, 20}, {64, 32}, {10, 20}},
        {"neither.png", {}, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        if (c.table.width > 0) PictureSizes::set(c.name, int(c.table.width), int(c.table.height));
        if (c.file.width > 0) test::addPicture(c.name, uint32_t(c.file.width), uint32_t(c.file.height));
        Sprite* s = Sprite::create(c.name);
        EXPECT_EQ(s->getContentSize(), c.expected) << c.name;
        // The texture depends on the file alone, so table only.png has a size of 120 x 40 and a
        // null texture. For both.png the table's 10 x 20 wins over the header's 64 x 32, while the
        // file still supplies the texture.
        EXPECT_EQ(s->getTexture() != nullptr, c.file.width > 0) << c.name;
        Scale9Sprite* nine = Scale9Sprite::create(c.name);
        EXPECT_EQ(nine->getContentSize(), c.expected) << c.name;
    }
    // Only the picture with neither a file nor a table entry is missing.
    EXPECT_EQ(stage.countLogged("not found"), 1u);
    EXPECT_TRUE(stage.logged("neither.png"));
}

TEST_F(SpriteTest, TextureCacheSharesOneTexturePerResolvedPath) {
    // With this search path ball.png and pics/ball.png lead to the same file, so both names and
    // the full path have to return the same Texture pointer.
    FileUtils::getInstance()->setSearchPaths({"pics"});
    std::string path = test::addPicture("pics/ball.png", 30, 30);
    test::addPicture("other.png", 8, 8);
    TextureCache* cache = TextureCache::getInstance();

    Texture* bySearch = cache->addImage("ball.png");
    ASSERT_NE(bySearch, nullptr);
    EXPECT_EQ(bySearch->getPath(), path);
    EXPECT_EQ(cache->addImage("pics/ball.png"), bySearch);
    EXPECT_EQ(cache->addImage(path), bySearch);
    EXPECT_EQ(Sprite::create("ball.png")->getTexture(), bySearch);
    EXPECT_EQ(Sprite::create(path)->getTexture(), bySearch) << "a full path is accepted";
    EXPECT_NE(cache->addImage("other.png"), bySearch);
    EXPECT_EQ(cache->count(), 2u);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->count(), 2u);
}

TEST_F(SpriteTest, TextureFromBytesTakesTheHeaderSizeAndRefusesBadBytes) {
    TextureCache* cache = TextureCache::getInstance();
    // The key ends in .jpg but the bytes are a PNG header: the format is read from the bytes, and
    // the key only names the entry.
    Texture* t = cache->addImageFromBytes("avatar-7.jpg", test::pngHeader(48, 36));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(48, 36));
    EXPECT_EQ(cache->getTextureForKey("avatar-7.jpg"), t);
    EXPECT_EQ(Sprite::createWithTexture(t)->getContentSize(), Size(48, 36));

    const std::vector<uint8_t> garbage = {'<', 'h', 't', 'm', 'l', '>', 0, 1, 2, 3};
    EXPECT_EQ(cache->addImageFromBytes("broken.jpg", garbage), nullptr);
    EXPECT_EQ(cache->addImageFromBytes("empty.jpg", std::vector<uint8_t>()), nullptr);
    EXPECT_EQ(cache->getTextureForKey("broken.jpg"), nullptr);
    EXPECT_TRUE(stage.logged("broken.jpg"));
}

TEST_F(SpriteTest, SettingAPictureResetsSizeAndTextureRect) {
    test::addPicture("wide.png", 200, 50);
    test::addPicture("tall.png", 40, 90);
    Sprite* s = Sprite::create("wide.png");
    s->setTextureRect(Rect(50, 10, 100, 30));
    EXPECT_EQ(s->getContentSize(), Size(100, 30));
    // The uv is the chosen rect as a share of the 200 x 50 picture: 50 / 200 = 0.25, 10 / 50 =
    // 0.2, 100 / 200 = 0.5 and 30 / 50 = 0.6.
    EXPECT_EQ(s->getUvRect(), Rect(0.25f, 0.2f, 0.5f, 0.6f));

    s->setTexture("tall.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 90));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 90));
    EXPECT_EQ(s->getFileName(), "tall.png");

    s->setTexture(TextureCache::getInstance()->addImage("wide.png"));
    EXPECT_EQ(s->getContentSize(), Size(200, 50));
    EXPECT_EQ(s->getUvRect(), Rect(0, 0, 1, 1));

    // A missing replacement empties the sprite but keeps the new name.
    s->setTexture("gone.png");
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getFileName(), "gone.png");

    Sprite* later = Sprite::create();
    EXPECT_EQ(later->getContentSize(), Size(0, 0));
    later->setTexture("wide.png");
    EXPECT_EQ(later->getContentSize(), Size(200, 50));
    EXPECT_EQ(later->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(later->isIgnoreAnchorPointForPosition());
}

TEST_F(SpriteTest, FlipIsDrawOnly) {
    test::addPicture("arrow.png", 60, 20);
    Scene* scene = Scene::create();
    Sprite* s = Sprite::create("arrow.png");
    s->setPosition(100, 100);
    Node* child = Node::create();
    child->setPosition(50, 0);
    s->addChild(child);
    scene->addChild(s);
    s->setFlippedX(true);
    s->setFlippedY(true);
    stage.run(scene);
    EXPECT_EQ(s->getContentSize(), Size(60, 20));
    // The 60 x 20 sprite is centred on (100, 100), so its lower left corner is at (70, 90) and the
    // child at local (50, 0) lands on (120, 90). If flipping were part of the transform, the child
    // would be mirrored to (80, 110).
    expectNear(child->convertToWorldSpace(Vec2()), Vec2(120, 90));
    auto cmds = commandsOf(s);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_TRUE(cmds[0].quad.flipX);
    EXPECT_TRUE(cmds[0].quad.flipY);
    EXPECT_EQ(cmds[0].quad.uv, Rect(0, 0, 1, 1));
}

TEST_F(SpriteTest, DisplayListOfASmallSceneFollowsDrawingOrderTransformsAndColours) {
    std::string bgPath = test::addPicture("bg.png", 768, 1024);
    test::addPicture("coin.png", 40, 40);
    PictureSizes::set("glow.png", 80, 80);  // known only by name

    Scene* scene = Scene::create();
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 100));
    Sprite* bg = Sprite::create("bg.png");
    bg->setPosition(384, 512);
    Sprite* coin = Sprite::create("coin.png");
    coin->setPosition(100, 200);
    coin->setScale(2);
    coin->setRotation(90);
    coin->setOpacity(128);
    coin->setColor(Color3B(255, 128, 0));
    Sprite* glow = Sprite::create("glow.png");
    glow->setBlendAdditive(true);
    glow->setPosition(20, 20);
    Sprite* spark = Sprite::create("coin.png");
    spark->setOpacity(200);
    coin->addChild(glow, -1);
    coin->addChild(spark, 1);
    // bg, shade and coin have z 0, 1 and 2, so shade is drawn before coin although it is added
    // after it. Inside the coin, the negative z puts glow before the coin's own quad, and spark
    // follows it.
    scene->addChild(bg);
    scene->addChild(coin, 2);
    scene->addChild(shade, 1);
    stage.run(scene);

    const auto& cmds = Director::getInstance()->getLastDisplayList().commands;
    ASSERT_EQ(cmds.size(), 5u);
    std::vector<const Node*> order;
    for (const auto& c : cmds) order.push_back(c.node);
    EXPECT_EQ(order, (std::vector<const Node*>{bg, shade, glow, coin, spark}));

    EXPECT_EQ(cmds[0].quad.texture, bgPath);
    EXPECT_EQ(cmds[0].quad.rect, Rect(0, 0, 768, 1024));
    expectNear(cmds[0].quad.transform.apply(Vec2(0, 0)), Vec2(0, 0));
    EXPECT_EQ(cmds[0].quad.color, Color4B(255, 255, 255, 255));

    // The coin: anchor at its centre, scale 2, a quarter turn clockwise about (100, 200).
    const QuadCmd& q = cmds[3].quad;
    EXPECT_EQ(q.rect, Rect(0, 0, 40, 40));
    expectNear(q.transform.apply(Vec2(20, 20)), Vec2(100, 200));
    // The point lies 20 to the right of the centre. Scale 2 makes that 40, and the clockwise
    // quarter turn sends it down, from y 200 to 160.
    expectNear(q.transform.apply(Vec2(40, 20)), Vec2(100, 160));  // local +x points down the screen
    EXPECT_EQ(q.color, Color4B(255, 128, 0, 128));
    EXPECT_EQ(q.blend, Blend::Normal);

    // Children inherit the transform but not opacity or colour (no cascade by default).
    EXPECT_EQ(cmds[2].quad.texture, "glow.png");
    EXPECT_EQ(cmds[2].quad.blend, Blend::Additive);
    EXPECT_EQ(cmds[2].quad.color, Color4B(255, 255, 255, 255));
    EXPECT_EQ(cmds[4].quad.color, Color4B(255, 255, 255, 200));
    // spark was given no position, so its centre, where its anchor is, sits on the coin's local
    // (0, 0).
    expectNear(cmds[4].quad.transform.apply(Vec2(20, 20)), q.transform.apply(Vec2(0, 0)));

    // With cascading on, the children multiply in the coin's values.
    coin->setCascadeOpacityEnabled(true);
    coin->setCascadeColorEnabled(true);
    stage.step();
    const auto& again = Director::getInstance()->getLastDisplayList().commands;
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[4].quad.color, Color4B(255, 128, 0, 100));  // 200 x 128 / 255
}

TEST_F(SpriteTest, NineSliceEmitsNineQuadsWithFixedCorners) {
    std::string path = test::addPicture("panel.png", 30, 60);
    Scale9Sprite* panel = Scale9Sprite::create("panel.png");
    EXPECT_EQ(panel->getCapInsets(), Rect(10, 20, 10, 20)) << "the centre third of each axis";
    panel->setPreferredSize(Size(100, 200));
    EXPECT_EQ(panel->getContentSize(), Size(100, 200));
    EXPECT_EQ(panel->getOriginalSize(), Size(30, 60));
    panel->setAnchorPoint(Vec2(0, 0));
    Scene* scene = Scene::create();
    scene->addChild(panel);
    stage.run(scene);

    auto cmds = commandsOf(panel);
    ASSERT_EQ(cmds.size(), 9u);
    // The caps keep the picture's 10 x 20, and the middle takes the rest of the 100 x 200 panel:
    // 100 - 2 x 10 = 80 wide and 200 - 2 x 20 = 160 high. The quads come row by row from the top,
    // left to right.
    const Rect rects[9] = {
        {0, 180, 10, 20}, {10, 180, 80, 20}, {90, 180, 10, 20},  // top row
        {0, 20, 10, 160}, {10, 20, 80, 160}, {90, 20, 10, 160},  // middle
        {0, 0, 10, 20},   {10, 0, 80, 20},   {90, 0, 10, 20},    // bottom
    };
    const float third = 1.0f / 3.0f;
    // v runs down from the top of the picture while the rects' y runs up, so the row at y 180 has
    // v 0. In the loop, i % 3 is the column and i / 3 the row.
    const float us[3] = {0, third, 2 * third}, vs[3] = {0, third, 2 * third};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(cmds[size_t(i)].quad.texture, path);
        EXPECT_EQ(cmds[size_t(i)].quad.rect, rects[i]) << i;
        const Rect& uv = cmds[size_t(i)].quad.uv;
        EXPECT_NEAR(uv.origin.x, us[i % 3], 1e-6f) << i;
        EXPECT_NEAR(uv.origin.y, vs[i / 3], 1e-6f) << i;
        EXPECT_NEAR(uv.size.width, third, 1e-6f) << i;
        EXPECT_NEAR(uv.size.height, third, 1e-6f) << i;
    }

    // Smaller than its caps: the caps shrink together and the middle vanishes.
    panel->setPreferredSize(Size(5, 200));
    // The right cap is 30 - 5 - 20 = 5 wide. Both caps together need 10 but get 5, so each shrinks
    // to 2.5, and the middle column is still emitted with width 0. The heights stay, since two
    // caps of 20 fit into 200.
    panel->setCapInsets(Rect(5, 20, 20, 20));  // caps of 5 and 5
    stage.step();
    cmds = commandsOf(panel);
    ASSERT_EQ(cmds.size(), 9u);
    EXPECT_EQ(cmds[0].quad.rect, Rect(0, 180, 2.5f, 20));
    EXPECT_EQ(cmds[1].quad.rect.size.width, 0);
    EXPECT_EQ(cmds[2].quad.rect, Rect(2.5f, 180, 2.5f, 20));
    EXPECT_NEAR(cmds[2].quad.uv.origin.x, 25.0f / 30.0f, 1e-6f);
}

TEST_F(SpriteTest, MissingNineSliceStillTakesItsPreferredSize) {
    Scale9Sprite* panel = Scale9Sprite::create("no panel.png");
    panel->setPreferredSize(Size(507, 300));
    // The preferred size counts without a picture, so the panel still takes up its space in a
    // layout; only its quads are left out.
    EXPECT_EQ(panel->getContentSize(), Size(507, 300));
    EXPECT_EQ(panel->getFileName(), "no panel.png");
    Scene* scene = Scene::create();
    scene->addChild(panel);
    stage.run(scene);
    EXPECT_TRUE(commandsOf(panel).empty());
    EXPECT_EQ(stage.countLogged("no panel.png"), 1u);
}

TEST_F(SpriteTest, APictureWithABadOrOversizedHeaderLoadsAsAFailedPictureWithALogLine) {
    // 0x7FFFFFFF is the largest dimension the PNG format permits, far above what a texture holds;
    // 16385 is one past the accepted 16384, and 7 is no PNG bit depth. The checksum alone must be
    // enough to refuse a 10 x 10 picture.
    struct Case {
        const char* name;
        std::vector<uint8_t> header;
    } cases[] = {
        {"int-sized, bad CRC.png", test::pngHeader(0x7FFFFFFF, 0x7FFFFFFF, 8, 6, 0x5A5A)},
        {"int-sized.png", test::pngHeader(0x7FFFFFFF, 0x7FFFFFFF)},
        {"too wide.png", test::pngHeader(16385, 10)},
        {"wrong checksum.png", test::pngHeader(10, 10, 8, 6, 1)},
        {"bad depth.png", test::pngHeader(10, 10, 7, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileUtils::getInstance()->addVirtualFile(c.name, c.header);
        Sprite* s = Sprite::create(c.name);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        // Counted before the bytes are loaded, since their key contains c.name and the line logged
        // for them could match this text too.
        EXPECT_EQ(stage.countLogged(std::string(c.name) + " is no readable PNG or JPEG"), 1u);
        EXPECT_EQ(TextureCache::getInstance()->addImageFromBytes(std::string("bytes of ") + c.name, c.header), nullptr);
        EXPECT_EQ(stage.countLogged(std::string("bytes of ") + c.name), 1u);
    }
    // The largest picture a texture can hold still loads.
    FileUtils::getInstance()->addVirtualFile("widest.png", test::pngHeader(16384, 10));
    EXPECT_EQ(Sprite::create("widest.png")->getContentSize(), Size(16384, 10));
}
