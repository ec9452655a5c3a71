// The generated asset root holds every file of the project manifest, as the manifest describes it.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "asset_readers.h"
#include "disk.h"
#include "manifest.h"
#include "skeleton_stub.h"
#include "wav.h"

namespace fs = std::filesystem;
using assetgen::Entry;
using assetgen::Kind;

namespace {

// Compares the built asset root with the manifest it was made from. The manifest is parsed once
// for the suite into a shared static, and forEach() hands the entries of one kind to a check that
// opens the file and compares it with its entry. Headers, samples and key times go through readers
// separate from the generator, while SDL decodes pictures for the pixel checks. The tests only
// read, so they may run in any order, but the root has to be generated beforehand.
const fs::path kRoot = MIRABUDDY_ASSET_ROOT;

class GeneratedAssets : public ::testing::Test {
 protected:
  // If the manifest cannot be read, manifest_ stays empty and the forEach() tests then fail on
  // their count of entries seen.
  static void SetUpTestSuite() {
    const auto text = assetgen::readFile(MIRABUDDY_ASSET_MANIFEST);
    ASSERT_TRUE(text) << "cannot read " << MIRABUDDY_ASSET_MANIFEST;
    manifest_ = assetgen::parseManifest(*text);
  }

  static std::string bytesOf(const std::string& path) {
    return assetgen::readFile(kRoot / path).value_or(std::string());
  }

  // An ASSERT inside the check returns from that one call only, so the loop goes on and one run
  // can report several broken entries. The trace adds the manifest line and path to each failure.
  template <typename Check>
  static void forEach(Kind kind, Check check) {
    int seen = 0;
    for (const Entry& entry : manifest_.entries) {
      if (entry.kind != kind) continue;
      SCOPED_TRACE("manifest line " + std::to_string(entry.line) + ": " + entry.path);
      check(entry);
      ++seen;
    }
    // Without this, a kind missing from the manifest would pass with nothing checked.
    EXPECT_GT(seen, 0) << "the manifest lists none of this kind";
  }

  static inline assetgen::Manifest manifest_;
};

TEST_F(GeneratedAssets, ManifestHasNoBadLines) {
  for (const assetgen::Problem& problem : manifest_.problems) {
    ADD_FAILURE() << assetgen::describe(problem, "manifest.tsv");
  }
}

TEST_F(GeneratedAssets, EveryPictureHasItsListedSize) {
  forEach(Kind::Picture, [](const Entry& entry) {
    const std::string bytes = bytesOf(entry.path);
    const bool jpeg = assetgen::isJpegPath(entry.path);
    // The path decides which reader is used, so a PNG saved under a JPEG name fails here.
    const auto header = jpeg ? asset_test::jpegHeader(bytes) : asset_test::pngHeader(bytes);
    ASSERT_TRUE(header) << "missing or not a " << (jpeg ? "JPEG" : "PNG");
    EXPECT_EQ(header->width, entry.width);
    EXPECT_EQ(header->height, entry.height);
    if (!jpeg) {
      EXPECT_EQ(header->pngColourType, 6) << "PNG pictures carry alpha";
    }
  });
}

// Pixels of a label: near white or near the dark label colour, drawn solid. No fill or rim
// colour of the generator comes this close to either.
int labelPixels(SDL_Surface* s) {
  int n = 0;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, since SDL may pad a row beyond 4 * w bytes. The cast keeps the
    // product from overflowing an int.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      // Four bytes in the order red, green, blue, alpha, which holds because loadRgba() converts
      // the surface first.
      const std::uint8_t* p = row + 4 * x;
      const bool light = p[0] > 235 && p[1] > 235 && p[2] > 235;
      const bool dark = p[0] < 32 && p[1] < 32 && p[2] < 32;
      // The alpha test matters for the dark case: a fully transparent pixel is often stored as
      // 0,0,0,0 and would otherwise count as label.
      if (p[3] >= 200 && (light || dark)) ++n;
    }
  }
  return n;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
// The result is null when loading or converting fails, so callers must test it. The loaded surface
// is freed on return; the converted one is separate and belongs to the caller.
SurfacePtr loadRgba(const fs::path& file) {
  SurfacePtr loaded(IMG_Load(file.string().c_str()), SDL_FreeSurface);
  if (!loaded) return SurfacePtr(nullptr, SDL_FreeSurface);
  // RGBA32 names the byte order in memory whatever the machine's endianness, so p[3] is alpha
  // everywhere.
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

TEST_F(GeneratedAssets, EveryPictureCarriesItsName) {
  forEach(Kind::Picture, [](const Entry& entry) {
    const SurfacePtr picture = loadRgba(kRoot / entry.path);
    ASSERT_TRUE(picture) << IMG_GetError();
    // A picture of a few pixels each way can hold only a trace of its name.
    const int least = std::max(entry.width, entry.height) < 16 ? 1 : 3;
    // A 12x12 picture needs one label pixel, while a 16x10 one already needs three, because the
    // longer side decides.
    EXPECT_GE(labelPixels(picture.get()), least) << "no name written on it";
  });
}

TEST_F(GeneratedAssets, OverlayPicturesLetWhatTheyLieOverShow) {
  int overlays = 0;
  forEach(Kind::Picture, [&overlays](const Entry& entry) {
    const SurfacePtr picture = loadRgba(kRoot / entry.path);
    ASSERT_TRUE(picture) << IMG_GetError();
    // Address of the centre pixel: for a 100x120 picture, row 60 and column 50. Byte 3 of it is
    // the alpha tested below.
    const auto* middle = static_cast<const std::uint8_t*>(picture->pixels) +
                         static_cast<std::ptrdiff_t>(picture->h / 2) * picture->pitch + 4 * (picture->w / 2);
    switch (entry.style) {
      case assetgen::PictureStyle::Outline: EXPECT_EQ(middle[3], 0) << "an outline is open in the middle"; break;
      case assetgen::PictureStyle::Translucent: EXPECT_LT(middle[3], 128) << "see-through in the middle"; break;
      case assetgen::PictureStyle::Solid: break;
    }
    overlays += entry.style != assetgen::PictureStyle::Solid;
  });
  // The wheel's frame and the two ray bursts at least.
  EXPECT_GE(overlays, 3);
}

TEST_F(GeneratedAssets, EverySkeletonListsItsAnimationsWithTheirDurations) {
  forEach(Kind::Skeleton, [](const Entry& entry) {
    const std::string json = bytesOf(entry.path);
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    ASSERT_FALSE(doc.HasParseError()) << "offset " << doc.GetErrorOffset();
    ASSERT_TRUE(doc.IsObject());
    // These have to be ASSERTs, since RapidJSON does not allow reading a member that is absent.
    ASSERT_TRUE(doc.HasMember("skeleton") && doc["skeleton"].IsObject());
    const int side = assetgen::kSkeletonSide;
    // A width or height of 0 in the entry means none was listed, and the default side applies.
    EXPECT_EQ(doc["skeleton"]["width"].GetInt(), entry.width > 0 ? entry.width : side);
    EXPECT_EQ(doc["skeleton"]["height"].GetInt(), entry.height > 0 ? entry.height : side);
    EXPECT_TRUE(doc.HasMember("bones") && doc["bones"].IsArray());
    ASSERT_TRUE(doc.HasMember("animations") && doc["animations"].IsObject());
    const auto& animations = doc["animations"];
    // Together with the lookup of each listed name below, the equal count rules out extra
    // animations in the file.
    EXPECT_EQ(animations.MemberCount(), entry.animations.size());
    for (const assetgen::Animation& animation : entry.animations) {
      const auto found = animations.FindMember(animation.name.c_str());
      ASSERT_NE(found, animations.MemberEnd()) << animation.name;
      // An animation's length is taken as its latest key time. With no key time at all the reader
      // gives -1, which cannot match a listed duration.
      EXPECT_NEAR(asset_test::largestTime(found->value), animation.seconds, 1e-9) << animation.name;
    }

    // The atlas names its page by file name; the page lies beside it.
    const std::string atlas = bytesOf(entry.atlas);
    const size_t start = atlas.find_first_not_of("\r\n");
    ASSERT_NE(start, std::string::npos) << entry.atlas << " is empty";
    // Takes the first non-empty line. If no line break follows, the length becomes huge and
    // substr() stops at the end of the text.
    const std::string pageName = atlas.substr(start, atlas.find_first_of("\r\n", start) - start);
    const fs::path page = (kRoot / entry.atlas).parent_path() / pageName;
    EXPECT_EQ(page, kRoot / assetgen::atlasPagePath(entry.atlas));
    EXPECT_TRUE(asset_test::pngHeader(assetgen::readFile(page).value_or(""))) << page;
  });
}

TEST_F(GeneratedAssets, EverySoundIsAMonoPcmWave) {
  forEach(Kind::Sound, [](const Entry& entry) {
    const auto wav = asset_test::readWav(bytesOf(entry.path));
    ASSERT_TRUE(wav) << "missing or not a WAV file";
    // Format 1 is uncompressed PCM. The check goes by content, so files named .mp3 have to pass it
    // too.
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, assetgen::kSampleRate);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_EQ(wav->frames, static_cast<size_t>(assetgen::soundFrames(entry.seconds)));
    // Works both ways: a sound listed as silent must be zero throughout, and any other needs at
    // least one non-zero byte.
    EXPECT_EQ(wav->silent, entry.silent);
  });
}

TEST_F(GeneratedAssets, EveryFontIsACopyOfTheFallbackFont) {
  const auto fallback = assetgen::readFile(MIRABUDDY_FALLBACK_FONT);
  // The fallback must not be empty, or a missing font, which reads as empty text, would compare
  // equal to it.
  ASSERT_TRUE(fallback && !fallback->empty());
  // Compared inside EXPECT_TRUE so that a mismatch does not print two whole font files.
  forEach(Kind::Font, [&](const Entry& entry) { EXPECT_TRUE(bytesOf(entry.path) == *fallback); });
}

TEST_F(GeneratedAssets, NamesTheScreensAskForResolveExactly) {
  // Case and spaces are part of the names: near misses must not exist.
  const char* present[] = {"mapscreen/map screen.png", "upperIcon/scrool bar top 1.png", "barBack.png",
                           "graphic/lower Button BG.png", "game screen/HAND point.png", "charactor/Boy.json",
                           "charactor/Boy.atlas", "charactor/girl.json", "gift/giftBox.json",
                           "sound/click.mp3", "sound/gameplay.wav", "fonts/Marker Felt.ttf",
                           "fonts/ComicSansMSBold_2266.ttf"};
  // Needs a file system that respects case: where case is ignored, "charactor/boy.json" would find
  // Boy.json. The bare "click.mp3" must be absent because the sound lives under sound/.
  const char* absent[] = {"mapscreen/Map screen.png", "mapscreen/map_screen.png", "charactor/boy.json",
                          "charactor/Girl.json", "graphic/lower button BG.png", "click.mp3"};
  // A directory of the right name is not enough for a present file, while for the absent names
  // even a directory counts as a failure.
  for (const char* name : present) EXPECT_TRUE(fs::is_regular_file(kRoot / name)) << name;
  for (const char* name : absent) EXPECT_FALSE(fs::exists(kRoot / name)) << name;
}

}  // namespace
