#pragma once
// Runner scripts: one command a line, coordinates in design units (origin bottom-left), times in
// seconds, `#` starts a comment.

#include <string>
#include <vector>

#include "engine/base.h"

namespace runner {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Hold, Drag, Back, Shot, Tree, Background, Foreground, Away, Quit };
    Kind kind = Kind::Wait;
    int line = 0;         ///< 1-based line in the script
    eng::Vec2 from, to;   ///< tap/hold: from; drag: from -> to
    double seconds = 0;   ///< wait, hold, drag, away
    std::string name;     ///< shot
};

struct ScriptError {
    int line = 0;
    std::string message;
    /// "line 3: tap takes X Y, got 1 value"
    std::string describe() const { return "line " + std::to_string(line) + ": " + message; }
};

/// Parses the whole script; stops at the first bad line and reports it.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error);

const char* commandName(ScriptCommand::Kind kind);

}  // namespace runner
