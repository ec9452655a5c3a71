#pragma once
// Picture sizes without decoding: PNG/JPEG header sizes and a test size table.

#include "engine/base.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

/// The largest width or height a picture may have: what a texture can be. Larger ones fail to load.
constexpr int kMaxPictureSide = 16384;

/// Width and height from a PNG IHDR (every field checked, with its CRC) or a JPEG SOFn header,
/// each side 1..kMaxPictureSide. False for anything else, including truncated or garbled headers;
/// never reads past n. w and h change only on success.
bool readImageSize(const uint8_t* data, size_t n, int& w, int& h);

/// readImageSize on the head of the file at `path` (a full path, virtual files included).
bool readImageFileSize(const std::string& path, int& w, int& h);

/// Process-wide table of picture sizes by requested name, for pictures known only by name.
class PictureSizes {
public:
    static void set(const std::string& name, int w, int h);
    static void clear();
    /// True when the table holds the name.
    static bool find(const std::string& name, Size& out);
};

/// The table entry for the name; else the header of the file found through FileUtils; else 0x0.
Size pictureSizeFor(const std::string& name);

}  // namespace eng
