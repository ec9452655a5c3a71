#pragma once
// File lookup through asset roots and search paths, whole-file reads, the writable path,
// and in-memory virtual files for tests.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();
    /// Replaces the instance with a fresh one (default roots, paths and writable path; no virtual files).
    static void reset();

    /// Absolute directories searched in order; the first root that holds a name wins.
    void setAssetRoots(std::vector<std::string> roots);
    std::vector<std::string> getAssetRoots() const;
    void setAssetRoot(const std::string& dir) { setAssetRoots({dir}); }

    /// Replaces the search list. Entries are relative to each root, or absolute; duplicates are kept.
    /// Each root itself is always searched after the list.
    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> getSearchPaths() const;

    /// An existing absolute name as is; otherwise, root by root, the first existing
    /// root/entry/name in list order, then root/name. Empty when nothing matches.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& nameOrPath) const;

    /// Whole file, every byte kept (CR, NUL). Missing or unreadable files give empty data.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    /// At most the first maxBytes bytes of the file (headers).
    std::vector<uint8_t> getDataFromFile(const std::string& name, size_t maxBytes) const;

    /// Absolute, ends with '/', created when asked for.
    /// Default: $XDG_DATA_HOME/mirabuddy/ or ~/.local/share/mirabuddy/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    /// A file that exists under the first asset root without touching the disk;
    /// its full path is roots[0] + "/" + relativePath.
    void addVirtualFile(const std::string& relativePath, std::string bytes);
    void addVirtualFile(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    void clearVirtualFiles();

private:
    FileUtils();
    bool existsAt(const std::string& fullPath) const;
    const std::string* virtualAt(const std::string& fullPath) const;
    std::string resolveLocked(const std::string& name) const;
    bool readLocked(const std::string& name, size_t maxBytes, std::string& out) const;

    mutable std::mutex mu_;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::map<std::string, std::string> virtualFiles_;  // relative path -> bytes
    mutable std::unordered_map<std::string, std::string> cache_;  // name -> resolved path (hits only)
};

}  // namespace eng
