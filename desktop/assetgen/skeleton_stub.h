#pragma once
// Placeholder skeleton data: a one-bone JSON whose animations last as listed, and an atlas stub.

#include <string>
#include <string_view>

#include "manifest.h"

namespace assetgen {

/// Side of the square atlas page picture, in pixels.
constexpr int kAtlasPageSide = 128;
/// The placeholder figure's size in skeleton units unless its manifest line gives one: figures are
/// shown at scales 0.15 to 1.
constexpr int kSkeletonSide = 400;

/// The skeleton JSON for a skeleton entry: each animation's largest key time is its listed length.
std::string skeletonJson(const Entry& skeleton);

/// The atlas page picture beside the atlas: same folder and base name, ".png".
std::string atlasPagePath(std::string_view atlasPath);

/// Atlas text naming its page (file name only, as atlases do) and one region covering it.
std::string atlasText(std::string_view atlasPath);

}  // namespace assetgen
