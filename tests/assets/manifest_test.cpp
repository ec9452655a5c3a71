// The manifest parser: every kind of line, and bad lines reported by number and skipped.

#include <gtest/gtest.h>

#include <string>

#include "manifest.h"

using assetgen::Entry;
using assetgen::Kind;
using assetgen::Manifest;
using assetgen::parseManifest;

// The text mixes CRLF and LF endings, a comment, a blank line, a run of tabs and a last line
// without a newline, so seven entries and no problems also prove that none of these is taken for
// data or for a mistake.
TEST(ManifestParser, ReadsEveryKindKeepingNamesExact) {
  const Manifest m = parseManifest(
      "# comment\r\n"
      "\r\n"
      "picture\tmapscreen/map screen.png\t2048x2048\r\n"
      "picture\t\t\tgame screen/HAND point.JPG\t100x120\n"  // aligned with extra tabs
      "skeleton\tcatch wumblet/spoon.json\tcatch wumblet/spoon0.8.atlas\tidle=1.25,throw=0.5,still=0\n"
      "sound\tsound/click.mp3\t0.15\n"
      "sound\tsound/welcome.mp3\t4\tsilent\n"
      "sound\tsound/none.mp3\t0\n"
      "font\tfonts/Marker Felt.ttf");  // last line without a newline
  // The message after << is evaluated only when the assertion fails, that is when problems has a
  // first element, so front() is never called on an empty list.
  ASSERT_TRUE(m.problems.empty()) << m.problems.front().message;
  // A fatal check, because the lines below index entries up to 6.
  ASSERT_EQ(m.entries.size(), 7u);

  const Entry& map = m.entries[0];
  EXPECT_EQ(map.kind, Kind::Picture);
  EXPECT_EQ(map.line, 3);
  EXPECT_EQ(map.path, "mapscreen/map screen.png");
  // The kept text is the source line without its "\r\n"; a stray '\r' would make this comparison
  // fail.
  EXPECT_EQ(map.text, "picture\tmapscreen/map screen.png\t2048x2048");
  EXPECT_EQ(map.width, 2048);
  EXPECT_EQ(map.height, 2048);

  // Three tabs in a row act as one separator here, otherwise the path would come out as an empty
  // field.
  const Entry& hand = m.entries[1];
  EXPECT_EQ(hand.path, "game screen/HAND point.JPG");
  EXPECT_TRUE(assetgen::isJpegPath(hand.path));
  EXPECT_EQ(hand.width, 100);
  EXPECT_EQ(hand.height, 120);

  const Entry& spoon = m.entries[2];
  EXPECT_EQ(spoon.kind, Kind::Skeleton);
  EXPECT_EQ(spoon.path, "catch wumblet/spoon.json");
  EXPECT_EQ(spoon.atlas, "catch wumblet/spoon0.8.atlas");
  ASSERT_EQ(spoon.animations.size(), 3u);
  EXPECT_EQ(spoon.animations[0].name, "idle");
  EXPECT_DOUBLE_EQ(spoon.animations[0].seconds, 1.25);
  EXPECT_EQ(spoon.animations[1].name, "throw");
  EXPECT_DOUBLE_EQ(spoon.animations[1].seconds, 0.5);
  // Zero is a valid animation length; the table of bad lines below shows that -1 is not.
  EXPECT_DOUBLE_EQ(spoon.animations[2].seconds, 0);
  EXPECT_EQ(spoon.width, 0) << "no box size: the default square";

  EXPECT_EQ(m.entries[3].kind, Kind::Sound);
  EXPECT_DOUBLE_EQ(m.entries[3].seconds, 0.15);
  EXPECT_FALSE(m.entries[3].silent);
  EXPECT_TRUE(m.entries[4].silent);
  EXPECT_DOUBLE_EQ(m.entries[4].seconds, 4);
  EXPECT_TRUE(m.entries[5].silent) << "a zero-length sound is silent";

  EXPECT_EQ(m.entries[6].kind, Kind::Font);
  EXPECT_EQ(m.entries[6].path, "fonts/Marker Felt.ttf");
  EXPECT_EQ(m.entries[6].line, 9);
}

// One row of the table in ReportsABadLineByNumberAndKeepsTheRest. The line has no newline of its
// own because the test adds it.
struct BadLine {
  const char* line;
  const char* why;  // part of the expected message
};

// The fourth field of a picture line is optional, and a line without it gets the style Solid. The
// size before it must still be read, hence the width check on the outlined picture.
TEST(ManifestParser, APictureLineMayMarkItAsAnOverlay) {
  const Manifest m = parseManifest(
      "picture\tspin/frame.png\t470x470\toutline\n"
      "picture\trays.png\t500x500\ttranslucent\n"
      "picture\tplain.png\t10x10\n");
  ASSERT_TRUE(m.problems.empty()) << m.problems.front().message;
  ASSERT_EQ(m.entries.size(), 3u);
  EXPECT_EQ(m.entries[0].style, assetgen::PictureStyle::Outline);
  EXPECT_EQ(m.entries[0].width, 470);
  EXPECT_EQ(m.entries[1].style, assetgen::PictureStyle::Translucent);
  EXPECT_EQ(m.entries[2].style, assetgen::PictureStyle::Solid);
}

// The optional fifth field fills the same width and height as a picture's size; without it they
// stay 0, as the first test checks.
TEST(ManifestParser, ASkeletonLineMayGiveItsFigureSize) {
  const Manifest m = parseManifest("skeleton\tflower/3egg.json\tflower/3egg.atlas\tstand=1,blust=0.6\t70x84\n");
  ASSERT_TRUE(m.problems.empty()) << m.problems.front().message;
  ASSERT_EQ(m.entries.size(), 1u);
  EXPECT_EQ(m.entries[0].width, 70);
  EXPECT_EQ(m.entries[0].height, 84);
  ASSERT_EQ(m.entries[0].animations.size(), 2u);
  EXPECT_EQ(m.entries[0].animations[1].name, "blust");
}

TEST(ManifestParser, ReportsABadLineByNumberAndKeepsTheRest) {
  // Some rows sit next to an accepted form. "graphic/../../a.png" goes down one folder and up two,
  // so it ends above the root. "idle=1," leaves an empty item after its comma, which is reported
  // as a bad animation "". "10x10x3" and "-5x10" show that a size is exactly two positive numbers.
  // 9000 is over the size limit while 2048 passes in the first test, and 600 is over the sound
  // limit while 4 passes.
  const BadLine cases[] = {
      {"pictur\ta.png\t10x10", "unknown kind \"pictur\""},
      {"picture", "missing path"},
      {"picture\ta.png", "picture wants"},
      {"picture\ta.png\t10x10\textra", "picture style must be outline or translucent, got \"extra\""},
      {"picture\ta.png\t10x10\toutline\tmore", "picture wants"},
      {"picture\ta.jpg\t10x10\ttranslucent", "must be .png"},
      {"picture\ta.png\t10x", "bad picture size"},
      {"picture\ta.png\t0x10", "bad picture size"},
      {"picture\ta.png\t10x10x3", "bad picture size"},
      {"picture\ta.png\t-5x10", "bad picture size"},
      {"picture\ta.png\t9000x10", "bad picture size"},
      {"picture\ta.gif\t10x10", "must be .png or .jpg"},
      {"picture\t/etc/a.png\t10x10", "absolute path"},
      {"picture\t../a.png\t10x10", "leaves the asset root"},
      {"picture\tgraphic/../../a.png\t10x10", "leaves the asset root"},
      {"picture\tgraphic//a.png\t10x10", "empty folder"},
      {"picture\tgraphic\\a.png\t10x10", "bad character"},
      {"skeleton\tgift/box.json\tgift/box.atlas", "skeleton wants"},
      {"skeleton\tgift/box.txt\tgift/box.atlas\tidle=1", "must be .json"},
      {"skeleton\tgift/box.json\tgift/box.png\tidle=1", "must be .atlas"},
      {"skeleton\tgift/box.json\t../box.atlas\tidle=1", "leaves the asset root"},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle", "bad animation \"idle\""},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle=-1", "bad animation"},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle=soon", "bad animation"},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle=1,", "bad animation \"\""},
      {"skeleton\tgift/box.json\tgift/box.atlas\t=1", "bad animation"},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle=1,idle=2", "listed twice"},
      {"skeleton\tgift/box.json\tgift/box.atlas\tsay\"hi\"=1", "bad character in animation name"},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle=1\t70", "bad skeleton size \"70\""},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle=1\t0x80", "bad skeleton size"},
      {"skeleton\tgift/box.json\tgift/box.atlas\tidle=1\t70x80\textra", "skeleton wants"},
      {"sound\tsound/a.mp3", "sound wants"},
      {"sound\tsound/a.mp3\tfast", "bad sound length"},
      {"sound\tsound/a.mp3\t-1", "bad sound length"},
      {"sound\tsound/a.mp3\t600", "bad sound length"},
      {"sound\tsound/a.mp3\t1\tloud", "unknown sound flag"},
      {"font\tfonts/a.ttf\textra", "font wants"},
      {"font\tfonts/a.png", "must be .ttf"},
  };
  for (const BadLine& bad : cases) {
    // All rows share the same checks, so the trace is what tells which bad line failed.
    SCOPED_TRACE(bad.line);
    const Manifest m = parseManifest(std::string("picture\tok.png\t10x10\n") + bad.line +
                                     "\nfont\tfonts/ok.ttf\n");
    // One bad line gives exactly one problem, and the check must be fatal because problems[0] is
    // read next.
    ASSERT_EQ(m.problems.size(), 1u);
    EXPECT_EQ(m.problems[0].line, 2);
    EXPECT_NE(m.problems[0].message.find(bad.why), std::string::npos) << m.problems[0].message;
    ASSERT_EQ(m.entries.size(), 2u) << "the good lines around a bad one still count";
    EXPECT_EQ(m.entries[0].path, "ok.png");
    EXPECT_EQ(m.entries[1].path, "fonts/ok.ttf");
  }
}

TEST(ManifestParser, APathListedTwiceKeepsTheFirstLine) {
  const Manifest m = parseManifest(
      "skeleton\tgift/giftBox.json\tgift/giftBox.atlas\tidle=1\n"
      "# the same atlas under another skeleton\n"
      "skeleton\tgift/other.json\tgift/giftBox.atlas\tidle=2\n"
      "picture\tgift/giftBox.json\t10x10\n"
      "sound\tsound/click.mp3\t1\n"
      "sound\tsound/Click.mp3\t1\n"  // case makes it another file
      "sound\tsound/click.mp3\t2\n");
  ASSERT_EQ(m.problems.size(), 3u);
  EXPECT_EQ(m.problems[0].line, 3);
  EXPECT_NE(m.problems[0].message.find("\"gift/giftBox.atlas\" already listed on line 1"), std::string::npos);
  EXPECT_EQ(m.problems[1].line, 4);
  EXPECT_EQ(m.problems[2].line, 7);
  EXPECT_NE(m.problems[2].message.find("already listed on line 5"), std::string::npos);
  // gift/other.json is new, yet its whole line is dropped because its atlas is taken.
  ASSERT_EQ(m.entries.size(), 3u);
  EXPECT_DOUBLE_EQ(m.entries[0].animations[0].seconds, 1);
  EXPECT_EQ(m.entries[2].path, "sound/Click.mp3");
}

TEST(ManifestParser, DescribesAProblemAsFileLineMessage) {
  const Manifest m = parseManifest("\n\n# c\nwhat\tx.png\n");
  ASSERT_EQ(m.problems.size(), 1u);
  // Two blank lines and a comment come first, so the bad line is number 4. The file name is only
  // passed in for the message, as the text was parsed from memory.
  EXPECT_EQ(assetgen::describe(m.problems[0], "manifest.tsv"), "manifest.tsv:4: unknown kind \"what\"");
}

TEST(ManifestParser, BlankAndCommentLinesGiveNothing) {
  // Covers empty text, bare newlines, lines of only tabs or spaces, and a comment behind spaces.
  for (const char* text : {"", "\n\n", "# only\n#\tcomments\n", "\t\t\n   \n", "  # indented comment\r\n"}) {
    const Manifest m = parseManifest(text);
    EXPECT_TRUE(m.entries.empty()) << text;
    EXPECT_TRUE(m.problems.empty()) << text;
  }
}
