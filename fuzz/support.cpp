/*
 * Gives the fuzz targets a silent process with its own temporary folder, cuts one input into texts
 * and aborts on a broken check. setUp() has to run before the store is used; temp() holds the
 * folder's path and doubles as the already-done flag.
 */
#include "support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"

namespace fuzz {
namespace {
std::string& temp() {
    static std::string dir;
    return dir;
}
}  // namespace

void setUp() {
    if (!temp().empty()) return;
    eng::setLogSink([](const std::string&) {});
    std::string tmpl = (std::filesystem::temp_directory_path() / "mirabuddy-fuzz-XXXXXX").string();
    // mkdtemp() replaces the six X's in place and creates the folder, so tmpl holds the real path
    // only after this call.
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    temp() = tmpl;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setWritablePath(tmpl);
    files->setAssetRoot(tmpl);
    eng::UserDefault::open(tmpl + "/UserDefault.sqlite");
    // The folder goes with the process; a crash leaves it for a look.
    std::atexit([] {
        eng::UserDefault::close();
        std::error_code ec;
        std::filesystem::remove_all(temp(), ec);
    });
}

const std::string& tempDir() { return temp(); }

std::vector<std::string> split(const std::string& text, char separator, size_t parts) {
    std::vector<std::string> out;
    size_t start = 0;
    // With parts 3 and separator '|', "a|b|c|d" gives "a", "b" and "c|d": the loop stops at two
    // pieces and the rest keeps its separators. With parts 0 there is no limit.
    while (parts == 0 || out.size() + 1 < parts) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) break;
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    out.push_back(text.substr(start));
    while (out.size() < parts) out.emplace_back();
    return out;
}

void fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz
