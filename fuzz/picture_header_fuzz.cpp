// The picture header reader: any bytes give either no size or a size a texture can have, and a
// refused header leaves the caller's values alone.

#include "engine/image_info.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = -7, h = -9;
    if (eng::readImageSize(data, size, w, h)) {
        FUZZ_CHECK(w >= 1 && w <= eng::kMaxPictureSide);
        FUZZ_CHECK(h >= 1 && h <= eng::kMaxPictureSide);
    } else {
        FUZZ_CHECK(w == -7 && h == -9);
    }
    return 0;
}
