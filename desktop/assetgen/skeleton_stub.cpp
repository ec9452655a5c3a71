/*
 * Builds the text of a placeholder skeleton and of the atlas that goes with it. skeletonJson
 * streams one root bone, one slot and one rectangular attachment, then a small sway for each
 * animation in the entry. atlasText describes a single page filled by a single region, and takes
 * the page's file name from atlasPagePath. The writer emits calls in order, so each key must be
 * followed by one value and each Start needs its matching End.
 */
#include "skeleton_stub.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace assetgen {
namespace {

// Names the slot, its attachment and the atlas region alike. The attachment finds its image by
// this name, so the JSON and the atlas must keep using the same string.
constexpr const char* kRegion = "body";

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Passes the length along, so the view need not end in a NUL.
void writeKey(JsonWriter& w, std::string_view key) {
  w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

// A root rotation that sways and comes back, keyed at 0, the middle and the end.
void writeAnimation(JsonWriter& w, double seconds) {
  w.StartObject();
  writeKey(w, "bones");
  w.StartObject();
  writeKey(w, "root");
  w.StartObject();
  writeKey(w, "rotate");
  w.StartArray();
  const double times[] = {0, seconds / 2, seconds};
  const double angles[] = {0, 5, 0};
  // At zero length all three times would be 0, so only the first key is written. For 3 seconds the
  // keys fall at 0, 1.5 and 3, and the last one sets the animation's length.
  const int keys = seconds > 0 ? 3 : 1;
  for (int i = 0; i < keys; ++i) {
    w.StartObject();
    writeKey(w, "time");
    w.Double(times[i]);
    writeKey(w, "angle");
    w.Double(angles[i]);
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  w.EndObject();
  w.EndObject();
}

}  // namespace

std::string skeletonJson(const Entry& skeleton) {
  const int width = skeleton.width > 0 ? skeleton.width : kSkeletonSide;
  const int height = skeleton.height > 0 ? skeleton.height : kSkeletonSide;
  rapidjson::StringBuffer buffer;
  JsonWriter w(buffer);
  w.StartObject();

  writeKey(w, "skeleton");
  w.StartObject();
  writeKey(w, "hash");
  w.String("placeholder");
  writeKey(w, "width");
  w.Int(width);
  writeKey(w, "height");
  w.Int(height);
  writeKey(w, "images");
  w.String("");
  w.EndObject();

  writeKey(w, "bones");
  w.StartArray();
  w.StartObject();
  writeKey(w, "name");
  w.String("root");
  w.EndObject();
  w.EndArray();

  writeKey(w, "slots");
  w.StartArray();
  w.StartObject();
  writeKey(w, "name");
  w.String(kRegion);
  writeKey(w, "bone");
  w.String("root");
  writeKey(w, "attachment");
  w.String(kRegion);
  w.EndObject();
  w.EndArray();

  writeKey(w, "skins");
  w.StartObject();
  writeKey(w, "default");
  w.StartObject();
  writeKey(w, kRegion);
  w.StartObject();
  writeKey(w, kRegion);
  w.StartObject();
  writeKey(w, "y");
  // An attachment is placed by its centre, so raising it by half its height stands the box on the
  // root bone: a height of 200 gives y 100.
  w.Int(height / 2);
  writeKey(w, "width");
  w.Int(width);
  writeKey(w, "height");
  w.Int(height);
  w.EndObject();
  w.EndObject();
  w.EndObject();
  w.EndObject();

  writeKey(w, "animations");
  w.StartObject();
  for (const Animation& animation : skeleton.animations) {
    writeKey(w, animation.name);
    writeAnimation(w, animation.seconds);
  }
  w.EndObject();

  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// Cuts by length without looking at the ending, so the path must end in ".atlas" in any case, as
// readSkeleton requires. "ui/hero.atlas" gives "ui/hero.png".
std::string atlasPagePath(std::string_view atlasPath) {
  constexpr std::string_view kSuffix = ".atlas";
  std::string_view base = atlasPath;
  if (base.size() >= kSuffix.size()) base.remove_suffix(kSuffix.size());
  return std::string(base) + ".png";
}

std::string atlasText(std::string_view atlasPath) {
  const std::string page = atlasPagePath(atlasPath);
  const size_t slash = page.rfind('/');
  // The page is named without its folder, because it is looked up beside the atlas:
  // "ui/hero.atlas" lists "hero.png".
  const std::string pageName = slash == std::string::npos ? page : page.substr(slash + 1);
  const std::string side = std::to_string(kAtlasPageSide);
  // `size` and `orig` are equal and the offset is 0, meaning nothing was trimmed from the region.
  // The page side does not depend on the skeleton's box, whose size comes from the JSON.
  return "\n" + pageName + "\n" +
         "size: " + side + "," + side + "\n"
         "format: RGBA8888\n"
         "filter: Linear,Linear\n"
         "repeat: none\n" +
         kRegion + "\n"
         "  rotate: false\n"
         "  xy: 0, 0\n"
         "  size: " + side + ", " + side + "\n"
         "  orig: " + side + ", " + side + "\n"
         "  offset: 0, 0\n"
         "  index: -1\n";
}

}  // namespace assetgen
