/*
 * Keeps a frame's draw commands in ascending globalZ; the stable sort leaves commands with equal
 * globalZ in the order they were added.
 */
#include "engine/display.h"

#include <algorithm>

namespace eng {

namespace {
bool drawsBefore(const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; }
}  // namespace

bool DisplayList::inGlobalZOrder() const { return std::is_sorted(commands.begin(), commands.end(), drawsBefore); }

void DisplayList::sortByGlobalZ() {
    if (!inGlobalZOrder()) std::stable_sort(commands.begin(), commands.end(), drawsBefore);
}

}  // namespace eng
