/*
 * Converts stamps between tab-separated text and a sorted map. Loading walks the file line by
 * line, splits each line at tabs into a hex key and output paths, and stores the result under the
 * first path. Writing follows the map's order, so equal maps give equal text.
 */
#include "stamps.h"

#include <charconv>
#include <cstdio>

#include "disk.h"
#include "manifest.h"

namespace assetgen {

Stamps loadStamps(const std::filesystem::path& file) {
  Stamps stamps;
  const auto text = readFile(file);
  if (!text) return stamps;
  size_t start = 0;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string line = text->substr(start, end - start);
    start = end + 1;

    Stamp stamp;
    size_t field = 0;
    bool first = true;
    bool good = true;
    // With <= the empty field after a trailing tab is read too; the last field moves the cursor to
    // size + 1, which ends the loop.
    while (field <= line.size()) {
      size_t tab = line.find('\t', field);
      if (tab == std::string::npos) tab = line.size();
      const std::string value = line.substr(field, tab - field);
      field = tab + 1;
      if (first) {
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), stamp.key, 16);
        good = ec == std::errc() && ptr == value.data() + value.size();
        first = false;
      } else if (pathProblem(value)) {
        good = false;  // never let a damaged stamp file point outside the root
      } else {
        stamp.outputs.push_back(value);
      }
    }
    if (good && !stamp.outputs.empty()) {
      // When two lines share a first path, the later one wins.
      const std::string path = stamp.outputs.front();
      stamps[path] = std::move(stamp);
    }
  }
  return stamps;
}

std::string stampText(const Stamps& stamps) {
  std::string text;
  for (const auto& [path, stamp] : stamps) {
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(stamp.key));
    text += key;
    for (const std::string& output : stamp.outputs) text += "\t" + output;
    text += "\n";
  }
  return text;
}

}  // namespace assetgen
