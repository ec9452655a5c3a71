/*
 * Keeps one factory pointer for each entry in a table, so a screen can open a mini-game without
 * including its scene class.
 */
#include "app/GameScenes.h"

#include <array>

#include "engine/director.h"
#include "engine/log.h"

namespace game_scenes {
namespace {

// Indexed by the Entry value, so the order must match the enum: GridTutorial is 1 and gives "grid
// tutorial".
constexpr const char* kNames[] = {"grid level list", "grid tutorial", "flower level map", "run mode screen"};

// A local static is set up on first use, so Provider objects in other files can register during
// static initialisation.
std::array<Factory, 4>& factories() {
    static std::array<Factory, 4> table{};
    return table;
}

}  // namespace

void provide(Entry entry, Factory factory) { factories()[size_t(entry)] = factory; }

Factory provided(Entry entry) { return factories()[size_t(entry)]; }

eng::Scene* make(Entry entry) {
    Factory factory = factories()[size_t(entry)];
    if (!factory) {
        eng::log("No scene for the %s", kNames[size_t(entry)]);
        return nullptr;
    }
    return factory();
}

bool replaceRunningScene(Entry entry) {
    eng::Scene* scene = make(entry);
    if (!scene) return false;
    eng::Director::getInstance()->replaceScene(scene);
    return true;
}

}  // namespace game_scenes
