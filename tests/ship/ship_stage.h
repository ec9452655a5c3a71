#pragma once
// The stage of the ship dodger's screens: placeholder assets and the game's search folders, the
// screen running now, stored ints, and finders for labels by text.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/game_stage.h"

namespace shiptest {

class ShipStage : public eng::test::GameStage {
public:
    /// The running scene's layer when it is a T, else null.
    template <class T>
    T* screen() const {
        eng::Scene* s = scene();
        if (!s) return nullptr;
        for (eng::Node* child : s->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    /// Runs T's scene and returns its layer.
    template <class T>
    T* open() {
        run(T::createScene());
        return screen<T>();
    }

    int stored(const char* key) const { return store()->getIntegerForKey(key, 0); }
    bool storedBool(const std::string& key) const { return store()->getBoolForKey(key, false); }

    /// The first label showing exactly `text` under `root` (the running scene by default).
    eng::Label* labelWith(const std::string& text, const eng::Node* root = nullptr) const {
        return static_cast<eng::Label*>(find([&text](const eng::Node* n) {
            auto* l = dynamic_cast<const eng::Label*>(n);
            return l && l->getString() == text;
        }, root));
    }
    /// The first menu item whose normal picture is `file`.
    eng::MenuItemImage* buttonOf(const std::string& file, const eng::Node* root = nullptr) const {
        return static_cast<eng::MenuItemImage*>(find([&file](const eng::Node* n) {
            auto* item = dynamic_cast<const eng::MenuItemImage*>(n);
            auto* picture = item ? dynamic_cast<const eng::Sprite*>(item->getNormalImage()) : nullptr;
            return picture && picture->getFileName() == file;
        }, root));
    }
    /// Every sprite showing `file`.
    std::vector<eng::Sprite*> spritesOf(const std::string& file, const eng::Node* root = nullptr) const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* n : findAll([&file](const eng::Node* x) {
                 auto* s = dynamic_cast<const eng::Sprite*>(x);
                 return s && s->getFileName() == file;
             }, root))
            out.push_back(static_cast<eng::Sprite*>(n));
        return out;
    }
};

}  // namespace shiptest
