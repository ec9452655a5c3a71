// A small fixed scene drawn by the software renderer at 192x256 and compared with a committed
// reference picture. MIRABUDDY_UPDATE_GOLDEN=1 rewrites the reference; a mismatch saves the picture
// actually drawn next to the build.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "runner.h"
#include "software_target.h"
#include "support/stage.h"

namespace fs = std::filesystem;

namespace runner::test {
namespace {

using namespace eng;

constexpr const char* kFont = "fonts/Marker Felt.ttf";

Scene* goldenScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 90, 140, 255)));

    LayerColor* panel = LayerColor::create(Color4B(220, 70, 60, 170), 420, 150);
    panel->setPosition(30, 820);
    scene->addChild(panel);
    Label* title = Label::createWithTTF("Golden 42", kFont, 72);
    title->setPosition(384, 900);
    title->enableOutline(Color4B(0, 0, 0, 255), 4);
    scene->addChild(title);

    Sprite* plain = Sprite::create("graphic/wumblet 01.png");
    plain->setPosition(140, 640);
    scene->addChild(plain);
    Sprite* turned = Sprite::create("graphic/wumblet 02.png");
    turned->setPosition(384, 640);
    turned->setRotation(30);
    scene->addChild(turned);
    Sprite* squashed = Sprite::create("graphic/wumblet 03.png");
    squashed->setPosition(628, 640);
    squashed->setRotationX(60);
    squashed->setScaleX(1.1f);
    scene->addChild(squashed);

    Label* boxed = Label::createWithTTF("right aligned in a box", kFont, 44, Size(360, 110), HAlign::Right,
                                        VAlign::Bottom);
    boxed->setPosition(560, 470);
    boxed->setTextColor(Color4B(255, 240, 120, 255));
    scene->addChild(boxed);

    Sprite* back = Sprite::create("barBack.png");
    back->setPosition(384, 360);
    back->setScale(2);
    scene->addChild(back);
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("barTop.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(60);
    bar->setPosition(384, 360);
    bar->setScale(2);
    scene->addChild(bar);

    ProgressTimer* radial = ProgressTimer::create(Sprite::create("mapscreen/white circle.png"));
    radial->setPercentage(40);
    radial->setPosition(600, 160);
    scene->addChild(radial);

    // A scroll view whose offset cuts the cards at its top and bottom edges.
    ScrollView* scroll = ScrollView::create(Size(320, 240));
    scroll->setPosition(40, 40);
    scroll->setContainerSize(Size(320, 600));
    for (int i = 0; i < 4; ++i) {
        LayerColor* card = LayerColor::create(Color4B(uint8_t(90 + 40 * i), 200, 120, 255), 300, 130);
        card->setPosition(10, 10 + 150 * float(i));
        Label* text = Label::createWithTTF("Card " + std::to_string(i + 1), kFont, 50);
        text->setPosition(150, 65);
        text->setTextColor(Color4B(20, 20, 40, 255));
        card->addChild(text);
        scroll->getContainer()->addChild(card);
    }
    scroll->setContentOffset(Vec2(0, -230));
    scene->addChild(scroll);
    return scene;
}

struct Comparison {
    double meanDiff = 0;  // mean absolute channel difference
    int farPixels = 0;    // pixels with a channel more than 48 apart
};

Comparison compare(SDL_Surface* a, SDL_Surface* b) {
    Comparison c;
    long total = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Rgba p = SoftwareTarget::pixel(a, x, y), q = SoftwareTarget::pixel(b, x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            total += dr + dg + db;
            if (std::max({dr, dg, db}) > 48) ++c.farPixels;
        }
    c.meanDiff = double(total) / (3.0 * a->w * a->h);
    return c;
}

TEST(GoldenImage, TheFixedSceneLooksAsTheReference) {
    eng::test::StageOptions options;
    options.frame = Size(192, 256);
    options.assets = true;
    eng::test::Stage stage(options);
    stage.run(goldenScene());
    SoftwareTarget target(192, 256);
    ASSERT_TRUE(target.ok());
    target.draw(stage.director()->getLastDisplayList());

    const std::string reference = std::string(MIRABUDDY_GOLDEN_DIR) + "/scene.png";
    const char* update = std::getenv("MIRABUDDY_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(savePng(target.surface(), reference));
        std::printf("golden: wrote %s\n", reference.c_str());
        return;
    }
    SDL_Surface* expected = IMG_Load(reference.c_str());
    ASSERT_NE(expected, nullptr) << "no reference picture " << reference
                                 << " (MIRABUDDY_UPDATE_GOLDEN=1 writes it)";
    const bool sameSize = expected->w == 192 && expected->h == 256;
    Comparison c;
    if (sameSize) c = compare(target.surface(), expected);
    SDL_FreeSurface(expected);
    // Font rasterising may differ a little between FreeType versions; the layout may not.
    const bool ok = sameSize && c.meanDiff <= 1.5 && c.farPixels <= 192 * 256 / 200;
    if (!ok) {
        const std::string actual = std::string(MIRABUDDY_TEST_OUTPUT) + "/golden-scene-actual.png";
        savePng(target.surface(), actual);
        ADD_FAILURE() << "the drawn scene differs from " << reference << " (mean difference " << c.meanDiff
                      << ", " << c.farPixels << " pixels far apart); it was saved as " << actual;
    }
}

}  // namespace
}  // namespace runner::test
