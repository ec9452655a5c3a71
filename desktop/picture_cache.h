#pragma once
// Decoded pictures kept on disk between runs: inflating a large PNG costs far more than reading
// its pixels back. Each entry records the source's size and modification time, so an edited
// picture is decoded again.

#include <SDL.h>

#include <string>

namespace runner {

/// $MIRABUDDY_PICTURE_CACHE when set ("off" or empty: none), else $XDG_CACHE_HOME/mirabuddy/pictures
/// or ~/.cache/mirabuddy/pictures.
std::string defaultPictureCacheDir();

/// The kept pixels of `path` (ARGB8888, mapped from the entry) when they match the file as it is
/// now; null otherwise. Free it with freePictureSurface.
SDL_Surface* readDecodedPicture(const std::string& cacheDir, const std::string& path, bool& opaque);

/// Frees a surface from readDecodedPicture (unmapping its entry) or any other surface.
void freePictureSurface(SDL_Surface* surface);

/// Keeps an ARGB8888 surface decoded from `path`. Failures only cost the next run a decode.
void writeDecodedPicture(const std::string& cacheDir, const std::string& path, SDL_Surface* argb, bool opaque);

}  // namespace runner
