#include "engine/image_info.h"

#include "engine/files.h"
#include "engine/log.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

bool readPngSize(const uint8_t* d, size_t n, int& w, int& h) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // signature, chunk length, "IHDR", width, height
    if (n < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (d[i] != kSig[i]) return false;
    if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return false;
    uint32_t pw = be32(d + 16), ph = be32(d + 20);
    if (pw == 0 || ph == 0 || pw > 0x7FFFFFFFu || ph > 0x7FFFFFFFu) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

bool isSofMarker(uint8_t m) {
    // C4 (DHT), C8 (JPG) and CC (DAC) share the range but are not frame headers.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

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
        size_t len = be16(d + pos);
        if (len < 2) return false;
        if (isSofMarker(m)) {
            // length, precision, height, width
            if (len < 7 || n - pos < 7) return false;
            uint32_t jh = be16(d + pos + 3), jw = be16(d + pos + 5);
            if (jw == 0 || jh == 0) return false;
            w = int(jw);
            h = int(jh);
            return true;
        }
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

Size pictureSizeFor(const std::string& name) {
    Size s;
    if (PictureSizes::find(name, s)) return s;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = fu->fullPathForFilename(name);
    if (path.empty()) return {};
    // Headers sit at the front; a JPEG with large metadata segments may need the whole file.
    constexpr size_t kHead = 64 * 1024;
    std::vector<uint8_t> bytes = fu->getDataFromFile(path, kHead);
    int w = 0, h = 0;
    bool ok = readImageSize(bytes.data(), bytes.size(), w, h);
    if (!ok && bytes.size() == kHead) {
        bytes = fu->getDataFromFile(path);
        ok = readImageSize(bytes.data(), bytes.size(), w, h);
    }
    if (!ok) {
        log("picture size: no PNG or JPEG header in %s", path.c_str());
        return {};
    }
    return Size(float(w), float(h));
}

}  // namespace eng
