// The runner's flags: any argument list (one argument a line) is either taken, with every value in
// its range, or refused with a message; the clock text reads only real dates.

#include "options.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    const std::vector<std::string> args = fuzz::split(text, '\n');
    runner::Options options;
    std::string error;
    if (runner::parseOptions(args, options, error)) {
        FUZZ_CHECK(error.empty());
        FUZZ_CHECK(options.width >= 16 && options.width <= 8192);
        FUZZ_CHECK(options.height >= 16 && options.height <= 8192);
        if (options.frames) FUZZ_CHECK(*options.frames >= 1);
        if (options.hostDays) FUZZ_CHECK(*options.hostDays >= 0);
        if (!options.open.empty()) FUZZ_CHECK(options.open[0] != '=');
    } else {
        FUZZ_CHECK(!error.empty());
    }
    double seconds = -1;
    if (runner::parseClockText(args[0], seconds)) {
        FUZZ_CHECK(args[0].size() == 19);
        FUZZ_CHECK(seconds >= -86400.0 * 2);  // 1970 at the earliest, in any time zone
    }
    return 0;
}
