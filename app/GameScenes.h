#pragma once
// The first scenes of the mini-games, for screens outside those games that open them (the home
// screen, its settings popup). Each game provides its scene factory from a file of its own; a
// scene asked for before its game provides one is null and logged.

namespace eng {
class Scene;
}

namespace game_scenes {

enum class Entry {
    GridLevelList,   ///< the grid game's level list
    GridTutorial,    ///< the grid game's tutorial level
    FlowerLevelMap,  ///< the flower game's level map
    RunModeScreen,   ///< the run game's mode screen
};

using Factory = eng::Scene* (*)();

/// Sets (or replaces) the factory of an entry.
void provide(Entry entry, Factory factory);
/// The factory an entry has now; null when no game provides it.
Factory provided(Entry entry);
/// A new scene of the entry; null, with a log line, when no game provides it.
eng::Scene* make(Entry entry);
/// Replaces the running scene with a new scene of the entry; false (and nothing changes) when
/// none is provided.
bool replaceRunningScene(Entry entry);

struct Provider {
    Provider(Entry entry, Factory factory) { provide(entry, factory); }
};

}  // namespace game_scenes
