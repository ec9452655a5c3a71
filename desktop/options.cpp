/*
 * Turns the command line into an Options value and holds the text that --help prints. parseOptions
 * walks the arguments once from left to right and fills a local Options, which reaches the caller
 * only when the whole line was accepted; the first bad argument ends the walk with a message in
 * error. Numbers, sizes and clock times go through small parsers that refuse text they cannot use
 * up to its last character, so "12abc" is an error and not 12.
 */
#include "options.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/sys.h"

namespace runner {
namespace {

// Leading blanks and a sign pass, because strtol takes them: " 7" and "+7" are both 7. "7 " fails,
// as parsing stops before the blank. On failure out keeps its old value.
bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    // strtol reports overflow through errno and does not clear it on success, so an older error
    // left there would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Comparing with the string's real end, not with the first NUL, also refuses text that has a
    // NUL inside it. A lone "-" fails here too, since end then stays at the start.
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

// The range is checked before the cast, so no bits are lost: where long has 64 bits, 3000000000
// parses as a long but is refused here.
bool parseInt(const std::string& text, int& out) {
    long v = 0;
    if (!parseLong(text, v) || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because "600x2" is
// not a number. w and h may already be changed when this returns false, as with "10x900", so the
// caller has to drop them then.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

}  // namespace

bool parseClockText(const std::string& text, double& seconds) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // %n stores how many characters were read and does not count as a field, so a full match is 6.
    // The length test below then enforces the leading zeros: "2024-1-5 10:20:30" has 17
    // characters, not 19.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6) return false;
    if (size_t(used) != text.size() || text.size() != 19) return false;
    // Day 31 passes here for each month; the round trip through localtime further down settles the
    // shorter ones.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value asks mktime to work out whether daylight saving time applies on that date.
    // With 0, a summer time would come out an hour off in zones that have it.
    tm.tm_isdst = -1;
    const time_t t = eng::sys::mktime(tm);
    if (t == time_t(-1)) return false;
    // mktime normalises 31 April into 1 May: only dates that exist come back unchanged.
    const std::tm back = eng::sys::localtime(t);
    if (back.tm_mday != d || back.tm_mon != mo - 1) return false;
    seconds = double(t);
    return true;
}

// When a flag is given twice, the later one wins. error is written only on failure and is not
// cleared on success.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument whatever it looks like, so "--script --headless" reads a script
        // named "--headless". Moving i on keeps the loop from treating the value as a flag; flag
        // still refers to the argument the round began with.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = flag + ": missing value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // Returns false in each case, so a caller can report and leave in one statement.
        auto bad = [&](const std::string& v, const char* expected) {
            error = flag + ": expected " + expected + ", got \"" + v + "\"";
            return false;
        };
        std::string v;
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--fresh") {
            o.fresh = true;
        } else if (flag == "--dump-store") {
            o.dumpStore = true;
        } else if (flag == "--no-host") {
            o.noHost = true;
        } else if (flag == "--host-log") {
            o.hostLog = true;
        } else if (flag == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, o.width, o.height)) return bad(v, "WxH between 16 and 8192 pixels");
        } else if (flag == "--script") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a script file");
            o.script = v;
        } else if (flag == "--shots") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a folder");
            o.shotsDir = v;
        } else if (flag == "--store") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a database file");
            o.store = v;
        } else if (flag == "--assets") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a folder");
            o.assets = v;
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            long seed = 0;
            if (!parseLong(v, seed)) return bad(v, "a whole number");
            // Being optional, a seed of 0 stays distinct from no seed at all.
            o.seed = seed;
        } else if (flag == "--clock") {
            if (!value(v)) return false;
            double t = 0;
            if (!parseClockText(v, t)) return bad(v, "\"YYYY-MM-DD HH:MM:SS\"");
            o.clock = t;
        } else if (flag == "--open") {
            if (!value(v)) return false;
            // The name in NAME[=ARG] must not be empty, so "=3" is refused. Whether such a screen
            // exists is not checked here, and "list" passes like an ordinary name.
            if (v.empty() || v[0] == '=') return bad(v, "a screen name (see --open list)");
            o.open = v;
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            if (!parseLong(v, n) || n < 1) return bad(v, "a frame count of at least 1");
            o.frames = n;
        } else if (flag == "--host-version") {
            if (!value(v)) return false;
            int n = 0;
            // Negative versions are accepted, unlike the day count below.
            if (!parseInt(v, n)) return bad(v, "a whole number");
            o.hostVersion = n;
        } else if (flag == "--host-days") {
            if (!value(v)) return false;
            int n = 0;
            if (!parseInt(v, n) || n < 0) return bad(v, "a number of days of 0 or more");
            o.hostDays = n;
        } else {
            // There are no positional arguments, so a bare word ends up here too.
            error = "unknown flag \"" + flag + "\" (see --help)";
            return false;
        }
    }
    out = o;
    return true;
}

// The defaults quoted in the text, such as 768x1024 and shots/, are copies of those in Options; a
// change to one needs a change to the other.
std::string helpText() {
    return "usage: mirabuddy [flags]\n"
           "\n"
           "Plays the game in a window titled \"Mirabuddy\", or headless into screenshots.\n"
           "Mouse: left button = finger 0, right button = finger 1. Escape or Backspace: back key.\n"
           "Minimise/restore: background/foreground.\n"
           "\n"
           "  --size WxH            frame size in pixels (default 768x1024; the window is scaled to fit)\n"
           "  --headless            no window: software drawing, fixed 1/60 s frames as fast as they run\n"
           "                        (chosen on its own when there is no display); without --script it\n"
           "                        plays the demo tour (or with --open takes a shot of the screen)\n"
           "  --script FILE         runs the commands in FILE (coordinates in design units, origin bottom-left):\n"
           "                          wait S | tap X Y | hold X Y S | drag X1 Y1 X2 Y2 S |\n"
           "                          down [ID] X Y | move [ID] X Y | up [ID] X Y | cancel | back |\n"
           "                          shot NAME | tree | background | foreground | away S |\n"
           "                          store KEY N | quit\n"
           "                        (# starts a comment; ID is a finger 0..9, 0 when left out;\n"
           "                        store writes the whole number N under KEY in the settings store)\n"
           "  --shots DIR           folder for `shot NAME` pictures (default shots/)\n"
           "  --store FILE          settings database (default: the player's UserDefault.sqlite in the\n"
           "                        user's data folder for a window; a fresh temporary one for a script\n"
           "                        or a headless run)\n"
           "  --fresh               starts from an empty store\n"
           "  --assets DIR          an asset root searched before the generated one\n"
           "  --seed N              seeds lrand48 at start\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  starts a fixed wall clock there; frames move it by their dt\n"
           "  --frames N            stops after N frames\n"
           "  --dump-store          prints every stored key=value, keys sorted, at exit\n"
           "  --no-host             runs without the Java stand-in host (answers come from inside the process)\n"
           "  --host-version N      the version the host reports\n"
           "  --host-days N         the days since the last egg the host reports\n"
           "  --host-log            prints every host call and native callback with its arguments and answer\n"
           "  --open NAME[=ARG]     opens one screen after launch (--open list prints every name)\n"
           "  --help                this text\n";
}

}  // namespace runner
