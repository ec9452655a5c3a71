// Language files: each "key::text" line becomes the string value of its key in the settings store.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Common.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/store.h"

namespace {

// Stores the line when its colon-separated pieces, empty ones skipped, are exactly two.
void storeLine(const std::string& line, eng::UserDefault* store) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= line.size() && pieces.size() <= 2) {
        size_t colon = line.find(':', start);
        if (colon == std::string::npos) colon = line.size();
        if (colon > start) pieces.push_back(line.substr(start, colon - start));
        start = colon + 1;
    }
    if (pieces.size() != 2) return;
    store->setStringForKey(pieces[0], pieces[1]);
    store->flush();
}

}  // namespace

void Common::changeLanguage(const std::string& fileName) {
    eng::log("%s", fileName.c_str());
    eng::log("  File Name");
    if (fileName.empty()) return;
    const eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (path.empty()) return;
    const std::vector<uint8_t> bytes = files->getDataFromFile(path);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Lines end at a line feed (a carriage return before it stays in the line); text after the
    // last line feed is a line of its own. Any NUL is an ordinary byte of its line.
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n') ++end;
        const std::string line(reinterpret_cast<const char*>(bytes.data()) + start, end - start);
        eng::log("***** %s *****", line.c_str());
        storeLine(line, store);
        start = end + 1;
    }
}
