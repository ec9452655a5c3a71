#pragma once
// What the last run wrote: per manifest entry, the key of its line and the files it made.
// An entry whose key is unchanged and whose files all exist is not generated again.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Stamp {
  std::uint64_t key = 0;
  std::vector<std::string> outputs;  ///< relative to the asset root; the first is the entry's path
};

/// Keyed by the entry's path.
using Stamps = std::map<std::string, Stamp>;

/// Reads a stamp file; a missing file or a malformed line just gives fewer stamps.
Stamps loadStamps(const std::filesystem::path& file);

/// Text of a stamp file: one "KEY<TAB>output<TAB>output..." line per entry, KEY in hex.
std::string stampText(const Stamps& stamps);

}  // namespace assetgen
