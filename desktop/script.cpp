/*
 * Turns script text into a checked list of commands and counts the frames they take. Each line is
 * stripped of its comment, split into words and matched to a table row, whose argument letters
 * drive how the values are read. The set of fingers that are down carries over from line to line,
 * so a command is judged by those before it. The first bad line stops the parse with its number
 * and message.
 */
#include "script.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
    const char* name;
    Kind kind;
    const char* args;   // X/Y: coordinates, S: seconds, N: name, I: a finger id that may be left out (0),
                        // K: a store key, V: a whole number
    const char* usage;  // the arguments as the help shows them
};

const Syntax kSyntax[] = {
    {"wait", Kind::Wait, "S", "S"},
    {"tap", Kind::Tap, "XY", "X Y"},
    {"hold", Kind::Hold, "XYS", "X Y S"},
    {"drag", Kind::Drag, "XYXYS", "X1 Y1 X2 Y2 S"},
    {"down", Kind::Down, "IXY", "[ID] X Y"},
    {"move", Kind::Move, "IXY", "[ID] X Y"},
    {"up", Kind::Up, "IXY", "[ID] X Y"},
    {"cancel", Kind::Cancel, "", ""},
    {"back", Kind::Back, "", ""},
    {"shot", Kind::Shot, "N", "NAME"},
    {"tree", Kind::Tree, "", ""},
    {"background", Kind::Background, "", ""},
    {"foreground", Kind::Foreground, "", ""},
    {"away", Kind::Away, "S", "S"},
    {"store", Kind::Store, "KV", "KEY N"},
    {"quit", Kind::Quit, "", ""},
};

// Longest wait, hold, drag or away a line may ask for: a day.
constexpr double kMaxSeconds = 86400;

// The whole token must be used up, so "1.5x" fails, and so do "inf", "nan" and values that
// overflow a double. The output is untouched on failure.
bool parseNumber(const std::string& token, double& out) {
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (token.empty() || end != token.c_str() + token.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Only a single digit passes: "01" and "-1" are refused by their length.
bool parseFinger(const std::string& token, int& out) {
    if (token.empty() || token.size() > 1 || token[0] < '0' || token[0] > '0' + kMaxFinger) return false;
    out = token[0] - '0';
    return true;
}

bool parseWhole(const std::string& token, int& out) {
    char* end = nullptr;
    // strtol reports overflow only through errno and never clears it, so an old ERANGE would
    // otherwise reject a good number. The INT_MIN and INT_MAX tests matter where long is wider
    // than int.
    errno = 0;
    const long v = std::strtol(token.c_str(), &end, 10);
    if (token.empty() || end != token.c_str() + token.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    out = int(v);
    return true;
}

// Separators and a leading dot are refused, so the name can't step into another folder or be "..".
bool validShotName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

const char* commandName(Kind kind) {
    for (const Syntax& s : kSyntax)
        if (s.kind == kind) return s.name;
    return "?";
}

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s (0.6 of a frame) gives 1, and 0.005 s gives
// 0.
int framesFor(double seconds) { return int(std::lround(seconds / double(kFrameSeconds))); }

long scriptFrames(const std::vector<ScriptCommand>& commands) {
    long frames = 0;
    for (const ScriptCommand& c : commands) {
        switch (c.kind) {
            case Kind::Wait: frames += framesFor(c.seconds); break;
            case Kind::Tap:
            case Kind::Back: frames += 2; break;
            case Kind::Hold: frames += framesFor(c.seconds) + 2; break;
            // A drag counts at least one frame between its two extra ones, so a drag of 0 s takes
            // 3 frames while a hold of 0 s takes 2.
            case Kind::Drag: frames += std::max(1, framesFor(c.seconds)) + 2; break;
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
            case Kind::Cancel: frames += 1; break;
            // Commands after quit add nothing to the count.
            case Kind::Quit: return frames;
            // The remaining commands, away among them, count no frames whatever seconds they
            // carry.
            default: break;
        }
    }
    return frames;
}

// On failure the output still holds the commands of the lines before the bad one, so callers must
// go by the return value. The error is written only on failure.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    std::set<int> down;  // fingers down after the lines so far
    auto fail = [&](const std::string& message) {
        error.line = lineNo;
        error.message = message;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const size_t hash = raw.find('#');
        // The cut is made before splitting into words, so a # ends the line even in the middle of
        // a shot name or store key.
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;

        const Syntax* syntax = nullptr;
        for (const Syntax& s : kSyntax)
            if (tokens[0] == s.name) syntax = &s;
        if (!syntax) return fail("unknown command \"" + tokens[0] + "\"");

        std::string args = syntax->args;
        const size_t given = tokens.size() - 1;
        // An optional finger id stands first; without it the command is finger 0's.
        const bool fingerGiven = !args.empty() && args[0] == 'I' && given == args.size();
        if (!args.empty() && args[0] == 'I' && !fingerGiven) args.erase(0, 1);
        if (given != args.size()) {
            return fail(std::string(syntax->name) + " takes " +
                        (args.empty() ? std::string("nothing") : std::string(syntax->usage)) + ", got " +
                        std::to_string(given) + (given == 1 ? " value" : " values"));
        }

        ScriptCommand cmd;
        cmd.kind = syntax->kind;
        cmd.line = lineNo;
        std::vector<double> coords;
        for (size_t k = 0; k < args.size(); ++k) {
            const std::string& tok = tokens[k + 1];
            if (args[k] == 'N') {
                if (!validShotName(tok))
                    return fail("shot name \"" + tok + "\" must be a plain file name (no folders, not hidden)");
                cmd.name = tok;
                continue;
            }
            if (args[k] == 'K') {
                cmd.name = tok;
                continue;
            }
            if (args[k] == 'V') {
                if (!parseWhole(tok, cmd.value))
                    return fail(std::string(syntax->name) + ": \"" + tok + "\" is not a whole number");
                continue;
            }
            if (args[k] == 'I') {
                if (!parseFinger(tok, cmd.finger))
                    return fail(std::string(syntax->name) + ": finger \"" + tok + "\" is not a finger id 0.." +
                                std::to_string(kMaxFinger));
                continue;
            }
            double v = 0;
            if (!parseNumber(tok, v))
                return fail(std::string(syntax->name) + ": \"" + tok + "\" is not a number");
            // Coordinates are narrowed to float below, and converting a double beyond the float
            // range is undefined. Seconds stay double and have their own limit.
            if (args[k] != 'S' && std::fabs(v) > double(FLT_MAX))
                return fail(std::string(syntax->name) + ": \"" + tok + "\" is out of range");
            if (args[k] == 'S') {
                if (v < 0) return fail(std::string(syntax->name) + ": seconds must not be negative, got " + tok);
                // The limit also keeps the frame count well inside an int: 86400 s is 5,184,000
                // frames.
                if (v > kMaxSeconds) return fail(std::string(syntax->name) + ": at most 86400 seconds, got " + tok);
                cmd.seconds = v;
            } else {
                coords.push_back(v);
            }
        }
        // Coordinates arrive in pairs: a drag fills both points, while a single X Y sets only the
        // start and leaves the end at its default.
        if (coords.size() >= 2) cmd.from = eng::Vec2(float(coords[0]), float(coords[1]));
        if (coords.size() >= 4) cmd.to = eng::Vec2(float(coords[2]), float(coords[3]));

        const std::string finger = "finger " + std::to_string(cmd.finger);
        switch (cmd.kind) {
            case Kind::Down:
                // Inserting doubles as the test, since it reports false when the finger is already
                // in the set.
                if (!down.insert(cmd.finger).second)
                    return fail("down: " + finger + " is down already (lift it with up or cancel)");
                break;
            case Kind::Move:
                if (!down.count(cmd.finger)) return fail("move: " + finger + " is not down");
                break;
            case Kind::Up:
                if (!down.erase(cmd.finger)) return fail("up: " + finger + " is not down");
                break;
            case Kind::Cancel:
            case Kind::Background: down.clear(); break;  // leaving the screen cancels them too
            case Kind::Tap:
            case Kind::Hold:
            case Kind::Drag:
                // These press and lift finger 0 within one command, so they need it free but leave
                // the set unchanged. Other fingers may stay down meanwhile.
                if (down.count(0))
                    return fail(std::string(syntax->name) + " uses finger 0, which is down (lift it with up or cancel)");
                break;
            default: break;
        }
        out.push_back(cmd);
    }
    return true;
}

}  // namespace runner
