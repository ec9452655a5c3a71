#pragma once
// File helpers of the generator: whole-file reads and writes, and copying a folder of our own files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

/// All bytes of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

/// Writes all bytes, creating missing folders. False (with `error` set) on failure.
bool writeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

/// Copies every file under `from` to the same relative path under `to`, skipping names that start
/// with '.' and files whose copy is already identical. Returns the number of files written; each
/// failure adds a line to `problems`. A missing `from` copies nothing.
int copyTree(const std::filesystem::path& from, const std::filesystem::path& to,
             std::vector<std::string>& problems);

}  // namespace assetgen
