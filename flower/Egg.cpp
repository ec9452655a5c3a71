/*
 * Draws a flower and the marks of its matches with skeleton animations. Egg owns the flower
 * picture, its glow and up to two stems that hang in another node; EggsSequence stands on one cell
 * and holds a marker with a length label for each direction. The pictures are kept in weak slots,
 * which the methods test before use. A picture that is leaving plays a last animation and removes
 * itself after a fixed delay, and its slot can take a new one meanwhile.
 */
#include "flower/Egg.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "engine/sys.h"
#include "flower/BoardModel.h"

namespace {

eng::SkeletonAnimation* loadSkeleton(const std::string& name, float scale) {
    return eng::SkeletonAnimation::createWithJsonFile(name + ".json", name + ".atlas", scale);
}

// Plays an animation once and removes the picture after `seconds`.
void playAndRemove(eng::SkeletonAnimation* picture, int track, const char* animation, float seconds) {
    picture->setAnimation(track, animation, false);
    picture->runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create()));
}

}  // namespace

// ---------------------------------------------------------------- Egg

Egg* Egg::create() { return eng::createWith<Egg>(); }

// A layer ignores its anchor point when positioned by default; switching that off makes the
// flower's position mean its centre.
bool Egg::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(kWidth, kHeight));
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    return true;
}

// Three ints of at most 11 characters and the fixed words come to 64 characters, so the buffer
// holds the longest text.
std::string Egg::describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "type %d number %d hardness %d%s", eggType, eggNumber, hardnessLevel,
                  randomlyPowered ? " glowing" : "");
    return buf;
}

// The results are file names without extension, so their spelling has to match the assets. Type 0
// with number 4 gives "4egg". The hard flower has one picture for all numbers, which is why
// callers pass 0 for it.
std::string Egg::pictureName(int type, int number) {
    const std::string n = std::to_string(number);
    switch (type) {
        case flower::kPlainEgg: return n + "egg";
        case flower::kHardEgg: return "hard_egg";
        case flower::kBombEgg: return "bombPower" + n;
        case flower::kRowEgg: return "hony comb horinzontal" + n;
        case flower::kColumnEgg: return "hony comb vertical" + n;
        case flower::kCrossEgg: return "hony comb both side" + n;
        case flower::kSameNumberEgg: return "sun flower" + n;
        default: return {};
    }
}

// The picture number runs against the hardness: 3 stands as "kali 01", 2 as "kali 02", and any
// other value as "kali 03".
std::string Egg::hardStandAnimation(int hardness) {
    const char digit = hardness == 3 ? '1' : hardness == 2 ? '2' : '3';
    return std::string("kali 0") + digit + "_stand";
}

// A power flower is drawn at once from the current number, so the number has to be set before the
// type. A plain flower is drawn by setEggNumber and a hard one by setHardnessLevel, so for those
// this call loads no picture. Any change of type also takes the glow away.
void Egg::setEggType(int type) {
    eggType = type;
    if (flower::isPowerType(type)) {
        addSkeletonAnim(pictureName(type, eggNumber));
    } else if (type == flower::kPlainEgg) {
        eng::log("normal egg edded in freez");
    }
    setRandomlyPowered(false);
}

// A plain flower needs its type set before this call, or no picture is loaded. On a power flower
// the new number is stored but the picture stays.
void Egg::setEggNumber(int number) {
    if (eggType == flower::kPlainEgg) addSkeletonAnim(pictureName(flower::kPlainEgg, number));
    eggNumber = number;
}

// A lower level changes the present picture in place; an equal or higher one loads a new picture.
// The change played depends on the old level alone, so picture and level agree when the hardness
// falls one step at a time. From 1, the bud opens and no standing loop follows.
void Egg::setHardnessLevel(int hardness) {
    if (hardness < hardnessLevel) {
        if (eng::SkeletonAnimation* picture = skeleton.get()) {
            if (hardnessLevel == 3) {
                picture->setAnimation(0, "kali 01 to kali 02", false);
                picture->addAnimation(0, "kali 02_stand", true);
            } else if (hardnessLevel == 2) {
                picture->setAnimation(0, "kali 02 to kali 03", false);
                picture->addAnimation(0, "kali 03_stand", true);
            } else if (hardnessLevel == 1) {
                picture->setAnimation(0, "kali 03 to flower", false);
            }
        }
        hardnessLevel = hardness;
        return;
    }
    // Stored before loading, because addSkeletonAnim picks the standing animation from
    // hardnessLevel.
    hardnessLevel = hardness;
    addSkeletonAnim(pictureName(flower::kHardEgg, 0));
}

// The old picture stays for one second at z 2, above the new one at z 1, so its burst covers the
// swap.
void Egg::addSkeletonAnim(const std::string& name) {
    if (eng::SkeletonAnimation* old = skeleton.get()) {
        // The hard flower's picture is recognised by its six animations, matching the three stands
        // and three changes played on it here; other pictures play "blust".
        old->setAnimation(0, old->getAnimationCount() == 6 ? "kali 03 to flower" : "blust", false);
        old->setLocalZOrder(2);
        old->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::RemoveSelf::create()));
    }
    eng::log("File Name : %s", name.c_str());
    // Judged by the name rather than eggType, since setHardnessLevel loads this picture without
    // looking at the type.
    const bool hard = name == pictureName(flower::kHardEgg, 0);
    eng::SkeletonAnimation* picture = loadSkeleton(name, hard ? 1.0f : 0.9f);
    picture->setAnimation(0, hard ? hardStandAnimation(hardnessLevel) : "stand", true);
    picture->setPosition(eggType == flower::kSameNumberEgg ? eng::Vec2(30, -6) : eng::Vec2(30, -10));
    addChild(picture, 1);
    skeleton = picture;
}

// Switching on twice reuses the glow already there. Switching off removes it and empties the slot,
// so the next switch on loads a fresh one, behind the flower at z -1.
void Egg::setRandomlyPowered(bool on) {
    if (on) {
        if (eng::SkeletonAnimation* glow = glowSprite.get()) {
            glow->setVisible(true);
        } else {
            glow = loadSkeleton("Glow", 1.05f);
            glow->setAnimation(0, "animation", true);
            glow->setPosition(30, -2);
            addChild(glow, -1);
            glowSprite = glow;
        }
    } else if (eng::SkeletonAnimation* glow = glowSprite.get()) {
        glow->removeFromParent();
        glowSprite.reset();
    }
    randomlyPowered = on;
}

// The whole flower drifts by (10, 10) for half a second and then goes. Unlike removeEgg, this
// leaves the stems alone.
void Egg::breakEgg() {
    if (eng::SkeletonAnimation* picture = skeleton.get()) picture->setAnimation(0, "attack", false);
    runAction(eng::Sequence::create(eng::MoveBy::create(0.5f, eng::Vec2(10, 10)), eng::RemoveSelf::create()));
}

void Egg::removeEgg() {
    if (eng::SkeletonAnimation* picture = skeleton.get())
        picture->setAnimation(0, eggType == flower::kPlainEgg || eggType == flower::kBombEgg ? "blust" : "attack", false);
    eng::log("Egg To Remove Row : %d , Col : %d , Type : %d", row, column, eggType);
    // The stems are children of the node given to createStem, so they would not go away with the
    // flower.
    removeStem(kHorizontal);
    removeStem(kVertical);
    runAction(eng::Sequence::create(eng::DelayTime::create(1.4f), eng::RemoveSelf::create()));
}

eng::Vec2 Egg::worldCentre() const {
    return convertToWorldSpace(eng::Vec2(kWidth / 2, kHeight / 2));
}

// One stem per direction: a second call while the first is still held changes nothing. The place
// is worked out in world space, so the parent can be any node in the scene.
void Egg::createStem(Direction direction, eng::Node* parent) {
    eng::log("Create Stem");
    eng::Weak<eng::SkeletonAnimation>& slot = direction == kHorizontal ? horizontalStem : verticalStem;
    if (slot.get() || !parent) {
        eng::log("Create Stem End");
        return;
    }
    const bool horizontal = direction == kHorizontal;
    eng::SkeletonAnimation* stem = loadSkeleton(horizontal ? "stem_green" : "stem_yellow", 0.85f);
    // These offsets are repeated in moveStemsWithEgg and must stay equal, or a stem would shift
    // against its flower on the first move.
    const eng::Vec2 world = worldCentre() + (horizontal ? eng::Vec2(35, -43) : eng::Vec2(0, -3));
    stem->setPosition(parent->convertToNodeSpace(world));
    // Track 1 is also the one removeStem plays on, so the burst replaces this loop.
    stem->setAnimation(1, horizontal ? "stem stand" : "stand", true);
    // Stems in odd columns are mirrored left to right.
    if (column % 2 == 1) stem->setScaleX(-stem->getScaleX());
    parent->addChild(stem);
    slot = stem;
    eng::log("Create Stem End");
}

// The point is the flower's coming centre in world space. Stems do not hang under the flower, so
// they need their own move, with the same duration as the flower's to stay together.
void Egg::moveStemsWithEgg(const eng::Vec2& point, float seconds) {
    const struct {
        eng::SkeletonAnimation* stem;
        eng::Vec2 offset;
    } stems[] = {{verticalStem.get(), eng::Vec2(0, -3)}, {horizontalStem.get(), eng::Vec2(35, -43)}};
    for (const auto& s : stems) {
        if (!s.stem) continue;
        // An earlier move still running would pull the stem towards its old target.
        s.stem->stopAllActions();
        eng::Node* parent = s.stem->getParent();
        const eng::Vec2 to = parent ? parent->convertToNodeSpace(point + s.offset) : point + s.offset;
        s.stem->runAction(eng::MoveTo::create(seconds, to));
    }
}

void Egg::removeStem(Direction direction) {
    eng::log("Remove Stem");
    eng::Weak<eng::SkeletonAnimation>& slot = direction == kHorizontal ? horizontalStem : verticalStem;
    if (eng::SkeletonAnimation* stem = slot.get()) {
        playAndRemove(stem, 1, direction == kVertical ? "blust yellow" : "stem blust", 1.0f);
        // The slot is freed at once, so createStem can add a new stem while this one bursts for
        // its last second.
        slot.reset();
    }
    eng::log("Remove Stem End");
}

void Egg::removeCall() { removeFromParent(); }

// t is 0..7 and n is 1..8; t survives when the sum is at most 7. So 1 comes from 6 of the 64
// pairs, 2 from 5, down to 6 from a single pair, and 7 never. The other 43 pairs give 0.
int Egg::getRandomEggType() {
    const int t = int(eng::sys::lrand48() % 8);
    const int n = int(eng::sys::lrand48() % 8) + 1;
    eng::log("Random type %d , Number %d", t, n);
    return t + n <= 7 ? t : 0;
}

// ---------------------------------------------------------------- EggsSequence

EggsSequence* EggsSequence::create(int row, int column) { return eng::createWith<EggsSequence>(row, column); }

// The layer has a cell's size and zero alpha, so it shows nothing but its children. The row and
// column are the origin from which marker offsets are counted.
bool EggsSequence::init(int r, int c) {
    if (!initWithColor(eng::Color4B(100, 0, 0, 0), 70, 80)) return false;
    row = r;
    column = c;
    return true;
}

// Only forgets the direction's marker, label, length and flowers. The marker node itself has to be
// removed, or set to remove itself, by the caller first.
void EggsSequence::reset(Direction d) {
    if (d == kHorizontal) {
        horizontalLength = 0;
        horizontalMarker.reset();
        horizontalLabel.reset();
        horizontalEggs.clear();
    } else {
        verticalLength = 0;
        verticalMarker.reset();
        verticalLabel.reset();
        verticalEggs.clear();
    }
}

// Replaces what the direction had; an empty list just removes it. The marker sits on the last
// flower, not on this cell. From column 2 to a last flower in column 5 of the same row, x is 70 *
// 3 + 42 = 252 and y is 0. A column sequence from row 1 to row 4 gives x 35 and y 80 * 3 - 7 =
// 233.
void EggsSequence::setSequence(Direction d, const std::vector<Egg*>& flowers) {
    removeSequence(d);
    if (flowers.empty()) return;
    const bool horizontal = d == kHorizontal;
    Egg* last = flowers.back();
    eng::SkeletonAnimation* marker = loadSkeleton(horizontal ? "kali green" : "kali yellow", 1.0f);
    // The label here and the heart in animateKali are placed by shares of this size, so it is set
    // before they are.
    marker->setContentSize(last->getContentSize());
    marker->setScale(1.1f);
    const float x = 70.0f * float(last->getColumn() - column) + (horizontal ? 42.0f : 35.0f);
    const float y = 80.0f * float(last->getRow() - row) - (horizontal ? 0.0f : 7.0f);
    marker->setPosition(x, y);
    const eng::Vec2 bob = horizontal ? eng::Vec2(0, 3) : eng::Vec2(0, 2);
    // Each bob is followed by its exact opposite, so the marker does not creep away.
    marker->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(1.0f, bob), eng::MoveBy::create(1.0f, -bob))));
    addChild(marker);

    eng::Label* label = eng::Label::createWithTTF(std::to_string(flowers.size()), "ObelixPro-cyr.ttf",
                                                  horizontal ? 18.0f : 17.0f);
    label->enableOutline(eng::Color4B(0, 0, 0, 180), 2);
    const eng::Size ms = marker->getContentSize();
    if (horizontal) {
        label->setPosition(0.38f * ms.width, 0.78f * ms.height);
        label->setRotation(-15);
        label->setTextColor(eng::Color4B(255, 255, 26, 220));
    } else {
        label->setPosition(-0.26f * ms.width, 1.14f * ms.height);
        label->setRotation(15);
    }
    marker->addChild(label);

    // Weak references, because a flower may leave the board while the sequence still lists it.
    std::vector<eng::Weak<Egg>> list(flowers.begin(), flowers.end());
    if (horizontal) {
        horizontalLength = int(flowers.size());
        horizontalMarker = marker;
        horizontalLabel = label;
        horizontalEggs = std::move(list);
    } else {
        verticalLength = int(flowers.size());
        verticalMarker = marker;
        verticalLabel = label;
        verticalEggs = std::move(list);
    }
}

// The marker goes immediately, without the burst that enableAndBlastSequence plays.
void EggsSequence::removeSequence(Direction d) {
    eng::log("Removing Sequence Row, COlumn , %d, %d", row, column);
    if (eng::SkeletonAnimation* marker = getMarker(d)) {
        marker->removeFromParent();
        reset(d);
    }
}

void EggsSequence::removeSequence() { removeFromParent(); }

// The direction is reset while the marker is still playing its last 0.5 or 0.6 seconds, so
// setSequence can already place a new one.
void EggsSequence::enableAndBlastSequence(Direction d) {
    eng::log(" Inside Enable and Blast Sequence , Seq Length:: %d , %d", horizontalLength, verticalLength);
    eng::log("INside Enable and Blast Direction :: %d , %d , %d", int(d), row, column);
    if (eng::SkeletonAnimation* marker = getMarker(d)) {
        eng::log(d == kHorizontal ? "Horizontal sequence blasted" : "Vertical sequence blasted");
        playAndRemove(marker, 1, "attack", d == kHorizontal ? 0.5f : 0.6f);
        reset(d);
    }
    eng::log(" Inside Enable and Blast Sequence End");
}

// The flowers swell one after another, 0.4 seconds each. With four of them the last finishes at
// 1.6 seconds, when animateKali takes over, and a repeat begins at 2.6. The label is shrunk to
// nothing until animateKali brings it back.
void EggsSequence::animateSequenceForHelpLevel(Direction d, bool repeat) {
    eng::log("Animate Sequence For Help Level");
    eng::log("Animate Sequence For Help Level 2");
    if (eng::Label* label = getLabel(d)) label->setScale(0.0f);
    const auto& eggs = d == kHorizontal ? horizontalEggs : verticalEggs;
    for (size_t i = 0; i < eggs.size(); ++i) {
        if (Egg* e = eggs[i].get())
            e->runAction(eng::Sequence::create(eng::DelayTime::create(0.4f * float(i)), eng::ScaleTo::create(0.2f, 1.3f),
                                               eng::ScaleTo::create(0.2f, 1.0f)));
    }
    eng::log("Animate Sequence For Help Level 3");
    const float n = float(eggs.size());
    eng::Action* kali = eng::Sequence::create(eng::DelayTime::create(0.4f * n),
                                              eng::CallFunc::create([this, d] { animateKali(d); }));
    // Tags 101 and 100 let stopSequenceAnimation cancel the pending steps, including a repeat that
    // would otherwise schedule itself again each round.
    kali->setTag(101);
    runAction(kali);
    if (repeat) {
        eng::log("Animate Sequence For Help Level 4");
        // The extra second leaves room for the marker's pulse in animateKali, which takes 0.9
        // seconds.
        eng::Action* again = eng::Sequence::create(eng::DelayTime::create(0.4f * n + 1.0f),
                                                   eng::CallFunc::create([this, d] { animateSequenceForHelpLevel(d, true); }));
        again->setTag(100);
        runAction(again);
    }
}

// Runs after a delay, so the marker may have gone by then. The heart uses the same shares of the
// marker's size as the label in setSequence, and therefore bursts over the number.
void EggsSequence::animateKali(Direction d) {
    eng::SkeletonAnimation* marker = getMarker(d);
    if (!marker) return;
    const eng::Size ms = marker->getContentSize();
    eng::SkeletonAnimation* heart = loadSkeleton("Heart Effect", 0.7f);
    heart->setAnimation(0, "animation", false);
    heart->setPosition(d == kHorizontal ? eng::Vec2(0.38f * ms.width, 0.78f * ms.height)
                                        : eng::Vec2(-0.26f * ms.width, 1.14f * ms.height));
    heart->runAction(eng::Sequence::create(eng::DelayTime::create(0.4f), eng::RemoveSelf::create()));
    marker->addChild(heart, 5);
    if (eng::Label* label = getLabel(d))
        label->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::ScaleTo::create(0.2f, 1.4f),
                                               eng::ScaleTo::create(0.2f, 1.0f)));
    marker->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f), eng::DelayTime::create(0.5f),
                                            eng::ScaleTo::create(0.2f, 1.0f)));
}

// The tags are shared by both directions, so pending rounds of either one end here, while scales
// are restored for the given direction alone. The marker's actions are left running, because
// stopping them would also end its endless bob.
void EggsSequence::stopSequenceAnimation(Direction d) {
    stopAllActionsByTag(100);
    stopAllActionsByTag(101);
    if (eng::Label* label = getLabel(d)) {
        label->stopAllActions();
        label->setScale(1.0f);
    }
    for (const auto& w : d == kHorizontal ? horizontalEggs : verticalEggs) {
        if (Egg* e = w.get()) {
            // This ends everything the flower is running, moves included. The scale is then set
            // back, since the swelling may have been cut off halfway.
            e->stopAllActions();
            e->setScale(1.0f);
        }
    }
}

void EggsSequence::printLength() { eng::log("Hor Seq Length : %d, %d", horizontalLength, verticalLength); }

// ---------------------------------------------------------------- Bunny

Bunny* Bunny::createBunny() { return eng::createWith<Bunny>(); }
