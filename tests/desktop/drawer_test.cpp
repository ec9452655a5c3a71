// The drawer against hand-made display lists: where quads land (transform, crop, clip), how they
// blend, missing pictures and fonts, text placement.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "software_target.h"
#include "support/pictures.h"

namespace runner::test {
namespace {

using eng::Affine;
using eng::Color4B;
using eng::DisplayList;
using eng::DrawCommand;
using eng::Rect;

// Collects the log while a test runs, so that tests can count messages. The list starts empty for
// each test, because a new fixture object is made for each one.
class DrawerTest : public testing::Test {
protected:
    void SetUp() override {
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    // The sink holds this fixture's pointer, so it has to be removed before the fixture is
    // destroyed, or a later log line would write to a dead object.
    void TearDown() override { eng::setLogSink({}); }
    // Counts lines, not occurrences: a line that holds the part twice adds one.
    size_t logged(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    // The root comes from the build. Without the macro it is empty and the picture paths below
    // would start at "/".
    static std::string assetRoot() {
#ifdef MIRABUDDY_ASSET_ROOT
        return MIRABUDDY_ASSET_ROOT;
#else
        return "";
#endif
    }
    std::vector<std::string> logs;
};

const Color4B kRed(255, 0, 0, 255);
// What a pixel that nothing was drawn on reads as.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRedPx{255, 0, 0, 255};

TEST_F(DrawerTest, QuadsLandWhereTheirTransformPutsThem) {
    const float c90 = 0, s90 = 1;
    struct Case {
        const char* what;
        Rect rect;
        Affine transform;
        std::vector<std::pair<float, float>> inside, outside;  // design points
    };
    // The transform maps local (x, y) to (a*x + c*y + tx, b*x + d*y + ty). For the rotated row the
    // local corner (200, 20) goes to (20 + 384, -200 + 512) = (404, 312), so the quad covers x
    // 384..404 and y 312..512. The squashed row halves the height to y 100..200, and the mirrored
    // one covers x 200..300, left of its origin.
    const Case cases[] = {
        {"translated", Rect(0, 0, 100, 50), translate(100, 100), {{101, 101}, {199, 149}},
         {{99, 120}, {150, 152}, {201, 120}}},
        // 90 degrees clockwise: local x runs down the screen, local y to the right.
        {"rotated", Rect(0, 0, 200, 20), Affine{c90, -s90, s90, c90, 384, 512}, {{394, 320}, {394, 500}},
         {{394, 530}, {480, 510}, {374, 400}}},
        {"squashed", Rect(0, 0, 200, 200), Affine{1, 0, 0, 0.5f, 100, 100}, {{200, 110}, {200, 195}},
         {{200, 210}, {200, 250}}},
        {"mirrored", Rect(0, 0, 100, 100), Affine{-1, 0, 0, 1, 300, 600}, {{210, 650}, {290, 650}}, {{310, 650}}},
    };
    for (const Case& c : cases) {
        // This is the design size, so one design unit is one pixel; the exact pixel counts in
        // later tests rely on it.
        SoftwareTarget t(768, 1024);
        ASSERT_TRUE(t.ok());
        DisplayList list;
        list.commands.push_back(quad(c.rect, c.transform, kRed));
        t.draw(list);
        for (auto [x, y] : c.inside) EXPECT_TRUE(near(t.atDesign(x, y), kRedPx)) << c.what << " at " << x << "," << y;
        for (auto [x, y] : c.outside) EXPECT_TRUE(near(t.atDesign(x, y), kBlack)) << c.what << " at " << x << "," << y;
    }
}

// The larger of 1080/768 = 1.41 and 1920/1024 = 1.875 is used, so the frame is filled and the
// sides are cut: 1080 / 1.875 = 576 design units stay visible, and (768 - 576) / 2 = 96 are lost
// on each side.
TEST_F(DrawerTest, DesignUnitsMapThroughTheNoBorderCrop) {
    // 1080x1920: scale 1.875, visible design x 96..672; the design centre is the frame centre.
    SoftwareTarget t(1080, 1920);
    DisplayList list;
    // Ends at x 90, short of the visible 96, so it must add nothing to the count below.
    list.commands.push_back(quad(Rect(0, 0, 90, 1024), translate(0, 0), kRed));           // left of the visible part
    // Spans 374..394 by 502..522, which is centred on the design centre (384, 512).
    list.commands.push_back(quad(Rect(0, 0, 20, 20), translate(374, 502), Color4B(0, 255, 0, 255)));
    t.draw(list);
    // The tolerance covers a side rounded to 37 or 38 pixels, which gives 1369 or 1444 against
    // 1406.25.
    EXPECT_NEAR(t.litPixels(), 37.5 * 37.5, 80);  // only the 20x20 square, 37.5 pixels a side
    EXPECT_TRUE(near(t.at(540, 960), {0, 255, 0, 255}));
}

TEST_F(DrawerTest, ColourAlphaAndAdditiveBlending) {
    SoftwareTarget t(768, 1024);
    DisplayList list;
    // Over black this gives 200 * 128 / 255, about 100.
    list.commands.push_back(quad(Rect(0, 0, 100, 100), translate(0, 0), Color4B(200, 0, 0, 128)));
    DrawCommand a = quad(Rect(0, 0, 100, 100), translate(200, 0), Color4B(100, 0, 0, 255));
    DrawCommand b = quad(Rect(0, 0, 100, 100), translate(200, 0), Color4B(0, 120, 0, 255));
    // Normal blending would let the opaque green replace the red; with additive blending both
    // channels remain.
    b.quad.blend = eng::Blend::Additive;
    list.commands.push_back(a);
    list.commands.push_back(b);
    t.draw(list);
    EXPECT_TRUE(near(t.atDesign(50, 50), {100, 0, 0, 255}, 3)) << t.atDesign(50, 50);
    EXPECT_TRUE(near(t.atDesign(250, 50), {100, 120, 0, 255}, 2)) << t.atDesign(250, 50);
}

// A higher global z draws later whatever the list order; equal values keep the list order.
TEST_F(DrawerTest, GlobalZDrawsOverTheListOrder) {
    SoftwareTarget t(768, 1024);
    DisplayList list;
    // Listed first, so only its z can put it over the green quad that follows.
    DrawCommand front = quad(Rect(0, 0, 100, 100), translate(0, 0), kRed);
    front.globalZ = 1;
    list.commands.push_back(front);
    list.commands.push_back(quad(Rect(0, 0, 100, 100), translate(0, 0), Color4B(0, 255, 0, 255)));
    // These two have equal z, so the blue one, later in the list, covers the green.
    list.commands.push_back(quad(Rect(0, 0, 100, 100), translate(200, 0), Color4B(0, 255, 0, 255)));
    list.commands.push_back(quad(Rect(0, 0, 100, 100), translate(200, 0), Color4B(0, 0, 255, 255)));
    t.draw(list);
    EXPECT_TRUE(near(t.atDesign(50, 50), kRedPx)) << t.atDesign(50, 50);
    EXPECT_TRUE(near(t.atDesign(250, 50), {0, 0, 255, 255})) << t.atDesign(250, 50);
}

TEST_F(DrawerTest, ClipBeginKeepsDrawingInsideTheStencilUntilClipEnd) {
    // Builds a ClipBegin from rects. The stencil quads keep their default transform, so the rects
    // read directly as design coordinates.
    auto clip = [](std::vector<Rect> rects, bool inverted = false) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::ClipBegin;
        for (const Rect& r : rects) {
            eng::QuadCmd q;
            q.rect = r;
            c.stencil.push_back(q);
        }
        c.inverted = inverted;
        return c;
    };
    DrawCommand end;
    end.kind = DrawCommand::Kind::ClipEnd;
    // Covers the whole target, so the number of lit pixels is the area that the clip lets through.
    const DrawCommand full = quad(Rect(0, 0, 768, 1024), translate(0, 0), kRed);

    {  // one rect, then nothing clips after ClipEnd
        SoftwareTarget t(768, 1024);
        DisplayList list;
        list.commands = {clip({Rect(100, 100, 200, 100)}), full, end,
                         quad(Rect(0, 0, 50, 50), translate(700, 900), kRed)};
        t.draw(list);
        EXPECT_EQ(t.litPixels(), 200 * 100 + 50 * 50);
        EXPECT_TRUE(near(t.atDesign(150, 150), kRedPx));
    }
    {  // nested clips intersect; closing the inner one restores the outer
        SoftwareTarget t(768, 1024);
        DisplayList list;
        // The rects overlap in x and y 300..400. The first full quad is held to that square, the
        // second one, after the inner ClipEnd, fills the whole outer 400x400.
        list.commands = {clip({Rect(0, 0, 400, 400)}), clip({Rect(300, 300, 400, 400)}), full, end, full, end};
        t.draw(list);
        EXPECT_EQ(t.litPixels(), 400 * 400);
        // Without the second full quad only the 100x100 overlap is lit. The count can drop on the
        // same target because each draw starts from a cleared frame.
        list.commands = {clip({Rect(0, 0, 400, 400)}), clip({Rect(300, 300, 400, 400)}), full, end, end};
        t.draw(list);
        EXPECT_EQ(t.litPixels(), 100 * 100);
    }
    {  // several stencil quads clip to the rect around them
        SoftwareTarget t(768, 1024);
        DisplayList list;
        // The box around both quads runs from (0, 0) to (100, 50), so 5000 pixels are lit, not the
        // 200 under the quads themselves.
        list.commands = {clip({Rect(0, 0, 10, 10), Rect(90, 40, 10, 10)}), full, end};
        t.draw(list);
        EXPECT_EQ(t.litPixels(), 100 * 50);
    }
    {  // an inverted stencil draws everywhere but under its quads, each pixel once, and the clip
       // it leaves is the one before it
        SoftwareTarget t(768, 1024);
        DisplayList list;
        // The last quad lies wholly inside the hole, so its 100 pixels can only show if the clip
        // has really ended.
        list.commands = {clip({Rect(100, 200, 30, 20)}, true), full, end, quad(Rect(0, 0, 10, 10), translate(110, 205), kRed)};
        t.draw(list);
        EXPECT_EQ(t.litPixels(), 768 * 1024 - 30 * 20 + 10 * 10);
        EXPECT_FALSE(near(t.atDesign(101, 219), kRedPx)) << "inside the hole";
        EXPECT_TRUE(near(t.atDesign(99, 210), kRedPx)) << "just left of it";
        EXPECT_TRUE(near(t.atDesign(115, 210), kRedPx)) << "the quad after ClipEnd is not clipped";
        // Two overlapping holes and one apart, inside an outer clip.
        list.commands = {clip({Rect(0, 0, 400, 400)}),
                         clip({Rect(10, 10, 50, 50), Rect(40, 40, 50, 50), Rect(300, 300, 200, 200)}, true), full, end, end};
        t.draw(list);
        // The two 50x50 holes share the square 40..60, which is counted once: 5000 - 400 = 4600.
        // The third hole reaches to 500, but the outer clip ends at 400, so just 100x100 of it
        // counts.
        EXPECT_EQ(t.litPixels(), 400 * 400 - (2 * 50 * 50 - 20 * 20) - 100 * 100);
        // A see-through dimmer drawn once per pixel keeps one shade outside the hole.
        list.commands = {clip({Rect(300, 300, 100, 100)}, true),
                         quad(Rect(0, 0, 768, 1024), translate(0, 0), Color4B(255, 255, 255, 100)), end};
        t.draw(list);
        // White at alpha 100 over black gives 100. A pixel drawn twice would give 100 + 100 * 155
        // / 255, about 161, so overlapping pieces around the hole would show up.
        EXPECT_TRUE(near(t.atDesign(10, 10), {100, 100, 100, 255}, 2)) << t.atDesign(10, 10);
        // Tolerance 0, because the areas around the hole must match exactly, without seams.
        EXPECT_TRUE(near(t.atDesign(700, 1000), t.atDesign(10, 10), 0));
        EXPECT_TRUE(near(t.atDesign(350, 290), t.atDesign(10, 10), 0)) << "the band below the hole";
        EXPECT_TRUE(near(t.atDesign(350, 350), kBlack)) << t.atDesign(350, 350);
    }
    {  // pictures clip too, whether copied as they are or tinted
        const std::string picture = assetRoot() + "/graphic/wumblet 01.png";  // 200x200, opaque in the middle
        // The three tints are plain, see-through and coloured. The clip takes local x 70..130 and
        // y 70..120 of the picture, inside its opaque middle, so every pixel let through is lit.
        for (Color4B tint : {Color4B(255, 255, 255, 255), Color4B(255, 255, 255, 200), Color4B(100, 200, 255, 255)}) {
            SoftwareTarget t(768, 1024);
            DisplayList list;
            list.commands = {clip({Rect(300, 400, 60, 50)}),
                             quad(Rect(0, 0, 200, 200), translate(230, 330), tint, picture), end};
            t.draw(list);
            EXPECT_EQ(t.litPixels(), 60 * 50) << int(tint.a) << "/" << int(tint.r);
        }
    }
    {  // an empty stencil rect hides everything inside the clip
        SoftwareTarget t(768, 1024);
        DisplayList list;
        // A stencil of no size must not be mistaken for no clip at all.
        list.commands = {clip({Rect(10, 10, 0, 0)}), full, end};
        t.draw(list);
        EXPECT_EQ(t.litPixels(), 0);
    }
}

TEST_F(DrawerTest, PicturesAreDrawnTintedAndAMissingOneDrawsNothingAndLogsOnce) {
    const std::string picture = assetRoot() + "/barBack.png";  // 300x40 placeholder
    SoftwareTarget t(768, 1024);
    DisplayList list;
    list.commands.push_back(quad(Rect(0, 0, 300, 40), translate(100, 100), Color4B(255, 255, 255, 255), picture));
    t.draw(list);
    const int plain = t.litPixels();
    // The picture need not fill its quad, so only more than half of the 12000 pixels is asked for.
    EXPECT_GT(plain, 300 * 40 / 2);
    EXPECT_EQ(t.litPixels(), plain);

    // Tinted black, the same picture leaves the target black where it covers.
    list.commands[0].quad.color = Color4B(0, 0, 0, 255);
    t.draw(list);
    EXPECT_EQ(t.litPixels(), 0);

    list.commands.assign(1, quad(Rect(0, 0, 300, 300), translate(100, 100), Color4B(255, 255, 255, 255),
                                 assetRoot() + "/no such picture.png"));
    // Drawn twice so that the single log line proves the failed load is remembered.
    t.draw(list);
    t.draw(list);
    EXPECT_EQ(t.litPixels(), 0);
    EXPECT_EQ(logged("no such picture.png"), 1u);
    // One entry is barBack.png and the other is the missing picture: failures are cached as well.
    EXPECT_EQ(t.drawer().cachedPictures(), 2u);

    // A file that is no picture is treated as missing.
    char tmpl[] = "/tmp/mirabuddy-broken-XXXXXX";
    // mkdtemp writes the final name over the X's, so tmpl has to be a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string broken = std::string(tmpl) + "/broken.png";
    {
        // The inner block closes the file, and so flushes it, before the drawer reads it.
        std::ofstream f(broken, std::ios::binary);
        // The PNG signature is right, so the file looks like a picture until the rest is decoded.
        f << "\x89PNG\r\n\x1a\n but nothing after";
    }
    list.commands.assign(1, quad(Rect(0, 0, 300, 300), translate(100, 100), Color4B(255, 255, 255, 255), broken));
    t.draw(list);
    t.draw(list);
    EXPECT_EQ(t.litPixels(), 0);
    EXPECT_EQ(logged("broken.png\" could not be loaded"), 1u);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}

TEST_F(DrawerTest, APictureLargerThanATextureOrWithABadHeaderIsNotDrawnAndLogged) {
    char tmpl[] = "/tmp/mirabuddy-bounds-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // Saves an opaque red picture, so that each pixel it covers counts as lit.
    auto savePng = [&](const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        EXPECT_EQ(IMG_SavePNG(s, (dir + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
    };
    // 16384 is the longest side that is still drawn; one pixel more is refused, in width as in
    // height. The other side is 2 to keep the files small.
    savePng("widest.png", 16384, 2);
    savePng("too wide.png", 16385, 2);
    savePng("too tall.png", 2, 16385);
    {
        // A header claiming 0x7FFFFFFF square (its CRC right), then no picture data.
        const std::vector<uint8_t> b = eng::test::pngHeader(0x7FFFFFFF, 0x7FFFFFFF);
        std::ofstream(dir + "/claims int size.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    }
    struct Case {
        const char* name;
        bool drawn;
    } cases[] = {{"widest.png", true}, {"too wide.png", false}, {"too tall.png", false}, {"claims int size.png", false}};
    // Each case gets a fresh target, and it draws twice to show that a refusal is logged once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareTarget t(768, 1024);
        DisplayList list;
        list.commands.push_back(
            quad(Rect(0, 0, 200, 200), translate(100, 100), Color4B(255, 255, 255, 255), dir + "/" + c.name));
        t.draw(list);
        t.draw(list);
        // The quad sets the drawn size: even the 16384x2 picture fills all 200x200 pixels.
        EXPECT_EQ(t.litPixels() == 200 * 200, c.drawn) << t.litPixels();
        // The log runs on through all the cases, so the search includes the picture's name.
        EXPECT_EQ(logged(std::string(c.name) + "\" could not be loaded"), c.drawn ? 0u : 1u);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(DrawerTest, HugeGeometryDrawsClippedToTheTargetAndInfiniteGeometryNotAtAll) {
    const float inf = INFINITY;
    const std::string opaque = assetRoot() + "/bg blur.jpg";
    const Color4B white(255, 255, 255, 255);
    struct Case {
        const char* what;
        DrawCommand cmd;
        bool drawn;  // from (100, 100) up and to the right, to the target's edges
    } cases[] = {
        {"huge rect", quad(Rect(0, 0, 1e30f, 1e30f), translate(100, 100), kRed), true},
        {"rect beyond the far edge", quad(Rect(0, 0, 3e9f, 3e9f), translate(-1.5e9f, -1.5e9f), kRed), true},
        {"infinite rect", quad(Rect(0, 0, inf, inf), translate(100, 100), kRed), false},
        {"infinite picture", quad(Rect(0, 0, inf, inf), translate(100, 100), white, opaque), false},
        {"scale too large to invert", quad(Rect(0, 0, 1, 1), Affine{1e30f, 0, 0, 1e30f, 100, 100}, kRed), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareTarget t(768, 1024);
        DisplayList list;
        list.commands.push_back(c.cmd);
        t.draw(list);
        EXPECT_EQ(!near(t.atDesign(400, 500), kBlack), c.drawn);
        EXPECT_EQ(!near(t.atDesign(767, 1023), kBlack), c.drawn);
        // That rect also covers the points left of and below (100, 100), where the other cases
        // must leave the target black.
        if (std::string(c.what) != "rect beyond the far edge") {
            EXPECT_TRUE(near(t.atDesign(50, 500), kBlack));
            EXPECT_TRUE(near(t.atDesign(400, 50), kBlack));
        }
    }

    // A clip stencil of infinite size clips nothing away.
    DrawCommand clip;
    clip.kind = DrawCommand::Kind::ClipBegin;
    eng::QuadCmd stencil;
    // The far edge is -inf + inf, which is not a number, so this rect has no usable right or top
    // edge.
    stencil.rect = Rect(-inf, -inf, inf, inf);
    clip.stencil.push_back(stencil);
    // A second, finite but huge rect, so the box around the stencil has to be formed from both
    // kinds.
    stencil.rect = Rect(0, 0, 1e30f, 1e30f);
    clip.stencil.push_back(stencil);
    DrawCommand end;
    end.kind = DrawCommand::Kind::ClipEnd;
    SoftwareTarget t(768, 1024);
    DisplayList list;
    list.commands = {clip, quad(Rect(0, 0, 768, 1024), translate(0, 0), kRed), end};
    t.draw(list);
    EXPECT_EQ(t.litPixels(), 768 * 1024);
}

TEST_F(DrawerTest, PicturesKeepTheirOrientationUnderEveryTransformAndFlip) {
    // A 64x64 picture with red, green, blue and white quarters (top-left, top-right, bottom-left,
    // bottom-right), drawn onto the local rect (0, 0, 100, 100) about its centre.
    char tmpl[] = "/tmp/mirabuddy-drawer-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/quarters.png";
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        const Uint32 colours[4] = {SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 255, 0, 255),
                                   SDL_MapRGBA(s->format, 0, 0, 255, 255), SDL_MapRGBA(s->format, 255, 255, 255, 255)};
        // q % 2 is the column and q / 2 the row, counted from the top: q = 1 is top-right and q =
        // 2 bottom-left, the order that Q and expected use.
        for (int q = 0; q < 4; ++q) {
            SDL_Rect r{(q % 2) * 32, (q / 2) * 32, 32, 32};
            SDL_FillRect(s, &r, colours[q]);
        }
        ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
    }
    enum Q { R, G, B, W };
    const Rgba colour[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    auto about = [](float a, float b, float c, float d) {
        // Local -> world about the rect centre, placed at the design centre.
        Affine m{a, b, c, d, 0, 0};
        // applyVector leaves out the translation, so off is where the matrix alone takes the rect
        // centre. Subtracting it puts that centre on (384, 512) for any matrix: at scale 2.5 off
        // is (125, 125) and the translation becomes (259, 387).
        const eng::Vec2 off = m.applyVector({50, 50});
        m.tx = 384 - off.x;
        m.ty = 512 - off.y;
        return m;
    };
    // Scales along the local axes first and then turns. turn(90) gives a = 0, b = -1, c = 1, d =
    // 0, so local x points down the screen.
    auto turn = [&](float deg, float sx = 1, float sy = 1) {
        const float r = eng::degToRad(deg), c = std::cos(r), s = std::sin(r);
        return about(c * sx, -s * sx, s * sy, c * sy);  // clockwise on screen, after the scale
    };
    struct Case {
        const char* what;
        Affine m;
        bool flipX, flipY;
        Rect uv;
        Q expected[4];  // at the local top-left, top-right, bottom-left, bottom-right quarter centres
    };
    const Rect full(0, 0, 1, 1);
    // Colours are looked up at local corners, so a turn, shear or negative scale alone keeps R, G,
    // B, W. Only the flips and uv change them: flipX swaps the columns, flipY the rows. The v of
    // uv runs down from the picture's top, so a uv starting at v 0.5 stretches the blue and white
    // half over both rows.
    const Case cases[] = {
        {"plain", about(1, 0, 0, 1), false, false, full, {R, G, B, W}},
        {"scaled up", about(2.5f, 0, 0, 2.5f), false, false, full, {R, G, B, W}},
        {"squashed", about(1, 0, 0, 0.4f), false, false, full, {R, G, B, W}},
        {"flipX", about(1, 0, 0, 1), true, false, full, {G, R, W, B}},
        {"flipY", about(1, 0, 0, 1), false, true, full, {B, W, R, G}},
        {"mirrored by scale", about(-1, 0, 0, 1), false, false, full, {R, G, B, W}},
        {"upside down by scale", about(1, 0, 0, -1), false, false, full, {R, G, B, W}},
        {"turned 90", turn(90), false, false, full, {R, G, B, W}},
        {"turned 180", turn(180), false, false, full, {R, G, B, W}},
        {"turned 30 and stretched", turn(30, 1.5f, 0.8f), false, false, full, {R, G, B, W}},
        {"turned -65 mirrored and flipped", turn(-65, -1.2f, 1), false, true, full, {B, W, R, G}},
        {"sheared", about(1, 0, 0.4f, 1), false, false, full, {R, G, B, W}},
        {"top-left quarter only", about(1, 0, 0, 1), false, false, Rect(0, 0, 0.5f, 0.5f), {R, R, R, R}},
        {"bottom half only, turned", turn(45), false, false, Rect(0, 0.5f, 1, 0.5f), {B, W, B, W}},
    };
    // Local y points up, so the top quarters have y 75.
    const eng::Vec2 centres[4] = {{25, 75}, {75, 75}, {25, 25}, {75, 25}};
    for (const Case& c : cases) {
        SoftwareTarget t(768, 1024);
        DisplayList list;
        DrawCommand cmd = quad(Rect(0, 0, 100, 100), c.m, Color4B(255, 255, 255, 255), path);
        cmd.quad.flipX = c.flipX;
        cmd.quad.flipY = c.flipY;
        cmd.quad.uv = c.uv;
        list.commands.push_back(cmd);
        t.draw(list);
        for (int q = 0; q < 4; ++q) {
            const eng::Vec2 p = c.m.apply(centres[q]);
            EXPECT_TRUE(near(t.atDesign(p.x, p.y), colour[c.expected[q]], 8))
                << c.what << ": local quarter " << q << " at design " << p.x << "," << p.y << " is "
                << t.atDesign(p.x, p.y);
        }
        // Outside the mapped rect nothing is drawn.
        const eng::Vec2 outside = c.m.apply({-30, 50});
        EXPECT_TRUE(near(t.atDesign(outside.x, outside.y), kBlack)) << c.what;
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}

// Builds white text in a box. The transform is left at its default, so the box is in design units.
DrawCommand text(const std::string& s, const std::string& font, Rect box, eng::HAlign h = eng::HAlign::Left,
                 eng::VAlign v = eng::VAlign::Top, float size = 40) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = s;
    c.font = font;
    c.fontSize = size;
    c.hAlign = h;
    c.vAlign = v;
    c.quad.rect = box;
    c.quad.color = Color4B(255, 255, 255, 255);
    c.wrap = true;  // a label with its own box
    return c;
}

TEST_F(DrawerTest, AMissingFontFallsBackToDejaVuSansAndLogsOnce) {
    const Rect box(0, 0, 768, 200);
    SoftwareTarget fallback(768, 1024), named(768, 1024);
    DisplayList a, b;
    a.commands.push_back(text("Hello 123", "/no/such/font.ttf", box));
    b.commands.push_back(text("Hello 123", kFallbackFont, box));
    // The second draw must not log the missing font again.
    fallback.draw(a);
    fallback.draw(a);
    named.draw(b);
    // Checked first, since two empty frames would also be equal.
    ASSERT_GT(named.litPixels(), 200);
    EXPECT_EQ(fallback.litPixels(), named.litPixels());
    // Rows count from the top, so the box at design y 0..200 is rows 824..1024; every third pixel
    // of its left part is compared.
    for (int y = 800; y < 1024; y += 3)
        for (int x = 0; x < 400; x += 3) ASSERT_TRUE(near(fallback.at(x, y), named.at(x, y))) << x << "," << y;
    EXPECT_EQ(logged("font \"/no/such/font.ttf\" not found, using DejaVu Sans"), 1u);

    // A file that is no font falls back the same way.
    const std::string notAFont = assetRoot() + "/barBack.png";
    SoftwareTarget broken(768, 1024);
    DisplayList c;
    c.commands.push_back(text("Hello 123", notAFont, box));
    broken.draw(c);
    EXPECT_EQ(broken.litPixels(), named.litPixels());
    EXPECT_EQ(logged("barBack.png\" could not be opened"), 1u);
}

TEST_F(DrawerTest, TextSitsInItsBoxAsAligned) {
    // Where the lit pixels of "Mm" lie in a 600x400 box at (84, 312) for each alignment.
    struct Case {
        eng::HAlign h;
        eng::VAlign v;
        float minX, maxX, minY, maxY;  // design bounds the text must stay in
    };
    // Spans x 84..684 and y 312..712 with its centre at (384, 512), which is where the bounds of
    // the three cases come from.
    const Rect box(84, 312, 600, 400);
    const Case cases[] = {
        {eng::HAlign::Left, eng::VAlign::Top, 84, 250, 600, 712},
        {eng::HAlign::Right, eng::VAlign::Bottom, 520, 684, 312, 420},
        {eng::HAlign::Center, eng::VAlign::Center, 300, 470, 450, 580},
    };
    for (const Case& c : cases) {
        SoftwareTarget t(768, 1024);
        DisplayList list;
        list.commands.push_back(text("Mm", kFallbackFont, box, c.h, c.v, 60));
        t.draw(list);
        int lit = 0;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 768; ++x) {
                const Rgba p = t.at(x, y);
                // Even a faint edge pixel counts as lit, so no part of a glyph may cross the
                // bounds.
                if (p.r + p.g + p.b == 0) continue;
                ++lit;
                // Rows run down and design y runs up: row 312 is design y 712, the top of the box.
                const float dx = float(x), dy = float(1024 - y);
                ASSERT_TRUE(dx >= c.minX && dx <= c.maxX && dy >= c.minY && dy <= c.maxY)
                    << int(c.h) << "/" << int(c.v) << " lit at design " << dx << "," << dy;
            }
        // Without this an empty frame would pass, as the bounds are only tested on lit pixels.
        EXPECT_GT(lit, 300) << int(c.h) << "/" << int(c.v);
    }
}

TEST_F(DrawerTest, TextWrapsAtTheBoxWidthAndBreaksAtNewlines) {
    SoftwareTarget t(768, 1024);
    // Text lines are told apart by the unlit rows between them, so an empty line of text adds no
    // band.
    auto rows = [&t] {
        // Number of separate bands of lit rows.
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < 1024; ++y) {
            bool lit = false;
            for (int x = 0; x < 768 && !lit; ++x) lit = t.at(x, y).r > 0;
            if (lit && !inBand) ++bands;
            inBand = lit;
        }
        return bands;
    };
    DisplayList list;
    list.commands.push_back(text("one two three four", kFallbackFont, Rect(0, 0, 768, 1024)));
    t.draw(list);
    EXPECT_EQ(rows(), 1);
    list.commands[0].quad.rect = Rect(0, 0, 200, 1024);
    t.draw(list);
    // How many lines it takes depends on the font's widths, so only a wrap is asked for.
    EXPECT_GE(rows(), 2);
    list.commands[0].wrap = false;  // a label sized by its own text never wraps
    t.draw(list);
    EXPECT_EQ(rows(), 1);
    list.commands[0].wrap = true;
    list.commands[0].text = "one\ntwo\n\nfour";
    list.commands[0].quad.rect = Rect(0, 0, 768, 1024);
    t.draw(list);
    // The text has four lines, but the empty third one lights nothing, which leaves three bands.
    EXPECT_EQ(rows(), 3);
}

TEST_F(DrawerTest, OutlineAndShadowDrawInTheirColours) {
    SoftwareTarget t(768, 1024);
    DisplayList list;
    DrawCommand c = text("Outlined", kFallbackFont, Rect(0, 500, 768, 200), eng::HAlign::Left, eng::VAlign::Top, 80);
    c.outlineColor = Color4B(255, 0, 0, 255);
    c.outlineWidth = 4;
    c.shadow = true;
    c.shadowColor = Color4B(0, 0, 255, 255);
    // Design y points up, so the shadow falls to the right and down.
    c.shadowOffset = eng::Vec2(8, -8);
    list.commands.push_back(c);
    t.draw(list);
    int red = 0, blue = 0, white = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            const Rgba p = t.at(x, y);
            // The narrow limits leave out blended edge pixels: red is the outline, blue the shadow
            // and white the text itself.
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
            if (p.b > 200 && p.r < 60 && p.g < 60) ++blue;
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    EXPECT_GT(red, 200);
    // The shadow shows only where text and outline leave it uncovered, hence the lower bound.
    EXPECT_GT(blue, 50);
    EXPECT_GT(white, 200);
}

TEST_F(DrawerTest, AHugePictureScaledUpStillCoversItsWholeQuad) {
    // The map picture (2048x2048) drawn 1.875 times larger, far to the left, as on a 1080x1920
    // frame: too big for a resized copy, it must still be scaled, not copied pixel for pixel.
    const std::string picture = assetRoot() + "/mapscreen/map screen.png";
    SoftwareTarget t(768, 1024);
    DisplayList list;
    Affine m = translate(-1500, -1500);
    // Set after translate, so the offset of -1500 is not scaled.
    m.a = m.d = 1.875f;
    list.commands.push_back(quad(Rect(0, 0, 2048, 2048), m, Color4B(255, 255, 255, 255), picture));
    t.draw(list);
    // The quad spans x -1500..2340 and y -1500..2340 in design units: every visible pixel is covered.
    EXPECT_GT(t.at(700, 100).a, 0);
    EXPECT_GT(t.at(700, 1000).a, 0);
    // Copied pixel for pixel, the picture would end at -1500 + 2048 = 548 and leave the columns to
    // the right of that black.
    EXPECT_EQ(t.litPixels(), 768 * 1024);
}

}  // namespace
}  // namespace runner::test
