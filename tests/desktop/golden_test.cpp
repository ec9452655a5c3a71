// A small fixed scene drawn by the software renderer at 192x256 and compared with a committed
// reference picture. The pictures are drawn here pixel by pixel, so everything but text must match
// the reference exactly (a few edge pixels aside); text, whose rasterising differs between FreeType
// versions, is compared only inside its own boxes and loosely. MIRABUDDY_UPDATE_GOLDEN=1 rewrites
// the reference; a mismatch saves the picture actually drawn next to the build.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/progress.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "runner.h"
#include "software_target.h"
#include "support/stage.h"

namespace runner::test {
namespace {

using namespace eng;

constexpr const char* kFont = "fonts/Marker Felt.ttf";  // not present: labels use the fallback font
constexpr int kWidth = 192, kHeight = 256;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr newSurface(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
}

void put(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
    static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, r, g, b, a);
}

// The scene's pictures, made here so they hold no text: a square of four coloured quarters with a
// white arrow pointing up (its turn and mirror show), a bar in a frame, a disc.
void writePictures(const std::string& root) {
    SurfacePtr arrow = newSurface(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool left = x < 60, top = y < 60;
            const bool head = y >= 15 && y < 55 && std::abs(x - 60) <= (y - 15) / 2;
            const bool shaft = y >= 55 && y < 105 && std::abs(x - 60) <= 8;
            if (head || shaft) put(arrow.get(), x, y, 255, 255, 255);
            else if (top) put(arrow.get(), x, y, left ? 220 : 40, left ? 40 : 200, 60);
            else put(arrow.get(), x, y, left ? 50 : 230, left ? 80 : 210, left ? 220 : 40);
        }
    SurfacePtr back = newSurface(300, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool frame = x < 4 || x >= 296 || y < 4 || y >= 36;
            put(back.get(), x, y, frame ? 240 : 30, frame ? 240 : 30, frame ? 240 : 40);
        }
    SurfacePtr top = newSurface(290, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 290; ++x) put(top.get(), x, y, Uint8(40 + x * 200 / 290), 220, Uint8(y * 4));
    SurfacePtr disc = newSurface(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int dx = x - 128, dy = y - 128;
            put(disc.get(), x, y, 255, 255, 255, dx * dx + dy * dy < 120 * 120 ? 255 : 0);
        }
    ASSERT_TRUE(savePng(arrow.get(), root + "/arrow.png"));
    ASSERT_TRUE(savePng(back.get(), root + "/barBack.png"));
    ASSERT_TRUE(savePng(top.get(), root + "/barTop.png"));
    ASSERT_TRUE(savePng(disc.get(), root + "/disc.png"));
}

/// What may vary from the reference scene (the mistakes the comparison must catch).
struct Variant {
    float turn = 30;         ///< the middle sprite's rotation
    float barPercent = 60;   ///< the bar's fill
    const char* fallbackFont = kFallbackFont;
};

Scene* goldenScene(const Variant& v) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 90, 140, 255)));

    LayerColor* panel = LayerColor::create(Color4B(220, 70, 60, 170), 420, 150);
    panel->setPosition(30, 820);
    scene->addChild(panel);
    Label* title = Label::createWithTTF("Golden 42", kFont, 72);
    title->setPosition(384, 900);
    title->enableOutline(Color4B(0, 0, 0, 255), 4);
    scene->addChild(title);

    Sprite* plain = Sprite::create("arrow.png");
    plain->setPosition(140, 640);
    scene->addChild(plain);
    Sprite* turned = Sprite::create("arrow.png");
    turned->setPosition(384, 640);
    turned->setRotation(v.turn);
    scene->addChild(turned);
    Sprite* squashed = Sprite::create("arrow.png");
    squashed->setPosition(628, 640);
    squashed->setRotationX(60);
    squashed->setScaleX(-1.1f);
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
    bar->setPercentage(v.barPercent);
    bar->setPosition(384, 360);
    bar->setScale(2);
    scene->addChild(bar);

    ProgressTimer* radial = ProgressTimer::create(Sprite::create("disc.png"));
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

/// The scene as drawn, and the pixel boxes its text may cover (whatever the font's rasterising).
struct Drawn {
    SurfacePtr picture{nullptr, SDL_FreeSurface};
    std::vector<SDL_Rect> textBoxes;
};

Drawn draw(const Variant& v) {
    eng::test::StageOptions options;
    options.frame = Size(kWidth, kHeight);
    eng::test::Stage stage(options);
    Drawn d;
    writePictures(stage.tempDir() + "/assets");
    stage.run(goldenScene(v));
    const DisplayList& list = stage.director()->getLastDisplayList();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        Drawer drawer(renderer, surface, v.fallbackFont);
        drawer.drawFrame(list, *stage.director()->getOpenGLView());
    }
    SDL_DestroyRenderer(renderer);
    d.picture.reset(surface);
    const View& view = *stage.director()->getOpenGLView();
    for (const DrawCommand& c : list.commands) {
        if (c.kind != DrawCommand::Kind::Text) continue;
        // The label's box, widened for glyphs that reach past the size estimate and for the outline.
        const Rect& r = c.quad.rect;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vec2 corner : {Vec2(r.origin.x - 0.15f * r.size.width, r.origin.y - 0.3f * r.size.height),
                            Vec2(r.origin.x + 1.15f * r.size.width, r.origin.y + 1.3f * r.size.height)}) {
            const Vec2 px = view.designToPixel(c.quad.transform.apply(corner));
            x0 = std::min(x0, px.x), y0 = std::min(y0, px.y), x1 = std::max(x1, px.x), y1 = std::max(y1, px.y);
        }
        const int margin = 2 + int(std::ceil(c.outlineWidth));
        d.textBoxes.push_back(SDL_Rect{int(x0) - margin, int(y0) - margin, int(x1 - x0) + 2 * margin + 1,
                                       int(y1 - y0) + 2 * margin + 1});
    }
    return d;
}

struct Comparison {
    int offPixels = 0;         ///< pixels outside text boxes with a channel more than 2 apart
    double textDiff = 0;       ///< mean absolute channel difference inside the text boxes
    // Room for edge pixels of another SDL version; a bar 5 % short is 88 pixels off.
    bool matches() const { return offPixels <= 24 && textDiff <= 16; }
};

std::ostream& operator<<(std::ostream& os, const Comparison& c) {
    return os << c.offPixels << " pixels off outside text, a mean difference of " << c.textDiff << " in text";
}

Comparison compare(SDL_Surface* a, SDL_Surface* b, const std::vector<SDL_Rect>& textBoxes) {
    Comparison c;
    long textTotal = 0, textPixels = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const Rgba p = SoftwareTarget::pixel(a, x, y), q = SoftwareTarget::pixel(b, x, y);
            const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            const SDL_Point point{x, y};
            const bool text = std::any_of(textBoxes.begin(), textBoxes.end(),
                                          [&](const SDL_Rect& r) { return SDL_PointInRect(&point, &r); });
            if (text) {
                textTotal += dr + dg + db;
                ++textPixels;
            } else if (std::max({dr, dg, db}) > 2) {
                ++c.offPixels;
            }
        }
    c.textDiff = textPixels ? double(textTotal) / (3.0 * double(textPixels)) : 0;
    return c;
}

std::string referencePath() { return std::string(MIRABUDDY_GOLDEN_DIR) + "/scene.png"; }

SurfacePtr loadReference() {
    SDL_Surface* s = IMG_Load(referencePath().c_str());
    if (s && (s->w != kWidth || s->h != kHeight)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return SurfacePtr(s, SDL_FreeSurface);
}

TEST(GoldenImage, TheFixedSceneLooksAsTheReference) {
    const Drawn drawn = draw(Variant{});
    const char* update = std::getenv("MIRABUDDY_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(savePng(drawn.picture.get(), referencePath()));
        std::printf("golden: wrote %s\n", referencePath().c_str());
        return;
    }
    const SurfacePtr expected = loadReference();
    ASSERT_NE(expected, nullptr) << "no reference picture " << referencePath()
                                 << " of 192x256 (MIRABUDDY_UPDATE_GOLDEN=1 writes it)";
    const Comparison c = compare(drawn.picture.get(), expected.get(), drawn.textBoxes);
    if (!c.matches()) {
        const std::string actual = std::string(MIRABUDDY_TEST_OUTPUT) + "/golden-scene-actual.png";
        savePng(drawn.picture.get(), actual);
        ADD_FAILURE() << "the drawn scene differs from " << referencePath() << " (" << c << "); it was saved as "
                      << actual;
    }
}

// The comparison lets text drawn by another rasteriser pass (here another face altogether), and
// catches a sprite turned the wrong way or a bar filled short.
TEST(GoldenImage, TheComparisonCatchesWrongTurnsAndFillsButNotOtherGlyphs) {
    const SurfacePtr expected = loadReference();
    ASSERT_NE(expected, nullptr);
    struct Case {
        const char* what;
        Variant variant;
        bool matches;
    };
    const Case cases[] = {
        {"bold glyphs", Variant{30, 60, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}, true},
        {"the sprite not turned", Variant{0, 60}, false},
        {"the sprite turned the other way", Variant{-30, 60}, false},
        {"the bar at 50 %", Variant{30, 50}, false},
        {"the bar at 55 %", Variant{30, 55}, false},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw(c.variant);
        const Comparison result = compare(drawn.picture.get(), expected.get(), drawn.textBoxes);
        EXPECT_EQ(result.matches(), c.matches) << c.what << ": " << result;
    }
}

}  // namespace
}  // namespace runner::test
