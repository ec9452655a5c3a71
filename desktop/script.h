#pragma once
// Runner scripts: one command a line, coordinates in design units (origin bottom-left), times in
// seconds, `#` starts a comment.

#include <string>
#include <vector>

#include "engine/base.h"

namespace runner {

struct ScriptCommand {
    enum class Kind {
        Wait, Tap, Hold, Drag, Down, Move, Up, Cancel, Back, Shot, Tree, Background, Foreground, Away, Store, Quit
    };
    Kind kind = Kind::Wait;
    int line = 0;         ///< 1-based line in the script
    int finger = 0;       ///< down/move/up: the finger id (tap, hold and drag use finger 0)
    eng::Vec2 from, to;   ///< tap/hold/down/move/up: from; drag: from -> to
    double seconds = 0;   ///< wait, hold, drag, away
    std::string name;     ///< shot; store: the key
    int value = 0;        ///< store: the integer written under the key
};

struct ScriptError {
    int line = 0;
    std::string message;
    /// "line 3: tap takes X Y, got 1 value"
    std::string describe() const { return "line " + std::to_string(line) + ": " + message; }
};

/// Highest finger id a script may use.
constexpr int kMaxFinger = 9;

/// Parses the whole script; stops at the first bad line and reports it. Fingers are checked in
/// script order: `down` needs the finger up, `move` and `up` need it down, `cancel` and
/// `background` lift every finger, and tap, hold and drag need finger 0 up.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error);

const char* commandName(ScriptCommand::Kind kind);

/// The runner's fixed frame step.
constexpr float kFrameSeconds = 1.0f / 60.0f;
/// Whole frames of kFrameSeconds that `seconds` take, to the nearest frame.
int framesFor(double seconds);

/// Frames the commands run at 60 a second, as the runner plays them: a wait its seconds, a tap
/// and the back key two frames, a hold and a drag their seconds and two frames, a finger command
/// one frame. What a player would sit through is this over 60 seconds.
long scriptFrames(const std::vector<ScriptCommand>& commands);

}  // namespace runner
