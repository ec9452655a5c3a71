/*
 * Builds a scene from a dark backdrop and a stage layer, then starts the effect picked by number
 * on that stage. Sparkles and rockets are fired again and again by a holder node that sits on the
 * stage and carries a repeating action; the other effects are started once. The window size sets
 * the positions of the effects placed here.
 */
#include "app/EffectsDemo.h"

#include <functional>

#include "app/AddAnimation.h"
#include "app/AddSpineAnimation.h"
#include "app/Common.h"
#include "app/GameApplication.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/log.h"

using namespace eng;

namespace {

constexpr float kSparkleEvery = 1.0f;
constexpr float kRocketEvery = 1.5f;

// The holder fires at once, then every `seconds` while it is on the screen, into its parent.
void repeatEvery(AddAnimation* holder, float seconds, const std::function<void(AddAnimation*, Node*)>& fire) {
    // The holder must already have a parent, since that parent is the target of this first shot.
    fire(holder, holder->getParent());
    // The delay leads the sequence, so with 1.5 seconds the shots come at 0, 1.5 and 3.0. The
    // inner lambda keeps its own copy of fire, because the reference ends when this function
    // returns.
    holder->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(seconds),
        CallFuncN::create([fire](Node* n) { fire(static_cast<AddAnimation*>(n), n->getParent()); }))));
}

// Places are fractions of the window so that the figures spread out at any size; on 768 x 1024 the
// first one stands at (115.2, 153.6).
void addFigures(AddSpineAnimation* figures, Size win) {
    const float w = win.width, h = win.height;
    figures->addBagula(Vec2(w * 0.15f, h * 0.15f));
    figures->addKekda(Vec2(w * 0.4f, h * 0.1f));
    figures->addHathi(Vec2(w * 0.7f, h * 0.15f));
    figures->addPig(Vec2(w * 0.15f, h * 0.4f));
    figures->addChakki(Vec2(w * 0.5f, h * 0.35f));
    figures->addUllu(Vec2(w * 0.85f, h * 0.4f));
    figures->addSmoke(Vec2(w * 0.3f, h * 0.6f));
    figures->addJumpFish(Vec2(w * 0.6f, h * 0.55f));
    figures->addCamel(Vec2(w * 0.85f, h * 0.65f));
    // The bird and the shark take two points each, at equal height and at 0.1 and 0.9 of the
    // width.
    figures->AddFlyingBird(Vec2(w * 0.1f, h * 0.85f), Vec2(w * 0.9f, h * 0.85f));
    figures->AddShark(Vec2(w * 0.1f, h * 0.72f), Vec2(w * 0.9f, h * 0.72f));
}

}  // namespace

Scene* makeEffectsScene(int which) {
    using namespace effects_demo;
    const Size win = Director::getInstance()->getWinSize();
    Scene* scene = Scene::create();
    // Added before the stage, so it is drawn beneath the effect.
    scene->addChild(LayerColor::create(Color4B(20, 28, 48, 255)));
    Layer* stage = Layer::create();
    stage->setName(kStageName);
    scene->addChild(stage);

    switch (which) {
        case kRain: AddAnimation::create()->particalRain(stage); break;
        case kWater: Common::startWaterFall(stage, Vec2(win.width / 2, win.height * 0.75f)); break;
        case kSparkle: {
            AddAnimation* holder = AddAnimation::create();
            // Must come before repeatEvery, which reads the holder's parent at once.
            stage->addChild(holder);
            // win is captured by value because the lambda goes on running after this function has
            // returned.
            repeatEvery(holder, kSparkleEvery, [win](AddAnimation* a, Node* target) {
                a->addSparking(target, Vec2(win.width / 2, win.height / 2));
            });
            break;
        }
        case kRocket: {
            // On the screen, so the holder's removal of each spent rocket runs.
            AddAnimation* holder = AddAnimation::create();
            stage->addChild(holder);
            repeatEvery(holder, kRocketEvery, [win](AddAnimation* a, Node* target) {
                a->addRoketAnimation(target, Vec2(win.width / 2, win.height * 0.4f));
            });
            break;
        }
        case kStars: Common::showSparklingStars(stage); break;
        case kFigures: {
            // Folders that are already set are kept. The check has to come before the figures are
            // created, since their files are found through these folders.
            if (FileUtils::getInstance()->getSearchPaths().empty())
                FileUtils::getInstance()->setSearchPaths(GameApplication::searchFolders());
            AddSpineAnimation* figures = AddSpineAnimation::create();
            stage->addChild(figures);
            addFigures(figures, win);
            break;
        }
        default: log("makeEffectsScene: unknown effect %d, showing the backdrop only", which); break;
    }
    return scene;
}
