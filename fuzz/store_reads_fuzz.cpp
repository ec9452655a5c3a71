// The settings store's typed reads of arbitrary stored text (as the host or an older version may
// have left it): every read gives the parsed value or its default, a written value reads back
// exactly, and the text survives the store being closed and opened again.

#include <climits>
#include <cmath>

#include "engine/store.h"
#include "support.h"

namespace {
int reopenCount = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    // First line: the key; the rest: the stored text.
    const std::vector<std::string> parts = fuzz::split(fuzz::text(data, size), '\n', 2);
    const std::string key = parts[0].empty() ? "key" : parts[0];
    const std::string& value = parts[1];
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setStringForKey(key, value);
    FUZZ_CHECK(store->hasKey(key));
    FUZZ_CHECK(store->getStringForKey(key, "default") == value);

    int i = 0;
    const bool isInt = eng::UserDefault::parseInteger(value, i);
    FUZZ_CHECK(store->getIntegerForKey(key, 12345) == (isInt ? i : 12345));
    float f = 0;
    const bool isFloat = eng::UserDefault::parseFloat(value, f);
    const float readF = store->getFloatForKey(key, 0.5f);
    if (!isFloat) FUZZ_CHECK(readF == 0.5f);
    else if (!std::isnan(f)) FUZZ_CHECK(readF == f);
    double d = 0;
    const bool isDouble = eng::UserDefault::parseDouble(value, d);
    const double readD = store->getDoubleForKey(key, 0.25);
    if (!isDouble) FUZZ_CHECK(readD == 0.25);
    else if (!std::isnan(d)) FUZZ_CHECK(readD == d);
    bool b = false;
    const bool isBool = eng::UserDefault::parseBool(value, b);
    FUZZ_CHECK(store->getBoolForKey(key, true) == (isBool ? b : true));
    FUZZ_CHECK(store->getBoolForKey(key, false) == (isBool ? b : false));

    // What a typed set writes reads back as the same value.
    store->setIntegerForKey(key, i);
    FUZZ_CHECK(store->getIntegerForKey(key, i ^ 1) == i);
    if (std::isfinite(f)) {
        store->setFloatForKey(key, f);
        FUZZ_CHECK(store->getFloatForKey(key, 0) == f);
    }
    if (std::isfinite(d)) {
        store->setDoubleForKey(key, d);
        FUZZ_CHECK(store->getDoubleForKey(key, 0) == d);
    }

    // Now and then the file is closed and read again: the text comes back byte for byte.
    store->setStringForKey(key, value);
    if (++reopenCount % 16 == 0) {
        eng::UserDefault::close();
        store = eng::UserDefault::getInstance();
        FUZZ_CHECK(store->getStringForKey(key, "default") == value);
        FUZZ_CHECK(store->databasePath() != ":memory:");
    }
    store->deleteValueForKey(key);
    FUZZ_CHECK(!store->hasKey(key));
    return 0;
}
