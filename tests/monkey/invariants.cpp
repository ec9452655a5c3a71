/*
 * Checks that must hold whatever the monkey has done, and measurements for finding leaks. The
 * checks return a text, empty when all is well and otherwise describing the first problem found.
 * The tree walks accept null and treat it as an empty tree. Most functions only read the state,
 * but reopenStore closes the store singleton and opens it again, so pointers to the old store must
 * not be used after it.
 */
#include "invariants.h"

#include <climits>

#include "app/CommonNuts.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/store.h"
#include "hub/MapLayer.h"

namespace monkey {
namespace {

// A store key and the lowest value it may hold; there is no upper limit.
struct Range {
    const char* key;
    int min;
};

// Counters no play may take below their floor: the grid game's coins may end at -1, as its own
// counting allows; everything else never goes negative.
const Range kCounters[] = {
    {"numberOfBalls", 0},   {"total_count_coin", 0}, {"numberOfhBotels", 0}, {"game_coin", -1},
    {"power_bomb", 0},      {"power_hammer", 0},     {"power_hr", 0},        {"power_vr", 0},
    {"power_both", 0},      {"power_sameNum", 0},    {"key_upgrade_level", 0},
};

}  // namespace

std::string checkStackAndCounters() {
    eng::Director* d = eng::Director::getInstance();
    if (d->getSceneCount() > kMaxScenes)
        return "the scene stack holds " + std::to_string(d->getSceneCount()) + " scenes, more than " +
               std::to_string(kMaxScenes);
    if (d->isQuitRequested()) return "the game asked to quit";
    eng::UserDefault* store = eng::UserDefault::getInstance();
    for (const Range& r : kCounters) {
        // The floor is also the default, so a key that was never written passes.
        const int v = store->getIntegerForKey(r.key, r.min);
        if (v < r.min) return std::string("stored ") + r.key + " is " + std::to_string(v) + ", below " + std::to_string(r.min);
    }
    // The coins in memory are checked apart from the stored game_coin, because the two can differ
    // between saves; both share the floor of -1.
    if (CommonNuts::totalCoin < -1) return "CommonNuts::totalCoin is " + std::to_string(CommonNuts::totalCoin);
    return {};
}

// Counts the root itself, so a node without children gives 1.
size_t treeSize(const eng::Node* root) {
    if (!root) return 0;
    size_t n = 1;
    for (const eng::Node* c : root->getChildren()) n += treeSize(c);
    return n;
}

std::set<std::string> layerTypes(const eng::Node* root) {
    std::set<std::string> out;
    if (!root) return out;
    const std::string type = root->typeName();
    // Plain engine layers are left out by name, so only the game's own layer types are reported.
    // The walk still goes down into the ones left out, and several layers of one type appear once.
    if (dynamic_cast<const eng::Layer*>(root) && type != "Layer" && type != "LayerColor" && type != "Menu" &&
        type != "ScrollView") out.insert(type);
    for (const eng::Node* c : root->getChildren()) out.merge(layerTypes(c));
    return out;
}

// Live nodes that the running scene does not reach, such as detached ones. Scenes waiting below it
// on the stack would be counted too.
size_t nodesOutsideTheScenes() {
    eng::Director* d = eng::Director::getInstance();
    // Only the running scene is reachable here; callers measure with the map as the only scene.
    return eng::Node::liveCount() - treeSize(d->getRunningScene());
}

std::string reopenStore() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // A copy, not a reference, since the store it comes from is closed on the next line.
    const auto before = store->allValues();
    eng::UserDefault::close();
    const auto after = eng::UserDefault::getInstance()->allValues();
    if (after == before) return {};
    std::string what = "the store reopened with " + std::to_string(after.size()) + " keys instead of " +
                       std::to_string(before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Entries are compared by position, and a shorter list counts as differing where it ends.
        // If the reopened store only has extra entries at the end, no difference is named and the
        // two counts tell the story.
        if (i >= after.size() || after[i] != before[i]) {
            what += "; first difference at \"" + before[i].first + "\"=\"" + before[i].second + "\"";
            break;
        }
    }
    return what;
}

}  // namespace monkey
