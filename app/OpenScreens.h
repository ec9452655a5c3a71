#pragma once
// Screens the desktop runner can open by name (`--open NAME[=ARG]`). Each game folder registers
// its own entries from a file of its own with a static `open_screens::Registrar`.

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"

namespace open_screens {

struct Entry {
    std::string name;      ///< "catch", "flower-level"
    std::string argName;   ///< what `=ARG` stands for ("N", "KIND", "M"); empty when it takes none
    std::string what;      ///< one line: what the screen shows
    /// Opens the screen once the game has launched and its world map runs, as the game would reach
    /// it (an overlay over the map, a scene in place of it). `arg` is the text after '=' (empty
    /// without one). False with `error` set when the argument is bad.
    std::function<bool(const std::string& arg, std::string& error)> open;
    /// Optional: runs before the launch when the run starts on a fresh store, and writes what a
    /// player who reaches the screen has done by then (the map's tutorial, say).
    std::function<void()> prepare = nullptr;
    /// The screen, or one it leads to, may end the application (the home screen's back key does);
    /// everything the map reaches never does.
    bool mayQuit = false;
};

/// Adds an entry; a second entry of the same name replaces the first.
void add(Entry entry);
/// Every entry, sorted by name.
std::vector<Entry> all();
/// The entry called `name`, or null.
const Entry* find(const std::string& name);
/// "NAME[=ARG]" -> name and arg; an absent '=' leaves `arg` empty.
void split(const std::string& text, std::string& name, std::string& arg);
/// One line a screen for `--open list`: "NAME[=ARG]", padded, then what it shows.
std::string listText();
/// Reads a whole decimal number in [lo, hi]; false (with `error` naming the entry) otherwise.
bool parseNumberArg(const std::string& entry, const std::string& arg, int lo, int hi, int& out, std::string& error);

/// An entry that runs `Screen::createScene()` in place of the map's scene, as a template that no
/// screen of the map opens is reached.
template <class Screen>
Entry inPlaceOfTheMap(const char* name, const char* what) {
    return {name, "", what, [](const std::string&, std::string&) {
                eng::Director::getInstance()->replaceScene(Screen::createScene());
                return true;
            }};
}

/// The entry, marked as one whose screen may end the application.
inline Entry mayQuit(Entry entry) {
    entry.mayQuit = true;
    return entry;
}

/// What a player who reaches the map's overlays has done: the avatar chosen, the tutorial catch made
/// with one of its three balls, the walking bubble closed (a `prepare` for entries past the tour).
void afterTheMapTutorial();

struct Registrar {
    explicit Registrar(Entry entry) { add(std::move(entry)); }
};

}  // namespace open_screens
