#pragma once
// The placeholder asset manifest: one asset per line, tab-separated (format in assets/manifest.tsv).
// A malformed line is reported with its number and skipped; the rest of the file still counts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class Kind { Picture, Skeleton, Sound, Font };

/// How a picture is drawn. Pictures that lie over others (frames, rays, bursts, glows, panel
/// borders) are drawn so what they cover still shows: only their rim, or see-through.
enum class PictureStyle { Solid, Outline, Translucent };

struct Animation {
  std::string name;
  double seconds = 0;  ///< largest key time of the animation
};

struct Entry {
  Kind kind = Kind::Picture;
  int line = 0;          ///< 1-based line number in the manifest
  std::string text;      ///< the whole line as written (keys the stamps)
  std::string path;      ///< relative to the asset root, case and spaces kept
  int width = 0;         ///< picture; skeleton box (0: the default square)
  int height = 0;        ///< picture; skeleton box
  PictureStyle style = PictureStyle::Solid;  ///< picture
  std::string atlas;     ///< skeleton: atlas path
  std::vector<Animation> animations;  ///< skeleton, in manifest order
  double seconds = 0;    ///< sound length
  bool silent = false;   ///< sound: zeros instead of a tone
};

struct Problem {
  int line = 0;
  std::string message;
};

struct Manifest {
  std::vector<Entry> entries;
  std::vector<Problem> problems;
};

/// Parses manifest text; never throws. Each bad line adds one problem and no entry.
Manifest parseManifest(std::string_view text);

/// "FILE:LINE: message", the form the tool prints.
std::string describe(const Problem& problem, std::string_view fileName);

/// Why `path` cannot name a file under the asset root (absolute, "..", empty folder, control
/// character or backslash), or nothing when it can.
std::optional<std::string> pathProblem(std::string_view path);

/// True for JPEG picture paths (".jpg"/".jpeg", any case); others are PNG.
bool isJpegPath(std::string_view path);

}  // namespace assetgen
