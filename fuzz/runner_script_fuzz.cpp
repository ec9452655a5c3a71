// The runner's script parser: any text is either a list of commands within their limits (fingers
// 0..9 pressed and lifted in order, a cancel or background lifting them all, seconds 0..86400,
// finite coordinates, plain shot names) or an error naming a line of the script.

#include <cmath>
#include <set>

#include "script.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::text(data, size);
    std::vector<runner::ScriptCommand> commands;
    runner::ScriptError error;
    using Kind = runner::ScriptCommand::Kind;
    if (!runner::parseScript(text, commands, error)) {
        FUZZ_CHECK(error.line >= 1);
        FUZZ_CHECK(!error.message.empty());
        FUZZ_CHECK(error.describe().rfind("line " + std::to_string(error.line) + ": ", 0) == 0);
        return 0;
    }
    std::set<int> down;
    int lastLine = 0;
    for (const runner::ScriptCommand& c : commands) {
        FUZZ_CHECK(c.line > lastLine);
        lastLine = c.line;
        FUZZ_CHECK(c.finger >= 0 && c.finger <= runner::kMaxFinger);
        FUZZ_CHECK(c.seconds >= 0 && c.seconds <= 86400);
        FUZZ_CHECK(std::isfinite(c.from.x) && std::isfinite(c.from.y));
        FUZZ_CHECK(std::isfinite(c.to.x) && std::isfinite(c.to.y));
        if (c.kind == Kind::Shot) {
            FUZZ_CHECK(!c.name.empty() && c.name[0] != '.');
            FUZZ_CHECK(c.name.find('/') == std::string::npos);
        }
        if (c.kind == Kind::Down) FUZZ_CHECK(down.insert(c.finger).second);
        if (c.kind == Kind::Move) FUZZ_CHECK(down.count(c.finger) == 1);
        if (c.kind == Kind::Up) FUZZ_CHECK(down.erase(c.finger) == 1);
        if (c.kind == Kind::Cancel || c.kind == Kind::Background) down.clear();  // leaving cancels them too
        if (c.kind == Kind::Tap || c.kind == Kind::Hold || c.kind == Kind::Drag) FUZZ_CHECK(down.count(0) == 0);
        runner::commandName(c.kind);
    }
    const long frames = runner::scriptFrames(commands);
    FUZZ_CHECK(frames >= 0);
    return 0;
}
