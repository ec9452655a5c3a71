/*
 * Reads and writes whole files as bytes, and copies a folder tree on top of those two steps. File
 * errors come back as an empty optional, a message or a list entry, so a caller can report one
 * file and go on with the next.
 */
#include "disk.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace assetgen {

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The file was opened at its end, so the position is its size.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

bool writeFile(const fs::path& file, std::string_view bytes, std::string& error) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    error = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error shows in the test below.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

int copyTree(const fs::path& from, const fs::path& to, std::vector<std::string>& problems) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return 0;
  int written = 0;
  fs::recursive_directory_iterator it(from, ec);
  if (ec) {
    problems.push_back("cannot list " + from.string() + ": " + ec.message());
    return 0;
  }
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      problems.push_back("cannot list " + from.string() + ": " + ec.message());
      break;
    }
    const fs::path name = it->path().filename();
    if (name.string().front() == '.') {
      // Without this the walk would still enter the hidden folder.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    // With from "files" and to "out", "files/a/b.txt" goes to "out/a/b.txt".
    const fs::path target = to / it->path().lexically_relative(from);
    const std::optional<std::string> bytes = readFile(it->path());
    if (!bytes) {
      problems.push_back("cannot read " + it->path().string());
      continue;
    }
    // Identical files are left untouched and uncounted; a missing target reads as empty and never
    // equals real bytes.
    if (readFile(target) == bytes) continue;
    std::string error;
    if (writeFile(target, *bytes, error)) {
      ++written;
    } else {
      problems.push_back(error);
    }
  }
  return written;
}

}  // namespace assetgen
