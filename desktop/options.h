#pragma once
// The runner's command line.

#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Options {
    int width = 768, height = 1024;  ///< frame size in pixels
    bool headless = false;
    std::string script;              ///< empty: interactive (window), or headless the demo tour
    std::string shotsDir = "shots";
    std::string store;               ///< empty: the player's store in a window, else a temporary one
    bool fresh = false;
    std::string assets;              ///< an asset root searched before ours
    std::optional<long> seed;
    std::optional<double> clock;     ///< seconds since the epoch, from "YYYY-MM-DD HH:MM:SS" local time
    std::optional<long> frames;      ///< stop after this many frames
    bool dumpStore = false;
    bool noHost = false;
    std::optional<int> hostVersion;
    std::optional<int> hostDays;
    bool hostLog = false;            ///< print every host call and native callback
    std::string open;                ///< `--open NAME[=ARG]`: a screen opened after launch ("list" prints them)
    bool help = false;
};

/// Parses argv[1..]. False with `error` set ("--size: expected WxH, got \"12\"") on a bad flag.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

/// "YYYY-MM-DD HH:MM:SS" in the process time zone -> seconds since the epoch; false when malformed
/// or out of range.
bool parseClockText(const std::string& text, double& seconds);

std::string helpText();

}  // namespace runner
