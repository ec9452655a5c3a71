/*
 * Finds the pixel size of a PNG or JPEG from its header bytes, without decoding the picture.
 * readImageSize tries the PNG parser and then the JPEG one, and both write w and h only on
 * success. pictureSizeFor asks the table of registered sizes first, so an entry there wins over
 * the file on disk, and otherwise resolves the name to a path and reads the front of that file.
 * One mutex guards the table. A size that can't be found comes back as a default Size.
 */
#include "engine/image_info.h"

#include "engine/files.h"
#include "engine/log.h"

#include <array>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

// Table-driven CRC-32 in the bit-reversed form PNG uses. The table is built on the first call, and
// static initialisation makes that safe when threads race. The ASCII text "123456789" gives
// 0xCBF43926.
uint32_t crc32(const uint8_t* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The check stays unsigned, so a field of 0x80000000 or more is refused here and can't turn
// negative in the later cast to int.
bool validSide(uint32_t v) { return v >= 1 && v <= uint32_t(kMaxPictureSide); }

/// Bit depths allowed for each PNG colour type (grey, -, RGB, palette, grey+alpha, -, RGBA).
bool validPngDepth(uint8_t colour, uint8_t depth) {
    switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

bool readPngSize(const uint8_t* d, size_t n, int& w, int& h) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // signature; IHDR: length 13, "IHDR", width, height, depth, colour, compression, filter,
    // interlace, then the CRC of the type and data
    if (n < 33) return false;
    for (int i = 0; i < 8; ++i)
        if (d[i] != kSig[i]) return false;
    if (be32(d + 8) != 13 || d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
    const uint32_t pw = be32(d + 16), ph = be32(d + 20);
    if (!validSide(pw) || !validSide(ph) || !validPngDepth(d[25], d[24])) return false;
    if (d[26] != 0 || d[27] != 0 || d[28] > 1) return false;
    // The CRC covers the 4 type bytes and 13 data bytes, 17 in all from offset 12. The stored
    // value therefore starts at 29 and ends at 33, the minimum length tested above.
    if (crc32(d + 12, 17) != be32(d + 29)) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

bool isSofMarker(uint8_t m) {
    // C4 (DHT), C8 (JPG) and CC (DAC) share the range but are not frame headers.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the marker segments after the start-of-image marker until a frame header gives the size.
// Height comes before width there, the reverse of PNG.
bool readJpegSize(const uint8_t* d, size_t n, int& w, int& h) {
    if (n < 2 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t pos = 2;
    while (pos < n) {
        if (d[pos] != 0xFF) return false;
        while (pos < n && d[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= n) return false;
        uint8_t m = d[pos++];
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (m == 0x00 || m == 0xD9 || m == 0xDA) return false;            // no frame header before data
        if (n - pos < 2) return false;
        // The length counts its own two bytes, so less than 2 is malformed. With pos at 4 and a
        // length of 16, the next marker is at 20.
        size_t len = be16(d + pos);
        if (len < 2) return false;
        if (isSofMarker(m)) {
            // length, precision, height, width
            if (len < 7 || n - pos < 7) return false;
            uint32_t jh = be16(d + pos + 3), jw = be16(d + pos + 5);
            if (!validSide(jw) || !validSide(jh)) return false;
            w = int(jw);
            h = int(jh);
            return true;
        }
        // Comparing with n - pos can't overflow, since pos never passes n. A segment cut off by
        // the buffer fails here, which makes readImageFileSize try again with the whole file.
        if (n - pos < len) return false;
        pos += len;
    }
    return false;
}

struct SizeTable {
    std::mutex mu;
    std::unordered_map<std::string, Size> sizes;
};

SizeTable& table() {
    static SizeTable t;
    return t;
}

}  // namespace

bool readImageSize(const uint8_t* data, size_t n, int& w, int& h) {
    if (!data || n == 0) return false;
    return readPngSize(data, n, w, h) || readJpegSize(data, n, w, h);
}

void PictureSizes::set(const std::string& name, int w, int h) {
    auto& t = table();
    std::lock_guard<std::mutex> lock(t.mu);
    t.sizes[name] = Size(float(w), float(h));
}

void PictureSizes::clear() {
    auto& t = table();
    std::lock_guard<std::mutex> lock(t.mu);
    t.sizes.clear();
}

bool PictureSizes::find(const std::string& name, Size& out) {
    auto& t = table();
    std::lock_guard<std::mutex> lock(t.mu);
    auto it = t.sizes.find(name);
    if (it == t.sizes.end()) return false;
    out = it->second;
    return true;
}

bool readImageFileSize(const std::string& path, int& w, int& h) {
    FileUtils* fu = FileUtils::getInstance();
    // Headers sit at the front; a JPEG with large metadata segments may need the whole file.
    constexpr size_t kHead = 64 * 1024;
    std::vector<uint8_t> bytes = fu->getDataFromFile(path, kHead);
    if (readImageSize(bytes.data(), bytes.size(), w, h)) return true;
    // Fewer bytes than the limit means the file had no more to give or could not be read, so a
    // second read is pointless.
    if (bytes.size() < kHead) return false;
    bytes = fu->getDataFromFile(path);
    return readImageSize(bytes.data(), bytes.size(), w, h);
}

Size pictureSizeFor(const std::string& name) {
    Size s;
    // A registered size is returned as it is, with no file access and no check against
    // kMaxPictureSide.
    if (PictureSizes::find(name, s)) return s;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return {};
    int w = 0, h = 0;
    if (!readImageFileSize(path, w, h)) {
        log("picture size: %s is no readable PNG or JPEG of at most %dx%d, it fails to load", path.c_str(),
            kMaxPictureSide, kMaxPictureSide);
        return {};
    }
    return Size(float(w), float(h));
}

}  // namespace eng
