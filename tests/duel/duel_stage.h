#pragma once
// The duel screens' stage: the placeholder assets at a chosen frame size, the start waits drawn
// from a script, and finders for what the players see (texts, pictures, buttons by caption).

#include <memory>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sys.h"
#include "support/stage.h"

namespace duel_test {

inline eng::test::StageOptions options(eng::Size frame = eng::Size(768, 1024)) {
    eng::test::StageOptions o;
    o.assets = true;
    o.frame = frame;
    return o;
}

struct DuelStage : eng::test::Stage {
    explicit DuelStage(eng::Size frame = eng::Size(768, 1024)) : Stage(options(frame)) {}

    /// lrand48 answers these in turn (a start wait is the draw mod 10), over and over.
    void scriptDraws(std::vector<long> draws) {
        auto next = std::make_shared<size_t>(0);
        eng::sys::setRandomSource([draws, next] { return draws[(*next)++ % draws.size()]; });
    }

    /// The label showing exactly `text`, the front-most when several do; null when none.
    eng::Label* label(const std::string& text, const eng::Node* root = nullptr) const {
        auto all = findAll(
            [&](const eng::Node* n) {
                auto* l = dynamic_cast<const eng::Label*>(n);
                return l && l->getString() == text;
            },
            root);
        return all.empty() ? nullptr : static_cast<eng::Label*>(all.back());
    }
    std::vector<eng::Sprite*> sprites(const std::string& file, const eng::Node* root = nullptr) const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* n : findAll(
                 [&](const eng::Node* x) {
                     auto* s = dynamic_cast<const eng::Sprite*>(x);
                     return s && s->getFileName() == file;
                 },
                 root))
            out.push_back(static_cast<eng::Sprite*>(n));
        return out;
    }
    eng::Sprite* sprite(const std::string& file, const eng::Node* root = nullptr) const {
        auto all = sprites(file, root);
        return all.empty() ? nullptr : all.back();
    }
    /// The menu item carrying a caption of `text`.
    eng::MenuItem* button(const std::string& caption) const {
        eng::Label* l = label(caption);
        return l ? dynamic_cast<eng::MenuItem*>(l->getParent()) : nullptr;
    }
    /// Taps the button with that caption; false when there is none.
    bool press(const std::string& caption) {
        eng::MenuItem* b = button(caption);
        if (!b) return false;
        tapNode(b);
        return true;
    }
};

}  // namespace duel_test
