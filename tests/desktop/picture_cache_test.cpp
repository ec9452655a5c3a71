// The decoded-picture cache: entries are used only while they match their source file.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "picture_cache.h"
#include "software_target.h"

namespace fs = std::filesystem;

namespace runner::test {
namespace {

class PictureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/mirabuddy-pictures-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        cache = dir + "/cache";
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a failed clean-up cannot end the test
        // run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    /// A w x h PNG filled with one colour.
    std::string writePng(const std::string& name, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        const std::string path = dir + "/" + name;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        // EXPECT and not ASSERT, since a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
        SDL_FreeSurface(s);
        return path;
    }
    size_t entries() const {
        size_t n = 0;
        std::error_code ec;
        // The error code makes a missing cache folder count as 0 entries instead of throwing. Only
        // files ending in .argb are counted.
        for (const auto& e : fs::directory_iterator(cache, ec)) n += e.path().extension() == ".argb";
        return n;
    }
    /// Draws the picture over the whole frame with a drawer that uses the cache; the centre pixel.
    Rgba drawn(const std::string& path) {
        // A new target for each call, so a second draw of the same path cannot be answered by a
        // picture held in the earlier target's drawer.
        SoftwareTarget t(64, 64);
        t.drawer().setPictureCacheDir(cache);
        eng::DisplayList list;
        list.commands.push_back(
            quad(eng::Rect(0, 0, 768, 1024), translate(0, 0), eng::Color4B(255, 255, 255, 255), path));
        t.draw(list);
        return t.at(32, 32);
    }
    std::string dir, cache;
};

// The 600x600 picture must leave an entry and the 100x100 one must not, so the size limit lies
// somewhere between them. Both must still draw correctly.
TEST_F(PictureCacheTest, LargePicturesAreKeptAndReadBackUnchanged) {
    const std::string big = writePng("big.png", 600, 600, 10, 200, 30);
    const std::string small = writePng("small.png", 100, 100, 200, 10, 30);
    EXPECT_TRUE(near(drawn(big), {10, 200, 30, 255}));
    EXPECT_TRUE(near(drawn(small), {200, 10, 30, 255}));
    EXPECT_EQ(entries(), 1u);  // only the large one

    // Starts as false so that the true expected below can only come from the read.
    bool opaque = false;
    SDL_Surface* kept = readDecodedPicture(cache, big, opaque);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->w, 600);
    EXPECT_EQ(kept->h, 600);
    EXPECT_TRUE(opaque);
    // The last pixel with tolerance 0: a wrong row length or a short read would show here first,
    // and the stored colours must be exact.
    EXPECT_TRUE(near(SoftwareTarget::pixel(kept, 599, 599), {10, 200, 30, 255}, 0));
    freePictureSurface(kept);
    EXPECT_TRUE(near(drawn(big), {10, 200, 30, 255}));  // now from the cache
}

TEST_F(PictureCacheTest, AChangedSourceIsDecodedAgain) {
    const std::string path = writePng("map.png", 600, 600, 10, 200, 30);
    EXPECT_TRUE(near(drawn(path), {10, 200, 30, 255}));
    // The width changes as well as the colour: two writes close together might carry nearly the
    // same time, and a stale entry would still draw the old green.
    writePng("map.png", 700, 600, 250, 250, 0);  // another size, another time
    bool opaque = false;
    EXPECT_EQ(readDecodedPicture(cache, path, opaque), nullptr);
    EXPECT_TRUE(near(drawn(path), {250, 250, 0, 255}));
}

TEST_F(PictureCacheTest, ADamagedEntryIsIgnored) {
    const std::string path = writePng("map.png", 600, 600, 10, 200, 30);
    EXPECT_TRUE(near(drawn(path), {10, 200, 30, 255}));
    // Makes sure there is an entry to damage; with an empty cache the null result below would
    // prove nothing.
    ASSERT_EQ(entries(), 1u);
    for (const auto& e : fs::directory_iterator(cache)) fs::resize_file(e.path(), 200);
    bool opaque = false;
    EXPECT_EQ(readDecodedPicture(cache, path, opaque), nullptr);
    EXPECT_TRUE(near(drawn(path), {10, 200, 30, 255}));
    // The second kind of damage: the whole content is replaced, where the first only cut the entry
    // to 200 bytes. After each, the read must give null and the draw must fall back to the source
    // picture.
    for (const auto& e : fs::directory_iterator(cache)) std::ofstream(e.path(), std::ios::trunc) << "garbage";
    EXPECT_EQ(readDecodedPicture(cache, path, opaque), nullptr);
    EXPECT_TRUE(near(drawn(path), {10, 200, 30, 255}));
}

TEST_F(PictureCacheTest, TheFolderComesFromTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    // Copied now, because the pointer from getenv may stop being valid once the variable is set
    // again. Later oldXdg serves only to tell whether there was a value to put back.
    const std::string keptXdg = oldXdg ? oldXdg : "";
    setenv("MIRABUDDY_PICTURE_CACHE", "off", 1);
    EXPECT_EQ(defaultPictureCacheDir(), "");
    setenv("MIRABUDDY_PICTURE_CACHE", "/somewhere", 1);
    EXPECT_EQ(defaultPictureCacheDir(), "/somewhere");
    unsetenv("MIRABUDDY_PICTURE_CACHE");
    // With the cache's own variable gone, the folder is built under XDG_CACHE_HOME.
    setenv("XDG_CACHE_HOME", "/xdg", 1);
    EXPECT_EQ(defaultPictureCacheDir(), "/xdg/mirabuddy/pictures");
    if (oldXdg) {
        setenv("XDG_CACHE_HOME", keptXdg.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
}  // namespace runner::test
