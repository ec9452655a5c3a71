/*
 * Builds small skeleton fixtures in memory and returns shared media state to a known start. A
 * fixture is a JSON text and an atlas text, registered together with FileUtils as virtual files,
 * so no file is written to disk. MediaReset runs the same reset at both ends of its life, which
 * shields a test from earlier state and later tests from its own.
 */
#include "support/media_fixtures.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/particles.h"
#include "engine/platform.h"

namespace eng::test {

std::string skeletonJson(const AnimationList& animations, Size size) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("skeleton");
    w.StartObject();
    w.Key("hash");
    w.String("fixture");
    // One positive side is enough to write both keys; with neither, both are left out.
    if (size.width > 0 || size.height > 0) {
        w.Key("width");
        w.Double(size.width);
        w.Key("height");
        w.Double(size.height);
    }
    w.EndObject();
    w.Key("bones");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("root");
    w.EndObject();
    w.EndArray();
    w.Key("animations");
    w.StartObject();
    for (const auto& [name, seconds] : animations) {
        w.Key(name.c_str(), rapidjson::SizeType(name.size()));
        w.StartObject();
        w.Key("bones");
        w.StartObject();
        w.Key("root");
        w.StartObject();
        w.Key("rotate");
        w.StartArray();
        // The last key sets the animation's length. For 2 seconds the keys are at 0, 1 and 2 with
        // angles 0, 5 and 0; for 0 seconds all three fall at time 0 with angle 0.
        for (double t : {0.0, double(seconds) / 2, double(seconds)}) {
            w.StartObject();
            w.Key("time");
            w.Double(t);
            w.Key("angle");
            w.Double(t > 0 && t < seconds ? 5 : 0);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        w.EndObject();
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    // Copied out by length, as the buffer dies with this call.
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string skeletonAtlas(const std::string& page) {
    return "\n" + page +
           "\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nbody\n  rotate: false\n"
           "  xy: 0, 0\n  size: 64, 64\n  orig: 64, 64\n  offset: 0, 0\n  index: -1\n";
}

void addSkeletonFixture(const std::string& jsonName, const std::string& atlasName, const AnimationList& animations,
                        Size size) {
    // The page is named after the atlas: "a.b/hero.atlas" becomes "hero.atlas", then "hero", then
    // "hero.png". The folder goes first, so that a dot in a folder name cannot cut the name short.
    std::string page = atlasName;
    if (size_t slash = page.rfind('/'); slash != std::string::npos) page = page.substr(slash + 1);
    if (size_t dot = page.rfind('.'); dot != std::string::npos) page = page.substr(0, dot);
    FileUtils::getInstance()->addVirtualFile(jsonName, skeletonJson(animations, size));
    FileUtils::getInstance()->addVirtualFile(atlasName, skeletonAtlas(page + ".png"));
}

namespace {
void resetMedia() {
    AudioEngine::reset();
    resetPlatform();
    ParticleSystem::setEngineSeed(MediaReset::kParticleSeed);
}
}  // namespace

MediaReset::MediaReset() { resetMedia(); }
MediaReset::~MediaReset() { resetMedia(); }

}  // namespace eng::test
