#pragma once
// Fixtures for the media services: skeleton data as virtual files, and a guard that puts the audio
// engine, the platform stand-ins and the particle seed back to their defaults.

#include <string>
#include <utility>
#include <vector>

#include "engine/base.h"

namespace eng::test {

using AnimationList = std::vector<std::pair<std::string, float>>;

/// Skeleton JSON with one bone whose rotate timeline for each animation is keyed up to its duration.
/// A non-zero size is written as the skeleton's width and height.
std::string skeletonJson(const AnimationList& animations, Size size = {});
/// Atlas text naming `page` (a file name beside the atlas) with one region.
std::string skeletonAtlas(const std::string& page);
/// Adds the JSON and its atlas as virtual files under the first asset root.
void addSkeletonFixture(const std::string& jsonName, const std::string& atlasName, const AnimationList& animations,
                        Size size = {});

/// Resets the audio engine, the social plug-in, message boxes, language and the particle engine seed
/// on construction and again on destruction.
class MediaReset {
public:
    MediaReset();
    ~MediaReset();
    MediaReset(const MediaReset&) = delete;
    MediaReset& operator=(const MediaReset&) = delete;
    static constexpr long kParticleSeed = 1234;
};

}  // namespace eng::test
