/*
 * Checks that picture sizes are read from PNG and JPEG headers alone, and how pictureSizeFor
 * combines them with a table of fixed sizes. The helpers build small headers byte by byte, so a
 * single field can be spoiled while the rest stays valid. The reader tests start width and height
 * at -1 to prove that a rejected header leaves them untouched. The fixture tests go through
 * FileUtils and capture the log, which must stay empty for a missing file but not for an
 * unreadable one.
 */
#include "engine/image_info.h"

#include "engine/files.h"
#include "engine/log.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// PNG stores numbers with the highest byte first, so the shifts run 24, 16, 8, 0.
void putBe32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
// Used for JPEG lengths and sizes, highest byte first: 640 becomes 0x02 0x80. Bits above the low
// 16 are dropped.
void putBe16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

/// Signature, IHDR and the start of an IDAT chunk.
Bytes png(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t colour = 6, uint32_t crcFlip = 0) {
    Bytes b = eng::test::pngHeader(w, h, depth, colour, crcFlip);
    // An IDAT chunk of length zero, cut off after its type, is enough because reading the size
    // needs nothing beyond IHDR.
    putBe32(b, 0);
    b.insert(b.end(), {'I', 'D', 'A', 'T'});
    return b;
}

/// The PNG with IHDR bytes from `at` replaced and the chunk's CRC made right again.
Bytes withIhdr(Bytes b, size_t at, std::initializer_list<uint8_t> with) {
    std::copy(with.begin(), with.end(), b.begin() + long(at));
    // The CRC covers the 4 type bytes at offset 12 and the 13 data bytes after them, 17 in all,
    // and is stored at offset 29. Without the new CRC a case would be rejected for its checksum
    // and would say nothing about the field it changes.
    const uint32_t crc = eng::test::pngCrc(b.data() + 12, 17);
    for (int i = 0; i < 4; ++i) b[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return b;
}

void segment(Bytes& b, uint8_t marker, const Bytes& payload) {
    b.push_back(0xFF);
    b.push_back(marker);
    // A JPEG segment length counts its own two bytes, so a payload of 14 is written as 16. The
    // payload can be at most 65533 bytes.
    putBe16(b, uint32_t(payload.size() + 2));
    b.insert(b.end(), payload.begin(), payload.end());
}

Bytes sof(uint32_t w, uint32_t h) {
    Bytes p = {8};
    // The frame header holds the height before the width, the reverse of PNG.
    putBe16(p, h);
    putBe16(p, w);
    // Three components follow, each with an id, its sampling factors and a quantization table
    // number.
    p.insert(p.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return p;
}

/// SOI, APP0, DQT, DHT (a C4 marker that is not a frame header), fill bytes, SOFn, SOS.
Bytes jpeg(uint32_t w, uint32_t h, uint8_t sofMarker = 0xC0, size_t appBytes = 14) {
    Bytes b = {0xFF, 0xD8};
    Bytes app(appBytes, 0x4A);
    segment(b, 0xE0, app);
    segment(b, 0xDB, Bytes(65, 1));
    segment(b, 0xC4, Bytes(20, 0x10));
    b.push_back(0xFF);  // fill byte before the next marker
    segment(b, sofMarker, sof(w, h));
    segment(b, 0xDA, Bytes(10, 0));
    // A little scan data and the end marker, so the picture does not stop right at the scan
    // header.
    b.insert(b.end(), {0x12, 0x34, 0xFF, 0xD9});
    return b;
}

/// Offset just past the SOF height/width fields.
size_t sofEnd(const Bytes& b) {
    // From the marker it is 2 bytes to the length field, then 2 for the length, 1 for the
    // precision and 4 for height and width, hence 2 + 7. The search finds only baseline frames,
    // and it relies on the filler in the earlier segments holding no 0xFF.
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) return i + 2 + 7;
    return b.size();
}

TEST(ImageSize, ReadsPngAndJpegHeaders) {
    // 16384 is the longest side accepted; the rejection test below uses 16385.
    struct Case {
        const char* what;
        Bytes bytes;
        int w, h;
    } cases[] = {
        {"png", png(57, 1024), 57, 1024},
        {"png 1x1", png(1, 1), 1, 1},
        {"png as large as a texture", png(16384, 3), 16384, 3},
        {"png 1-bit palette", png(5, 6, 1, 3), 5, 6},
        {"png 16-bit grey", png(7, 8, 16, 0), 7, 8},
        {"png interlaced", withIhdr(png(9, 10), 28, {1}), 9, 10},
        {"jpeg baseline", jpeg(640, 480), 640, 480},
        {"jpeg progressive", jpeg(33, 2049, 0xC2), 33, 2049},
        {"jpeg extended", jpeg(16384, 1, 0xC1), 16384, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1;
        ASSERT_TRUE(eng::readImageSize(c.bytes.data(), c.bytes.size(), w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(ImageSize, EveryTruncationIsRejectedWithoutReadingPastTheEnd) {
    // Exact-size heap copies, so a read past n shows under AddressSanitizer.
    Bytes p = png(10, 20);
    // The signature takes 8 bytes and the IHDR chunk 25, so 33 is the first length that holds a
    // whole header with its CRC.
    for (size_t n = 0; n < 33; ++n) {
        Bytes cut(p.begin(), p.begin() + long(n));
        int w = -1, h = -1;
        EXPECT_FALSE(eng::readImageSize(cut.data(), cut.size(), w, h)) << n;
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
    }
    Bytes j = jpeg(10, 20);
    for (size_t n = 0; n < sofEnd(j); ++n) {
        Bytes cut(j.begin(), j.begin() + long(n));
        int w = -1, h = -1;
        EXPECT_FALSE(eng::readImageSize(cut.data(), cut.size(), w, h)) << n;
        EXPECT_EQ(w, -1);
    }
    int w = 0, h = 0;
    // The prefix that ends with the width is already enough; the component data after it need not
    // be there.
    EXPECT_TRUE(eng::readImageSize(j.data(), sofEnd(j), w, h));
    EXPECT_FALSE(eng::readImageSize(nullptr, 0, w, h));
}

TEST(ImageSize, RejectsGarbageAndBrokenHeaders) {
    // Leaves the CRC as it was. It is used for the signature and for the length byte at offset 11,
    // which lie before the bytes the CRC covers.
    auto edited = [](Bytes b, size_t at, std::initializer_list<uint8_t> with) {
        std::copy(with.begin(), with.end(), b.begin() + long(at));
        return b;
    };
    Bytes sosFirst = {0xFF, 0xD8};
    segment(sosFirst, 0xDA, Bytes(10, 0));
    // A good frame header follows the scan, so the case fails if the reader searches on past the
    // scan marker.
    segment(sosFirst, 0xC0, sof(5, 5));
    // A length of 0 or 1 cannot be right, since the field itself takes two bytes. The frame marker
    // placed behind it must not be taken as the next segment.
    Bytes zeroLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC0};
    Bytes oneLength = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0};
    // The segment claims 0xFFF0 = 65520 bytes, but the whole buffer has 8.
    Bytes longSegment = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0x00, 0x00};
    Bytes junkBetween = {0xFF, 0xD8, 0x00, 0x00};
    segment(junkBetween, 0xC0, sof(5, 5));
    Bytes shortSof = {0xFF, 0xD8};
    // The payload ends one byte before the width is complete.
    segment(shortSof, 0xC0, Bytes{8, 0, 5, 0});
    Bytes onlyEoi = {0xFF, 0xD8, 0xFF, 0xD9};
    const std::string words = "just some words, long enough for any header";
    Bytes text(words.begin(), words.end());
    Bytes random(300);
    // A fixed seed gives the same bytes on every run with the same C library.
    srand(7);
    for (auto& c : random) c = uint8_t(rand());

    // The huge PNG sizes aim at integer trouble: 0x80000000 does not fit a signed 32-bit int, and
    // the area of the int-sized square overflows one. That square comes with a right and a wrong
    // CRC, so the size check cannot lean on the checksum.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"text", text},
        {"random", random},
        {"png bad signature", edited(png(4, 4), 1, {'p'})},
        {"png header length not 13", edited(png(4, 4), 11, {12})},
        {"png first chunk not IHDR", withIhdr(png(4, 4), 12, {'I', 'D', 'A', 'T'})},
        {"png zero width", png(0, 4)},
        {"png zero height", png(4, 0)},
        {"png wider than a texture", png(16385, 4)},
        {"png taller than a texture", png(4, 16385)},
        {"png width beyond int", png(0x80000000u, 4)},
        {"png int-sized square", png(0x7FFFFFFF, 0x7FFFFFFF)},
        {"png int-sized square, bad CRC", png(0x7FFFFFFF, 0x7FFFFFFF, 8, 6, 0x10)},
        {"png bad CRC", png(4, 4, 8, 6, 0x80000000u)},
        {"png bit depth 3", png(4, 4, 3, 0)},
        {"png RGBA at 4 bits", png(4, 4, 4, 6)},
        {"png 16-bit palette", png(4, 4, 16, 3)},
        {"png colour type 5", png(4, 4, 8, 5)},
        {"png compression 1", withIhdr(png(4, 4), 26, {1})},
        {"png filter 1", withIhdr(png(4, 4), 27, {1})},
        {"png interlace 2", withIhdr(png(4, 4), 28, {2})},
        {"jpeg scan before frame", sosFirst},
        {"jpeg zero segment length", zeroLength},
        {"jpeg segment length one", oneLength},
        {"jpeg segment longer than data", longSegment},
        {"jpeg junk between segments", junkBetween},
        {"jpeg short frame header", shortSof},
        {"jpeg end without frame", onlyEoi},
        {"jpeg zero width", jpeg(0, 9)},
        {"jpeg zero height", jpeg(9, 0)},
        {"jpeg wider than a texture", jpeg(16385, 9)},
        {"jpeg taller than a texture", jpeg(9, 65535)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1;
        EXPECT_FALSE(eng::readImageSize(c.bytes.data(), c.bytes.size(), w, h));
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
    }
}

class PictureSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "image_info_test.XXXXXX").string();
        // A fatal failure here keeps the test body from running without a folder.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        eng::FileUtils::reset();
        fu = eng::FileUtils::getInstance();
        fu->setAssetRoot(root);
        // The size table is static and outlives a test, so it is cleared before and after each
        // one.
        eng::PictureSizes::clear();
        // The new sink captures this fixture, so the old one, returned here, has to be put back
        // before the fixture is destroyed.
        oldSink = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink(oldSink);
        eng::PictureSizes::clear();
        eng::FileUtils::reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void writeFile(const std::string& rel, const Bytes& b) {
        fs::create_directories(fs::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size()));
    }

    std::string root;
    eng::FileUtils* fu = nullptr;
    eng::LogSink oldSink;
    std::vector<std::string> logLines;
};

TEST_F(PictureSizeTest, TableThenHeaderThenZero) {
    fu->setSearchPaths({"graphic"});
    fu->addVirtualFile("graphic/v.png", png(10, 20));
    writeFile("graphic/d.jpg", jpeg(300, 200));

    EXPECT_EQ(eng::pictureSizeFor("v.png"), eng::Size(10, 20));
    EXPECT_EQ(eng::pictureSizeFor("d.jpg"), eng::Size(300, 200));
    EXPECT_EQ(eng::pictureSizeFor(root + "/graphic/d.jpg"), eng::Size(300, 200));
    EXPECT_EQ(eng::pictureSizeFor("missing.png"), eng::Size(0, 0));
    // A missing file gives a zero size without a log line, as opposed to a file whose header
    // cannot be read.
    EXPECT_TRUE(logLines.empty());

    // The table is keyed by the requested name and wins over the header.
    eng::PictureSizes::set("v.png", 30, 40);
    // A table entry needs no file behind it.
    eng::PictureSizes::set("missing.png", 7, 8);
    EXPECT_EQ(eng::pictureSizeFor("v.png"), eng::Size(30, 40));
    EXPECT_EQ(eng::pictureSizeFor("missing.png"), eng::Size(7, 8));
    // The same file asked for by another name misses the table entry and gets its header size.
    EXPECT_EQ(eng::pictureSizeFor("graphic/v.png"), eng::Size(10, 20));

    eng::PictureSizes::clear();
    EXPECT_EQ(eng::pictureSizeFor("v.png"), eng::Size(10, 20));
    EXPECT_EQ(eng::pictureSizeFor("missing.png"), eng::Size(0, 0));
}

TEST_F(PictureSizeTest, UnreadableHeaderGivesZeroAndALogLine) {
    fu->addVirtualFile("broken.png", std::string("not a picture at all, just text"));
    EXPECT_EQ(eng::pictureSizeFor("broken.png"), eng::Size(0, 0));
    // Exactly one line, and it must name the file so that the bad picture can be found.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("broken.png"), std::string::npos);
}

TEST_F(PictureSizeTest, JpegFrameHeaderAfterLargeMetadata) {
    // Two near-maximal APP segments push the frame header past the first 64 KB read.
    Bytes b = {0xFF, 0xD8};
    // Each of these segments takes 2 + 2 + 65000 = 65004 bytes, so the frame header starts at 2 +
    // 2 * 65004 = 130010. The size is found only if reading goes on beyond the first block.
    segment(b, 0xE1, Bytes(65000, 0x45));
    segment(b, 0xE2, Bytes(65000, 0x46));
    segment(b, 0xC0, sof(123, 45));
    segment(b, 0xDA, Bytes(10, 0));
    writeFile("big.jpg", b);
    EXPECT_EQ(eng::pictureSizeFor("big.jpg"), eng::Size(123, 45));
}

}  // namespace
