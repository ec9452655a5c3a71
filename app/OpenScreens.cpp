/*
 * Keeps the table of screens that can be opened by name and the text helpers around it. Entries
 * come in through add, usually from static registrars before main runs. A request is then split
 * into name and argument, the name is looked up, and the entry's own callback opens the screen,
 * with parseNumberArg available to it for numeric arguments.
 */
#include "app/OpenScreens.h"

#include <algorithm>
#include <map>

#include "engine/store.h"

namespace open_screens {
namespace {
std::map<std::string, Entry>& registry() {
    // Built on first use, so a registrar in another source file can add entries before this file's
    // own statics would have been initialized.
    static std::map<std::string, Entry> entries;
    return entries;
}
}  // namespace

void afterTheMapTutorial() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    for (const char* key : {"key_tutorial1", "key_tutorial2", "key_tutorial3"}) store->setBoolForKey(key, true);
    store->setIntegerForKey("charactors", 1);
    store->setIntegerForKey("numberOfBalls", 2);
}

void add(Entry entry) {
    std::string name = entry.name;
    // Assigning through [] lets a later entry replace an earlier one; insert would keep the first.
    registry()[name] = std::move(entry);
}

std::vector<Entry> all() {
    std::vector<Entry> out;
    for (const auto& [name, e] : registry()) out.push_back(e);
    return out;
}

// The pointer refers into the map and stays valid while other entries are added; adding the same
// name again overwrites the entry it points to.
const Entry* find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

void split(const std::string& text, std::string& name, std::string& arg) {
    // Only the first '=' separates: "a=b=c" gives "a" and "b=c". Without one, substr takes the
    // whole text as the name.
    const size_t eq = text.find('=');
    name = text.substr(0, eq);
    arg = eq == std::string::npos ? std::string() : text.substr(eq + 1);
}

std::string listText() {
    std::string out;
    for (const auto& [name, e] : registry()) {
        std::string head = name + (e.argName.empty() ? "" : "=" + e.argName);
        // Pads only; a head of 22 characters or more is kept whole and pushes its description to
        // the right.
        if (head.size() < 22) head.resize(22, ' ');
        out += head + " " + e.what + "\n";
    }
    return out;
}

bool parseNumberArg(const std::string& entry, const std::string& arg, int lo, int hi, int& out, std::string& error) {
    long v = 0;
    // At most nine digits, so the value is no more than 999999999 and stol can't throw. Signs and
    // spaces fail, and leading zeros count towards the nine. On failure out keeps its old value.
    bool ok = !arg.empty() && arg.size() <= 9 &&
              std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (ok) {
        v = std::stol(arg);
        ok = v >= lo && v <= hi;
    }
    if (!ok) {
        error = entry + ": expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got \"" +
                arg + "\"";
        return false;
    }
    out = int(v);
    return true;
}

}  // namespace open_screens
