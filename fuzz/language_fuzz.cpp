// The language file loader: any file stores exactly its lines of two colon-free pieces, under the
// first piece, and nothing else.

#include <map>

#include "app/Common.h"
#include "engine/files.h"
#include "engine/store.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    eng::UserDefault::getInstance()->clearAll();
    const std::string text = fuzz::text(data, size);
    eng::FileUtils::getInstance()->addVirtualFile("languages/fuzz.txt", text);
    eng::FileUtils::getInstance()->setSearchPaths({"languages"});
    Common::changeLanguage("fuzz.txt");

    // The lines that must be stored, last one of a key winning.
    std::map<std::string, std::string> expected;
    for (const std::string& line : fuzz::split(text, '\n')) {
        std::vector<std::string> pieces;
        for (const std::string& p : fuzz::split(line, ':'))
            if (!p.empty()) pieces.push_back(p);
        if (pieces.size() == 2) expected[pieces[0]] = pieces[1];
    }
    const auto stored = eng::UserDefault::getInstance()->allValues();
    FUZZ_CHECK(stored.size() == expected.size());
    for (const auto& [key, value] : stored) {
        auto it = expected.find(key);
        FUZZ_CHECK(it != expected.end() && it->second == value);
    }
    return 0;
}
