/*
 * Finds and reads assets from disk or from memory, and supplies a writable directory. A name is
 * resolved against the asset roots and search paths, where a virtual file hides a disk file at the
 * same path, and hits are cached. Whatever changes the roots, search paths or virtual files must
 * also clear that cache. One mutex guards this state, while disk contents are read outside it.
 */
#include "engine/files.h"

#include "engine/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> inst;
    return inst;
}

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + b;
    return a + '/' + b;
}

std::string stripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string currentDir() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf)) return buf;
    return "/";
}

// An empty path stays empty instead of turning into the working directory.
std::string makeAbsolute(const std::string& p) {
    if (p.empty() || isAbsolute(p)) return p;
    return join(currentDir(), p);
}

bool isRegularFile(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/// mkdir -p; true when the directory exists afterwards.
bool makeDirs(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the leading
    // slash. EEXIST may also mean a plain file is in the way, so the stat at the end decides.
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            std::string part = dir.substr(0, i);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored. Next come HOME, the user's password entry and finally /tmp.
    if (xdg && isAbsolute(xdg)) return join(xdg, "mirabuddy/");
    const char* home = std::getenv("HOME");
    std::string h = home && isAbsolute(home) ? std::string(home) : std::string();
    if (h.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && isAbsolute(pw->pw_dir)) h = pw->pw_dir;
    }
    if (h.empty()) h = "/tmp";
    return join(h, ".local/share/mirabuddy/");
}

/// Reads up to maxBytes of a disk file; false when it cannot be opened or read.
bool readDiskFile(const std::string& path, size_t maxBytes, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // The size only saves reallocations; the loop below reads to the real end, whatever stat
    // reported.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(std::min<size_t>(size_t(st.st_size), maxBytes));
    char buf[64 * 1024];
    bool ok = true;
    while (out.size() < maxBytes) {
        // With maxBytes 100000 the first read asks for 65536 bytes and the next for 34464, so the
        // limit is never passed.
        size_t want = std::min(sizeof buf, maxBytes - out.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            // A signal interrupted the read before any data came; try again.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    // A partly read file is not handed out.
    if (!ok) out.clear();
    return ok;
}

}  // namespace

FileUtils::FileUtils() = default;

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

// Destroys the old object, so pointers from an earlier getInstance must not be used after this.
void FileUtils::reset() { instanceSlot().reset(new FileUtils()); }

void FileUtils::setAssetRoots(std::vector<std::string> roots) {
    // Made absolute now, so a later change of working directory does not move the roots.
    for (auto& r : roots) r = stripTrailingSlashes(makeAbsolute(r));
    std::lock_guard<std::mutex> lock(mu_);
    roots_ = std::move(roots);
    cache_.clear();
}

std::vector<std::string> FileUtils::getAssetRoots() const {
    std::lock_guard<std::mutex> lock(mu_);
    return roots_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    // Relative entries stay relative; resolveLocked joins them to each root.
    for (auto& p : paths) p = stripTrailingSlashes(p);
    std::lock_guard<std::mutex> lock(mu_);
    searchPaths_ = std::move(paths);
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mu_);
    return searchPaths_;
}

// Virtual files are keyed relative to the first root: with root "/app/res", "/app/res/ui/a.png"
// looks up "ui/a.png". A root of "/" gets no second slash. The result points into the map, so use
// it only while mu_ is held.
const std::string* FileUtils::virtualAt(const std::string& fullPath) const {
    if (virtualFiles_.empty()) return nullptr;
    std::string prefix;
    if (!roots_.empty()) prefix = roots_[0] == "/" ? roots_[0] : roots_[0] + '/';
    if (fullPath.compare(0, prefix.size(), prefix) != 0) return nullptr;
    auto it = virtualFiles_.find(fullPath.substr(prefix.size()));
    return it == virtualFiles_.end() ? nullptr : &it->second;
}

bool FileUtils::existsAt(const std::string& fullPath) const {
    return virtualAt(fullPath) != nullptr || isRegularFile(fullPath);
}

// Call with mu_ held. For each root the search paths come before the root itself: roots /app and
// /base with search path hd try /app/hd, /app, /base/hd, /base. Only hits are cached, so a file
// that appears later is still found; a cached hit is not checked again.
std::string FileUtils::resolveLocked(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return existsAt(name) ? name : std::string();
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;

    // Without roots a single empty one stands in, which leaves candidates relative to the working
    // directory.
    static const std::vector<std::string> kWorkingDir{std::string()};
    const auto& roots = roots_.empty() ? kWorkingDir : roots_;
    for (const auto& root : roots) {
        for (const auto& entry : searchPaths_) {
            std::string candidate = join(isAbsolute(entry) ? entry : join(root, entry), name);
            if (existsAt(candidate)) return cache_[name] = candidate;
        }
        std::string candidate = join(root, name);
        if (existsAt(candidate)) return cache_[name] = candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mu_);
    return resolveLocked(name);
}

bool FileUtils::isFileExist(const std::string& nameOrPath) const { return !fullPathForFilename(nameOrPath).empty(); }

// Takes mu_ itself, so the caller must not hold it. Virtual bytes are copied under the lock,
// because another thread could replace them.
bool FileUtils::readLocked(const std::string& name, size_t maxBytes, std::string& out) const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(mu_);
        path = resolveLocked(name);
        if (path.empty()) return false;
        if (const std::string* v = virtualAt(path)) {
            out.assign(*v, 0, std::min(maxBytes, v->size()));
            return true;
        }
    }
    if (!readDiskFile(path, maxBytes, out)) {
        log("FileUtils: cannot read %s (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// An empty result means either an empty file or a failed read; use isFileExist to tell a missing
// file apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string out;
    if (!readLocked(name, SIZE_MAX, out)) out.clear();
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    return getDataFromFile(name, SIZE_MAX);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name, size_t maxBytes) const {
    std::string out;
    if (!readLocked(name, maxBytes, out)) return {};
    return std::vector<uint8_t>(out.begin(), out.end());
}

// Tries to create the directory on each call and returns the path even when that fails, with a log
// entry.
std::string FileUtils::getWritablePath() const {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(mu_);
        dir = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    }
    if (!makeDirs(stripTrailingSlashes(dir))) log("FileUtils: cannot create writable path %s", dir.c_str());
    return dir;
}

// The trailing slash lets callers append a file name directly. An empty string brings back the
// default path.
void FileUtils::setWritablePath(const std::string& dir) {
    std::string p = makeAbsolute(dir);
    if (!p.empty() && p.back() != '/') p += '/';
    std::lock_guard<std::mutex> lock(mu_);
    writablePath_ = p;
}

void FileUtils::addVirtualFile(const std::string& relativePath, std::string bytes) {
    size_t start = relativePath.find_first_not_of('/');
    if (start == std::string::npos) {
        log("FileUtils: virtual file needs a name");
        return;
    }
    std::lock_guard<std::mutex> lock(mu_);
    // Leading slashes are dropped to match the keys virtualAt builds. The same name replaces the
    // earlier bytes, and the cache goes because the new file may come before a cached hit in the
    // search order.
    virtualFiles_[relativePath.substr(start)] = std::move(bytes);
    cache_.clear();
}

void FileUtils::addVirtualFile(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
    addVirtualFile(relativePath, std::string(bytes.begin(), bytes.end()));
}

void FileUtils::clearVirtualFiles() {
    std::lock_guard<std::mutex> lock(mu_);
    virtualFiles_.clear();
    cache_.clear();
}

}  // namespace eng
