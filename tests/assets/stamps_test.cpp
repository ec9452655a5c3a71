// Stamp files: what one run wrote is read back by the next; damage only loses stamps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "disk.h"
#include "stamps.h"

namespace fs = std::filesystem;
using assetgen::Stamps;

namespace {

// Passes text through a real file, since loadStamps takes a path. The process id in the name keeps
// test runs going on at the same time apart.
Stamps roundTrip(const std::string& text) {
  const fs::path file = fs::path(::testing::TempDir()) / ("stamps " + std::to_string(::getpid()));
  std::string error;
  // Fatal assertions need a function returning void, so this one cannot be ASSERT_TRUE.
  EXPECT_TRUE(assetgen::writeFile(file, text, error)) << error;
  Stamps stamps = assetgen::loadStamps(file);
  fs::remove(file);
  return stamps;
}

TEST(Stamps, ReadBackWhatWasWritten) {
  Stamps stamps;
  // The top bit of this key is set, so it survives only if all 64 bits are written and read
  // unsigned.
  stamps["gift/giftBox.json"] = {0xfedcba9876543210ull, {"gift/giftBox.json", "gift/giftBox.atlas", "gift/giftBox.png"}};
  stamps["mapscreen/map screen.png"] = {1, {"mapscreen/map screen.png"}};
  const Stamps back = roundTrip(assetgen::stampText(stamps));
  ASSERT_EQ(back.size(), 2u);
  for (const auto& [path, stamp] : stamps) {
    // Fatal, because at() throws for a path that is not there.
    ASSERT_TRUE(back.count(path)) << path;
    EXPECT_EQ(back.at(path).key, stamp.key);
    EXPECT_EQ(back.at(path).outputs, stamp.outputs);
  }
}

// One bad output drops its whole line: ok.json goes because of /etc/passwd beside it.
TEST(Stamps, DamagedLinesAreDropped) {
  const Stamps back = roundTrip(
      "00000000000000ff\tgood.png\n"
      "zz\tbad key.png\n"
      "\n"
      "0000000000000001\n"
      "0000000000000002\t../outside.png\n"
      "0000000000000003\tok.json\t/etc/passwd\n"
      "0000000000000004\tlast.png");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("good.png").key, 0xffu);
  EXPECT_EQ(back.at("last.png").key, 4u);
}

TEST(Stamps, MissingFileGivesNone) {
  EXPECT_TRUE(assetgen::loadStamps("/nonexistent/stamps").empty());
}

}  // namespace
