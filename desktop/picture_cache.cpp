/*
 * Keeps decoded pictures as one file per source path and maps them back into memory as SDL
 * surfaces. The writer lays down a header, the source path, zero padding and packed pixel rows;
 * the reader accepts an entry only when all of that fits the source file as it is now. A surface
 * from the reader borrows the mapped memory and carries a record of it in userdata, so it must be
 * released through freePictureSurface. Failures are silent: the reader returns null and the writer
 * leaves no new entry.
 */
#include "picture_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace runner {
namespace {

// An entry that starts with other bytes is refused, so changing this value together with the
// layout retires the old entries.
constexpr char kMagic[8] = {'M', 'B', 'P', 'X', '0', '0', '0', '2'};
// The pixel rows start at a multiple of this offset in the entry.
constexpr size_t kPixelAlign = 64;

// Written and read as raw bytes, so the order and size of the fields are the file format. They add
// up to 48 bytes.
struct Header {
    char magic[8];
    uint64_t sourceSize;
    int64_t mtimeSec;
    int64_t mtimeNsec;
    int32_t width;
    int32_t height;
    uint32_t opaque;
    uint32_t pathLength;  // the source path follows the header, then the pixel rows (aligned)
};

// Rounds up to the next multiple of 64: a 20-byte path gives 48 + 20 = 68, so the pixels start at
// 128. Reader and writer must both use it.
size_t pixelOffset(size_t pathLength) {
    return (sizeof(Header) + pathLength + kPixelAlign - 1) / kPixelAlign * kPixelAlign;
}

/// Marks a surface whose pixels are a mapped entry.
struct Mapping {
    uint32_t tag = 0x4D415050;
    void* address = nullptr;
    size_t length = 0;
};

/// FNV-1a of the path: the entry's file name.
std::string entryFor(const std::string& dir, const std::string& path) {
    // Two paths with the same hash share one entry; the reader's path comparison turns the wrong
    // one into a miss.
    uint64_t h = 1469598103934665603ULL;
    // unsigned char keeps bytes above 127 from being sign-extended, which would make the name
    // depend on the platform.
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.argb", static_cast<unsigned long long>(h));
    return dir + "/" + name;
}

bool sourceStat(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// An empty result turns the cache off, since reader and writer both return at once on it. Empty
// XDG_CACHE_HOME or HOME counts as unset.
std::string defaultPictureCacheDir() {
    if (const char* env = std::getenv("MIRABUDDY_PICTURE_CACHE")) {
        const std::string v = env;
        return v == "off" ? std::string() : v;
    }
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/mirabuddy/pictures";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/mirabuddy/pictures";
    return {};
}

SDL_Surface* readDecodedPicture(const std::string& cacheDir, const std::string& path, bool& opaque) {
    struct stat st{};
    if (cacheDir.empty() || !sourceStat(path, st)) return nullptr;
    const int fd = ::open(entryFor(cacheDir, path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat entry{};
    void* address = MAP_FAILED;
    size_t length = 0;
    // The size is checked first so that copying the header cannot run past the end of the mapping.
    if (::fstat(fd, &entry) == 0 && size_t(entry.st_size) >= sizeof(Header)) {
        length = size_t(entry.st_size);
        // Private: nothing written to the pixels ever reaches the entry.
        address = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    }
    ::close(fd);
    // Also covers an entry too short for a header, as address starts out as MAP_FAILED.
    if (address == MAP_FAILED) return nullptr;
    Header h{};
    std::memcpy(&h, address, sizeof h);
    const auto* bytes = static_cast<const char*>(address);
    // The order matters: the exact length is confirmed before the path bytes are read. A 100x50
    // picture with a 20-byte path must be 128 + 20000 = 20128 bytes long. The 16384 limit keeps
    // width * 4 within an int.
    const bool matches =
        std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.sourceSize == uint64_t(st.st_size) &&
        h.mtimeSec == int64_t(st.st_mtim.tv_sec) && h.mtimeNsec == int64_t(st.st_mtim.tv_nsec) &&
        h.pathLength == path.size() && h.width > 0 && h.height > 0 && h.width <= 16384 && h.height <= 16384 &&
        length == pixelOffset(path.size()) + size_t(h.width) * size_t(h.height) * 4 &&
        std::memcmp(bytes + sizeof h, path.data(), path.size()) == 0;
    SDL_Surface* surface = nullptr;
    if (matches) {
        // SDL does not copy these pixels, so the mapping has to outlive the surface.
        surface = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<char*>(address) + pixelOffset(path.size()), h.width,
                                                     h.height, 32, h.width * 4, SDL_PIXELFORMAT_ARGB8888);
    }
    if (!surface) {
        ::munmap(address, length);
        return nullptr;
    }
    auto* mapping = new Mapping;
    mapping->address = address;
    mapping->length = length;
    surface->userdata = mapping;
    opaque = h.opaque != 0;
    return surface;
}

void freePictureSurface(SDL_Surface* surface) {
    if (!surface) return;
    auto* mapping = static_cast<Mapping*>(surface->userdata);
    // Worked out before SDL_FreeSurface, because the surface's fields are gone afterwards.
    // Surfaces that own their pixels lack SDL_PREALLOC and are only freed.
    const bool mapped = mapping && (surface->flags & SDL_PREALLOC) && mapping->tag == Mapping().tag;
    SDL_FreeSurface(surface);
    if (mapped) {
        ::munmap(mapping->address, mapping->length);
        delete mapping;
    }
}

void writeDecodedPicture(const std::string& cacheDir, const std::string& path, SDL_Surface* argb, bool opaque) {
    struct stat st{};
    if (cacheDir.empty() || !argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888 || !sourceStat(path, st)) return;
    std::error_code ec;
    std::filesystem::create_directories(cacheDir, ec);
    const std::string entry = entryFor(cacheDir, path);
    // Written beside the entry and renamed over it: a reader never sees half an entry.
    const std::string temp = entry + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.sourceSize = uint64_t(st.st_size);
    h.mtimeSec = int64_t(st.st_mtim.tv_sec);
    h.mtimeNsec = int64_t(st.st_mtim.tv_nsec);
    h.width = argb->w;
    h.height = argb->h;
    h.opaque = opaque ? 1 : 0;
    h.pathLength = uint32_t(path.size());
    // For a 20-byte path this is 128 - 48 - 20 = 60 zero bytes.
    const std::string padding(pixelOffset(path.size()) - sizeof h - path.size(), '\0');
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 && std::fwrite(path.data(), 1, path.size(), f) == path.size() &&
              std::fwrite(padding.data(), 1, padding.size(), f) == padding.size();
    // Goes row by row because a surface's pitch may be larger than its width times 4, while the
    // reader expects rows without gaps.
    for (int y = 0; ok && y < argb->h; ++y)
        ok = std::fwrite(static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch), 4,
                         size_t(argb->w), f) == size_t(argb->w);
    // fclose comes first so that it runs even after a failed write. Buffered data may fail to
    // reach the disk only at this point.
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        std::filesystem::rename(temp, entry, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(temp, ec);
}

}  // namespace runner
