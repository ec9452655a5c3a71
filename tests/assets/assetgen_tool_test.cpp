// The assetgen tool run on a small manifest of its own: bad lines reported and skipped, each kind
// written, unchanged lines left alone, dropped lines removed, our own files copied.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "asset_readers.h"
#include "disk.h"
#include "wav.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Runs the real assetgen program through the shell in a temporary directory and checks its exit
// status, its printed counts and the files it leaves. A test writes a manifest, and sometimes
// files to copy, then calls run() and reads the results from out_, err_ and the output root.
// Repeated runs within one test share that root, which is how skipping, remaking and removal
// become visible.
class AssetgenTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart. The space in the name means an unquoted
    // path in the command would split in two.
    dir_ = fs::path(::testing::TempDir()) / ("assetgen tool " + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left. An old manifest here would
    // spoil the test that expects none.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    root_ = dir_ / "root";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void writeManifest(const std::string& text) { write(dir_ / "manifest.tsv", text); }

  // ASSERT_TRUE needs a function returning void, and its failure leaves only write(), not the
  // calling test.
  static void write(const fs::path& file, const std::string& text) {
    std::string error;
    ASSERT_TRUE(assetgen::writeFile(file, text, error)) << error;
  }

  // Runs the tool; returns its exit status and keeps what it printed.
  int run() {
    // Output and errors go to separate files because the tests look for counts in one and
    // complaints in the other. Both are overwritten by each run.
    const std::string command = "'" + std::string(MIRABUDDY_ASSETGEN) + "' --manifest '" +
                                (dir_ / "manifest.tsv").string() + "' --out '" + root_.string() +
                                "' --files '" + (dir_ / "files").string() + "' --font '" +
                                MIRABUDDY_FALLBACK_FONT + "' >'" + (dir_ / "out.txt").string() + "' 2>'" +
                                (dir_ / "err.txt").string() + "'";
    // This is the raw value from system(), which on POSIX is a wait status and not a plain exit
    // code, so the tests compare it with zero and nothing else.
    const int status = std::system(command.c_str());
    out_ = assetgen::readFile(dir_ / "out.txt").value_or("");
    err_ = assetgen::readFile(dir_ / "err.txt").value_or("");
    return status;
  }

  // A missing file reads as empty text, which the header and WAV readers reject, so it fails the
  // test's own check.
  std::string bytes(const std::string& path) const { return assetgen::readFile(root_ / path).value_or(""); }

  fs::path dir_;
  fs::path root_;
  std::string out_;
  std::string err_;
};

TEST_F(AssetgenTool, ReportsBadLinesAndWritesTheGoodOnes) {
  writeManifest(
      "# a comment\n"
      "picture\tgame screen/HAND point.png\t100x120\n"
      "pictur\tgame screen/typo.png\t10x10\n"
      "picture\tlevel screen/back ground.jpg\t64x48\n"
      "picture\tbad size.png\t10by10\n"
      "skeleton\tcatch wumblet/spoon.json\tcatch wumblet/spoon0.8.atlas\tidle=0.8,throw=1.5\n"
      "sound\tsound/Click.mp3\t0\n"
      "sound\tsound/hit.mp3\t0.2\n"
      "font\tfonts/Marker Felt.ttf\n");
  // Bad lines are reported but do not make the run fail.
  ASSERT_EQ(run(), 0) << err_;
  EXPECT_NE(err_.find("manifest.tsv:3: unknown kind \"pictur\""), std::string::npos) << err_;
  EXPECT_NE(err_.find("manifest.tsv:5: bad picture size"), std::string::npos) << err_;
  EXPECT_NE(out_.find("6 assets (6 made)"), std::string::npos) << out_;
  EXPECT_NE(out_.find("2 problems"), std::string::npos) << out_;
  EXPECT_FALSE(fs::exists(root_ / "game screen/typo.png"));
  EXPECT_FALSE(fs::exists(root_ / "bad size.png"));

  const auto hand = asset_test::pngHeader(bytes("game screen/HAND point.png"));
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->width, 100);
  EXPECT_EQ(hand->height, 120);
  const auto backdrop = asset_test::jpegHeader(bytes("level screen/back ground.jpg"));
  ASSERT_TRUE(backdrop) << "a .jpg is a real JPEG";
  EXPECT_EQ(backdrop->width, 64);
  EXPECT_EQ(backdrop->height, 48);

  // The atlas may be named apart from the skeleton; its page follows the atlas.
  EXPECT_NE(bytes("catch wumblet/spoon.json").find("\"throw\""), std::string::npos);
  // Only the last extension is replaced, so the "0.8" in the name survives into the page name.
  EXPECT_NE(bytes("catch wumblet/spoon0.8.atlas").find("spoon0.8.png"), std::string::npos);
  EXPECT_TRUE(asset_test::pngHeader(bytes("catch wumblet/spoon0.8.png")));

  const auto click = asset_test::readWav(bytes("sound/Click.mp3"));
  ASSERT_TRUE(click);
  EXPECT_TRUE(click->silent);
  // A listed length of 0 still gives a tenth of a second of silence, so the file is never without
  // samples.
  EXPECT_EQ(click->frames, static_cast<size_t>(assetgen::kSampleRate / 10));
  const auto hit = asset_test::readWav(bytes("sound/hit.mp3"));
  ASSERT_TRUE(hit);
  EXPECT_FALSE(hit->silent);
  EXPECT_EQ(hit->frames, static_cast<size_t>(assetgen::kSampleRate / 5));

  // The fallback "?" differs from the empty text bytes() gives, so two unreadable files cannot
  // pass as equal.
  EXPECT_EQ(bytes("fonts/Marker Felt.ttf"), assetgen::readFile(MIRABUDDY_FALLBACK_FONT).value_or("?"));
}

TEST_F(AssetgenTool, RemakesOnlyChangedLinesAndRemovesDroppedOnes) {
  const std::string keep = "picture\tgraphic/map icon.png\t60x60\n";
  writeManifest(keep +
                "picture\tgraphic/health.png\t60x80\n"
                "skeleton\tgift/giftBox.json\tgift/giftBox.atlas\tidle=1\n");
  ASSERT_EQ(run(), 0) << err_;
  EXPECT_NE(out_.find("(3 made)"), std::string::npos) << out_;

  ASSERT_EQ(run(), 0) << err_;
  EXPECT_NE(out_.find("(0 made)"), std::string::npos) << "nothing changed: " << out_;

  // A file deleted by hand comes back even though its line is unchanged.
  fs::remove(root_ / "gift/giftBox.png");
  ASSERT_EQ(run(), 0) << err_;
  // The count is of manifest lines, not files: losing the page alone remakes the skeleton line as
  // one asset.
  EXPECT_NE(out_.find("(1 made)"), std::string::npos) << out_;
  EXPECT_TRUE(fs::exists(root_ / "gift/giftBox.png"));

  writeManifest(keep + "picture\tgraphic/health.png\t30x40\n");
  ASSERT_EQ(run(), 0) << err_;
  EXPECT_NE(out_.find("(1 made)"), std::string::npos) << out_;
  const auto health = asset_test::pngHeader(bytes("graphic/health.png"));
  ASSERT_TRUE(health);
  EXPECT_EQ(health->width, 30);
  EXPECT_EQ(health->height, 40);
  // One skeleton line owns three files, and dropping it has to remove each of them, including the
  // page that the manifest never names.
  for (const char* gone : {"gift/giftBox.json", "gift/giftBox.atlas", "gift/giftBox.png"}) {
    EXPECT_FALSE(fs::exists(root_ / gone)) << gone << " left behind";
  }
  EXPECT_TRUE(fs::exists(root_ / "graphic/map icon.png"));
}

TEST_F(AssetgenTool, CopiesOurOwnFilesButNotHiddenOnes) {
  writeManifest("");
  // The s suffix keeps the text after the zero byte. As a plain C string it would end there, and
  // the copy would not be tested beyond it.
  write(dir_ / "files/languages/en lang.txt", "hello\r\n\0tail"s);
  write(dir_ / "files/levels/1.txt", "level one");
  write(dir_ / "files/languages/.keep", "");
  // A visible file in a hidden directory, the counterpart of the hidden file in a visible one
  // above. Both must be left out.
  write(dir_ / "files/.drafts/2.txt", "draft");
  ASSERT_EQ(run(), 0) << err_;
  EXPECT_EQ(bytes("languages/en lang.txt"), "hello\r\n\0tail"s);
  EXPECT_EQ(bytes("levels/1.txt"), "level one");
  EXPECT_FALSE(fs::exists(root_ / "languages/.keep"));
  EXPECT_FALSE(fs::exists(root_ / ".drafts"));
  EXPECT_NE(out_.find("2 files copied"), std::string::npos) << out_;

  write(dir_ / "files/levels/1.txt", "level one, edited");
  ASSERT_EQ(run(), 0) << err_;
  EXPECT_EQ(bytes("levels/1.txt"), "level one, edited");
  // Only the edited level is copied again; the unchanged language file is not counted.
  EXPECT_NE(out_.find("1 files copied"), std::string::npos) << out_;
}

// No manifest is written here, and SetUp has emptied the directory, so the path given to the tool
// does not exist.
TEST_F(AssetgenTool, FailsOnlyWithoutAManifest) {
  EXPECT_NE(run(), 0);
  EXPECT_NE(err_.find("cannot read manifest"), std::string::npos) << err_;
}

}  // namespace
