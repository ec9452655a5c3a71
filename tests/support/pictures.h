#pragma once
// Picture fixtures: PNG header bytes of a given size as virtual files, and a guard that empties the
// texture cache (with its missing-picture notes) and the picture size table around a test.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/image_info.h"
#include "engine/sprite.h"

namespace eng::test {

/// CRC-32 as PNG chunks carry it (bit by bit, independent of the engine's table).
inline uint32_t pngCrc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

/// The signature and IHDR chunk of a w x h PNG (enough for the size reader): 8-bit RGBA unless
/// `depth` and `colour` say otherwise, with a correct CRC unless `crcFlip` changes it.
inline std::vector<uint8_t> pngHeader(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t colour = 6,
                                      uint32_t crcFlip = 0) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    b.insert(b.end(), {depth, colour, 0, 0, 0});
    const uint32_t crc = pngCrc(b.data() + 12, 17) ^ crcFlip;
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(crc >> s));
    return b;
}

/// A virtual PNG of w x h under the first asset root; returns its full path.
inline std::string addPicture(const std::string& relativePath, uint32_t w, uint32_t h) {
    FileUtils* fu = FileUtils::getInstance();
    fu->addVirtualFile(relativePath, pngHeader(w, h));
    return fu->fullPathForFilename(relativePath);
}

/// Empties the texture cache and the size table on construction and destruction.
class PictureReset {
public:
    PictureReset() { reset(); }
    ~PictureReset() { reset(); }
    PictureReset(const PictureReset&) = delete;
    PictureReset& operator=(const PictureReset&) = delete;

private:
    static void reset() {
        TextureCache::getInstance()->clear();
        PictureSizes::clear();
    }
};

}  // namespace eng::test
