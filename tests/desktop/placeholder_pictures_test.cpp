// Generated placeholder pictures as the drawer reads them: a frame is see-through inside its rim.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <string>

namespace {

std::string assetRoot() {
#ifdef MIRABUDDY_ASSET_ROOT
    return MIRABUDDY_ASSET_ROOT;
#else
    return "";
#endif
}

// The alpha of pixel (x, y) of a picture; -1 when it cannot be read.
int alphaAt(const std::string& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x;
    const int alpha = p[3];
    SDL_FreeSurface(rgba);
    return alpha;
}

TEST(PlaceholderPictures, AFrameShowsWhatLiesUnderItsMiddle) {
    // modes_frame.png (580x860) is listed as a frame; score_bg.png (700x110) as a plain picture.
    const std::string frame = assetRoot() + "/modes_frame.png";
    const std::string plain = assetRoot() + "/score_bg.png";
    struct Case {
        const char* what;
        int x, y, alpha;
    } frameCases[] = {{"middle", 290, 430, 0}, {"inside, near the left", 60, 700, 0}, {"left rim", 4, 430, 255},
                      {"top rim", 290, 4, 255}};
    for (const Case& c : frameCases) EXPECT_EQ(alphaAt(frame, c.x, c.y), c.alpha) << c.what;
    EXPECT_EQ(alphaAt(plain, 60, 55), 255) << "a plain picture is filled";
}

}  // namespace
