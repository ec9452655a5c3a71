/*
 * Turns manifest text into checked entries plus a list of problems, one line at a time.
 * parseManifest cuts a line into fields, and readEntry checks its path and hands the fields to the
 * reader for its kind. The readers share one convention: an empty optional means the line is good,
 * a string is the complaint. A reader may leave an Entry half filled when it complains, which does
 * no harm because parseManifest then drops it. Only after a line reads well are its output paths
 * compared with those of earlier lines.
 */
#include "manifest.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace assetgen {
namespace {

// Applies to each side of a picture and of a skeleton box, since both go through readSize.
constexpr int kMaxPictureSide = 8192;
// Keep this a whole number: the message in readSound prints it cast to int.
constexpr double kMaxSoundSeconds = 60;
constexpr double kMaxAnimationSeconds = 3600;

// Only `text` is folded to lower case, so `suffix` must be given in lower case: "A.PNG" matches
// ".png", but a suffix of ".PNG" would match nothing.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// The fields are views into `line` and live no longer than its text. Because empty fields are
// dropped, "a<TAB><TAB>b" gives two fields, and a column cannot be left blank to reach the one
// after it.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start <= line.size()) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) tab = line.size();
    // Runs of tabs count as one separator, so columns may be aligned.
    if (tab > start) fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  return fields;
}

// The whole text must be a number: "64px", "+64", " 64" and the empty string fail, and so does a
// value too large for int. Negative numbers do parse, so callers check the range.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseSeconds(std::string_view text, double max) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars accepts "nan" and "inf". A NaN would slip through both range comparisons, as each
  // is false for it, hence the isfinite test. Both 0 and `max` itself are allowed.
  if (!std::isfinite(value) || value < 0 || value > max) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> pathProblem(std::string_view path) {
  if (path.empty()) return "empty path";
  if (path.front() == '/') return "absolute path \"" + std::string(path) + "\"";
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
      return "bad character in path \"" + std::string(path) + "\"";
    }
  }
  size_t start = 0;
  // The `<=` gives a trailing slash one more round: for "a/" the second round starts at 2, the
  // path's length, and finds an empty segment, so the path is refused. Dots are compared as whole
  // segments, so "a..b" passes.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view segment = path.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") {
      return "path leaves the asset root or has an empty folder \"" + std::string(path) + "\"";
    }
    start = slash + 1;
  }
  return std::nullopt;
}

namespace {

using Fields = std::vector<std::string_view>;

// Each returns a message for a bad line, or fills `entry`.
// "WxH" with both sides in 1..max, into width and height.
std::optional<std::string> readSize(std::string_view text, const char* what, Entry& entry) {
  // Splits at the first 'x', in lower case only. "64x32x2" leaves "32x2" for the height, which
  // parseInt refuses. The entry is touched only once both sides are good.
  const size_t x = text.find('x');
  const auto w = x == std::string_view::npos ? std::nullopt : parseInt(text.substr(0, x));
  const auto h = x == std::string_view::npos ? std::nullopt : parseInt(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kMaxPictureSide || *h > kMaxPictureSide) {
    return std::string("bad ") + what + " size \"" + std::string(text) + "\" (want WxH, 1.." +
           std::to_string(kMaxPictureSide) + ")";
  }
  entry.width = *w;
  entry.height = *h;
  return std::nullopt;
}

std::optional<std::string> readPicture(const Fields& f, Entry& entry) {
  if (f.size() != 3 && f.size() != 4) return "picture wants: picture<TAB>path<TAB>WxH[<TAB>outline|translucent]";
  if (!endsWithNoCase(f[1], ".png") && !isJpegPath(f[1])) {
    return "picture must be .png or .jpg: \"" + std::string(f[1]) + "\"";
  }
  if (f.size() == 4) {
    if (f[3] == "outline") {
      entry.style = PictureStyle::Outline;
    } else if (f[3] == "translucent") {
      entry.style = PictureStyle::Translucent;
    } else {
      return "picture style must be outline or translucent, got \"" + std::string(f[3]) + "\"";
    }
    // A JPEG has no transparency to draw the style with.
    if (isJpegPath(f[1])) return "an outline or translucent picture must be .png: \"" + std::string(f[1]) + "\"";
  }
  return readSize(f[2], "picture", entry);
}

// Without the fifth field, width and height stay 0, and skeletonJson then uses its default side.
std::optional<std::string> readSkeleton(const Fields& f, Entry& entry) {
  if (f.size() != 4 && f.size() != 5) {
    return "skeleton wants: skeleton<TAB>name.json<TAB>name.atlas<TAB>anim=seconds,...[<TAB>WxH]";
  }
  if (f.size() == 5) {
    if (auto bad = readSize(f[4], "skeleton", entry)) return bad;
  }
  if (!endsWithNoCase(f[1], ".json")) return "skeleton data must be .json: \"" + std::string(f[1]) + "\"";
  if (!endsWithNoCase(f[2], ".atlas")) return "atlas must be .atlas: \"" + std::string(f[2]) + "\"";
  // readEntry has checked only the first path, so the second one needs its own check here.
  if (auto bad = pathProblem(f[2])) return bad;
  entry.atlas = std::string(f[2]);
  std::string_view list = f[3];
  while (true) {
    const size_t comma = list.find(',');
    // With no comma left, npos makes the item the whole rest of the list. "idle=2,run=0.5" gives
    // "idle=2", then "run=0.5". A trailing comma leaves an empty item, which is reported as a bad
    // animation.
    const std::string_view item = list.substr(0, comma);
    const size_t eq = item.find('=');
    const std::string_view name = item.substr(0, eq);
    const auto seconds = eq == std::string_view::npos
                             ? std::nullopt
                             : parseSeconds(item.substr(eq + 1), kMaxAnimationSeconds);
    if (name.empty() || !seconds) {
      return "bad animation \"" + std::string(item) + "\" (want name=seconds)";
    }
    // These are the characters a JSON string has to escape, so an accepted name appears in the
    // skeleton file exactly as it is written in the manifest.
    for (const char c : name) {
      if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
        return "bad character in animation name \"" + std::string(name) + "\"";
      }
    }
    // Names become keys of one JSON object in skeletonJson, so a repeated name would give a
    // duplicate key.
    for (const Animation& a : entry.animations) {
      if (a.name == name) return "animation \"" + std::string(name) + "\" listed twice";
    }
    entry.animations.push_back({std::string(name), *seconds});
    if (comma == std::string_view::npos) break;
    list = list.substr(comma + 1);
  }
  return std::nullopt;
}

std::optional<std::string> readSound(const Fields& f, Entry& entry) {
  if (f.size() != 3 && f.size() != 4) return "sound wants: sound<TAB>path<TAB>seconds[<TAB>silent]";
  const auto seconds = parseSeconds(f[2], kMaxSoundSeconds);
  if (!seconds) {
    return "bad sound length \"" + std::string(f[2]) + "\" (want 0.." +
           std::to_string(static_cast<int>(kMaxSoundSeconds)) + " seconds)";
  }
  if (f.size() == 4 && f[3] != "silent") return "unknown sound flag \"" + std::string(f[3]) + "\"";
  entry.seconds = *seconds;
  // A fourth field can only be "silent" by now, so its presence is enough. A length of 0 counts as
  // silent even without the flag.
  entry.silent = f.size() == 4 || *seconds == 0;
  return std::nullopt;
}

std::optional<std::string> readFont(const Fields& f, Entry&) {
  if (f.size() != 2) return "font wants: font<TAB>path";
  if (!endsWithNoCase(f[1], ".ttf") && !endsWithNoCase(f[1], ".otf")) {
    return "font must be .ttf or .otf: \"" + std::string(f[1]) + "\"";
  }
  return std::nullopt;
}

// Needs at least one field, which parseManifest ensures by skipping blank lines. Kind names are
// matched exactly, case included. Kind and path are set before the switch, so the readers add only
// what is special to their kind.
std::optional<std::string> readEntry(const Fields& f, Entry& entry) {
  static const std::map<std::string_view, Kind> kinds = {
      {"picture", Kind::Picture}, {"skeleton", Kind::Skeleton}, {"sound", Kind::Sound}, {"font", Kind::Font}};
  const auto kind = kinds.find(f[0]);
  if (kind == kinds.end()) return "unknown kind \"" + std::string(f[0]) + "\"";
  if (f.size() < 2) return "missing path";
  if (auto bad = pathProblem(f[1])) return bad;
  entry.kind = kind->second;
  entry.path = std::string(f[1]);
  switch (entry.kind) {
    case Kind::Picture: return readPicture(f, entry);
    case Kind::Skeleton: return readSkeleton(f, entry);
    case Kind::Sound: return readSound(f, entry);
    case Kind::Font: return readFont(f, entry);
  }
  return "unknown kind";
}

}  // namespace

bool isJpegPath(std::string_view path) {
  return endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg");
}

Manifest parseManifest(std::string_view text) {
  Manifest manifest;
  std::map<std::string, int> firstLineOf;  // every output path claimed so far
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so the numbers agree with what an editor
    // shows.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    // Leading blanks are ignored only for this test. Spaces before the kind stay in the first
    // field, so an indented " picture" is reported as an unknown kind.
    if (first == std::string_view::npos || line[first] == '#') continue;
    const Fields fields = splitFields(line);

    Entry entry;
    entry.line = lineNumber;
    entry.text = std::string(line);
    std::optional<std::string> bad = readEntry(fields, entry);
    if (!bad) {
      std::vector<std::string> claims = {entry.path};
      if (entry.kind == Kind::Skeleton) claims.push_back(entry.atlas);
      for (const std::string& path : claims) {
        const auto seen = firstLineOf.find(path);
        if (seen != firstLineOf.end()) {
          bad = "\"" + path + "\" already listed on line " + std::to_string(seen->second);
          break;
        }
      }
      if (!bad) {
        for (const std::string& path : claims) firstLineOf.emplace(path, lineNumber);
      }
    }
    if (bad) {
      manifest.problems.push_back({lineNumber, *bad});
    } else {
      manifest.entries.push_back(std::move(entry));
    }
  }
  return manifest;
}

std::string describe(const Problem& problem, std::string_view fileName) {
  return std::string(fileName) + ":" + std::to_string(problem.line) + ": " + problem.message;
}

}  // namespace assetgen
