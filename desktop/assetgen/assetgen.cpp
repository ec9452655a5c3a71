// assetgen: turns the asset manifest into placeholder files under an asset root, then copies our
// own text assets beside them.
//   assetgen --manifest FILE --out DIR [--files DIR] [--font TTF]
// Bad manifest lines are reported and skipped; only a missing manifest or bad arguments fail.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "disk.h"
#include "hash.h"
#include "manifest.h"
#include "picture.h"
#include "skeleton_stub.h"
#include "stamps.h"
#include "wav.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// The leading dot matters: copyTree skips names that start with one, so a copied folder can't
// overwrite the stamps.
constexpr const char* kStampFile = ".assetgen-stamps";
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Options {
  fs::path manifest;
  fs::path out;
  fs::path files;
  fs::path font = kDefaultFont;
};

// Reads flag and value pairs, and a repeated flag keeps its last value. An unknown flag stops the
// parse. With argc 4 the loop takes one pair and leaves one word over, which the odd-argc test at
// the end rejects.
bool parseArgs(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--manifest") options.manifest = argv[i + 1];
    else if (flag == "--out") options.out = argv[i + 1];
    else if (flag == "--files") options.files = argv[i + 1];
    else if (flag == "--font") options.font = argv[i + 1];
    else return false;
  }
  return argc % 2 == 1 && !options.manifest.empty() && !options.out.empty();
}

// Knows which files an entry makes and how to make them. It keeps references to the options, font
// bytes and picture set, so those must outlive it, and the picture set must be complete before
// outputs() is asked.
class Generator {
 public:
  Generator(const Options& options, const std::string& fontBytes, const std::set<std::string>& pictures)
      : options_(options), fontBytes_(fontBytes), pictures_(pictures), maker_(options.font) {}

  /// Files an entry makes, relative to the root; its own path first.
  std::vector<std::string> outputs(const Entry& entry) const {
    std::vector<std::string> files = {entry.path};
    // The order is fixed as skeleton, atlas, then the page if this entry draws it. make() finds
    // the page by its index.
    if (entry.kind == Kind::Skeleton) {
      files.push_back(entry.atlas);
      // A page the manifest also lists as a picture is drawn by that line.
      const std::string page = atlasPagePath(entry.atlas);
      if (!pictures_.count(page)) files.push_back(page);
    }
    return files;
  }

  // Expects `files` to be what outputs() gave for the same entry. On false some of the files may
  // already be written; main then stores no stamp, so the next run tries the entry again.
  bool make(const Entry& entry, const std::vector<std::string>& files, std::string& error) {
    const fs::path target = options_.out / entry.path;
    switch (entry.kind) {
      case Kind::Picture:
        return maker_.make(target, entry.path, entry.width, entry.height, error, entry.style);
      case Kind::Skeleton:
        // Stops at the first failed write. Fewer than three files means a picture line of the
        // manifest draws the page, so nothing is drawn here.
        return writeFile(target, skeletonJson(entry), error) &&
               writeFile(options_.out / entry.atlas, atlasText(entry.atlas), error) &&
               (files.size() < 3 ||
                maker_.make(options_.out / files[2], entry.path, kAtlasPageSide, kAtlasPageSide, error));
      case Kind::Sound: {
        const std::vector<std::uint8_t> wav = wavBytes(entry.seconds, entry.silent, hashBytes(entry.path));
        return writeFile(target, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()),
                         error);
      }
      case Kind::Font:
        // An unreadable font is an error only for the entries that copy it, which is why main just
        // warns about it.
        if (fontBytes_.empty()) {
          error = "no font to copy from " + options_.font.string();
          return false;
        }
        return writeFile(target, fontBytes_, error);
    }
    return false;
  }

 private:
  const Options& options_;
  const std::string& fontBytes_;
  const std::set<std::string>& pictures_;
  PictureMaker maker_;
};

bool allExist(const fs::path& root, const std::vector<std::string>& files) {
  std::error_code ec;
  for (const std::string& file : files) {
    if (!fs::is_regular_file(root / file, ec)) return false;
  }
  return true;
}

// Changes to the tool or to the copied font regenerate everything.
std::uint64_t inputsKey(const std::string& fontBytes) {
  // The running executable's own bytes are hashed first and that hash feeds the font's, so a
  // rebuilt tool with different bytes changes every entry's key.
  const auto self = readFile("/proc/self/exe");
  return hashBytes(fontBytes, hashBytes(self.value_or(std::string())));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArgs(argc, argv, options)) {
    std::fprintf(stderr, "usage: assetgen --manifest FILE --out DIR [--files DIR] [--font TTF]\n");
    return 2;
  }
  const auto text = readFile(options.manifest);
  if (!text) {
    std::fprintf(stderr, "assetgen: cannot read manifest %s\n", options.manifest.string().c_str());
    return 1;
  }
  int problems = 0;
  const Manifest manifest = parseManifest(*text);
  const std::string manifestName = options.manifest.filename().string();
  for (const Problem& problem : manifest.problems) {
    std::fprintf(stderr, "assetgen: %s (line skipped)\n", describe(problem, manifestName).c_str());
    ++problems;
  }

  const std::string fontBytes = readFile(options.font).value_or(std::string());
  if (fontBytes.empty()) {
    std::fprintf(stderr, "assetgen: cannot read font %s\n", options.font.string().c_str());
  }
  // Gathered in a pass of its own, because a skeleton may come before the picture line that draws
  // its page.
  std::set<std::string> pictures;
  for (const Entry& entry : manifest.entries) {
    if (entry.kind == Kind::Picture) pictures.insert(entry.path);
  }

  const fs::path stampPath = options.out / kStampFile;
  const Stamps old = loadStamps(stampPath);
  Stamps stamps;
  const std::uint64_t key = inputsKey(fontBytes);
  int written = 0;
  {
    Generator generator(options, fontBytes, pictures);
    for (const Entry& entry : manifest.entries) {
      Stamp stamp{hashBytes(entry.text, key), generator.outputs(entry)};
      const auto before = old.find(entry.path);
      // An entry is skipped only when its key, its list of outputs and the files on disk all
      // agree. The list can change while the entry's text does not: adding a picture line for an
      // atlas page cuts the skeleton's outputs from three to two. Only the presence of files is
      // checked, not their contents.
      if (before != old.end() && before->second.key == stamp.key && before->second.outputs == stamp.outputs &&
          allExist(options.out, stamp.outputs)) {
        stamps[entry.path] = std::move(stamp);
        continue;
      }
      std::string error;
      if (generator.make(entry, stamp.outputs, error)) {
        stamps[entry.path] = std::move(stamp);
        ++written;
      } else {
        std::fprintf(stderr, "assetgen: %s:%d: %s\n", manifestName.c_str(), entry.line, error.c_str());
        ++problems;
      }
    }
  }

  // Files of entries that left the manifest go too, unless a current entry still makes them.
  std::set<std::string> current;
  // Collects outputs from the new stamps, so a file that moved from one entry to another is not
  // removed below.
  for (const auto& [path, stamp] : stamps) current.insert(stamp.outputs.begin(), stamp.outputs.end());
  for (const auto& [path, stamp] : old) {
    for (const std::string& file : stamp.outputs) {
      std::error_code ec;
      if (!current.count(file)) fs::remove(options.out / file, ec);
    }
  }

  std::vector<std::string> copyProblems;
  // Runs after the removal above, so a removed path that the files folder also holds is written
  // again.
  const int copied = options.files.empty() ? 0 : copyTree(options.files, options.out, copyProblems);
  for (const std::string& problem : copyProblems) {
    std::fprintf(stderr, "assetgen: %s\n", problem.c_str());
    ++problems;
  }

  std::string error;
  // Saved last: a run cut short before this keeps the old stamps, and the entries that had changed
  // are made again next time.
  if (!writeFile(stampPath, stampText(stamps), error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    ++problems;
  }
  // The first number counts all parsed entries and the second only those made now, so 40 entries
  // with 3 changed print as 40 assets (3 made).
  std::printf("assetgen: %zu assets (%d made), %d files copied, %d problems\n", manifest.entries.size(),
              written, copied, problems);
  return 0;
}
