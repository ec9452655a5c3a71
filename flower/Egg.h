#pragma once
// One flower of the flower game (a numbered flower, a hard bud or a power flower) with its
// skeleton picture, glow and stems; the per-cell run marker; the tutorial's removal record; and the
// placeholder bunny. Every picture operation skips a picture that is not there.

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "flower/BoardModel.h"

namespace eng {
class Label;
class SkeletonAnimation;
}  // namespace eng

/// Run directions.
enum Direction { kHorizontal = 0, kVertical = 1 };

class Egg : public eng::Layer {
public:
    static constexpr float kWidth = flower::kFlowerWidth, kHeight = flower::kFlowerHeight;

    static Egg* create();
    bool init() override;
    const char* typeName() const override { return "Egg"; }
    std::string describe() const override;

    void setEggType(int type);
    /// A plain flower (type 0 at this moment) shows the picture of the new number.
    void setEggNumber(int number);
    /// Below the current hardness plays the cracking step of the current picture; otherwise shows the
    /// hard bud of the new hardness.
    void setHardnessLevel(int hardness);
    /// Replaces the picture: the old one blooms ("kali 03 to flower" for the six-animation hard bud,
    /// else "blust") and goes after 1 s; the new one plays its standing animation.
    void addSkeletonAnim(const std::string& name);
    void setRandomlyPowered(bool on);

    bool isRandomlyPowered() const { return randomlyPowered; }
    int getEggNumber() const { return eggNumber; }
    int getEggType() const { return eggType; }
    int getHardnessLevel() const { return hardnessLevel; }
    int getRow() const { return row; }
    int getColumn() const { return column; }
    void setRow(int r) { row = r; }
    void setColumn(int c) { column = c; }

    /// Crushed by a rising row: "attack", a small slide, then it removes itself after 0.5 s.
    void breakEgg();
    /// Blooms away: "blust" (plain and bomb) or "attack", the stems go, it removes itself after 1.4 s.
    void removeEgg();
    void createStem(Direction direction, eng::Node* parent);
    /// Moves both stems with the flower; `point` is its new world centre.
    void moveStemsWithEgg(const eng::Vec2& point, float seconds);
    void removeStem(Direction direction);
    void removeCall();
    void setNextEgg(bool) {}
    int getRandomEggType();

    /// The picture name of a type and number ("3egg", "bombPower2", "hard_egg"), empty for a type
    /// that has none.
    static std::string pictureName(int type, int number);
    /// The standing animation of the hard bud at a hardness ("kali 01_stand" at hardness 3).
    static std::string hardStandAnimation(int hardness);

    eng::SkeletonAnimation* getSkeleton() const { return skeleton.get(); }
    eng::SkeletonAnimation* getGlow() const { return glowSprite.get(); }
    eng::SkeletonAnimation* getStem(Direction d) const { return d == kHorizontal ? horizontalStem.get() : verticalStem.get(); }

    int eggNumber = -1;
    int row = -1, column = -1;
    int eggType = -1;
    int hardnessLevel = 0;
    bool randomlyPowered = false;
    eng::Weak<eng::SkeletonAnimation> glowSprite;
    eng::Weak<eng::SkeletonAnimation> horizontalStem, verticalStem;
    eng::Weak<eng::SkeletonAnimation> skeleton;

private:
    eng::Vec2 worldCentre() const;
};

/// The run marker of one cell: a bud with the length of the row or column run it ends.
class EggsSequence : public eng::LayerColor {
public:
    static EggsSequence* create(int row, int column);
    bool init(int row, int column);
    const char* typeName() const override { return "EggsSequence"; }

    void setSequence(Direction direction, const std::vector<Egg*>& flowers);
    void removeSequence(Direction direction);
    /// Removes the whole marker layer.
    void removeSequence();
    void enableAndBlastSequence(Direction direction);
    void animateSequenceForHelpLevel(Direction direction, bool repeat);
    void animateKali(Direction direction);
    void stopSequenceAnimation(Direction direction);
    void printLength();

    int getLength(Direction d) const { return d == kHorizontal ? horizontalLength : verticalLength; }
    eng::SkeletonAnimation* getMarker(Direction d) const { return d == kHorizontal ? horizontalMarker.get() : verticalMarker.get(); }
    eng::Label* getLabel(Direction d) const { return d == kHorizontal ? horizontalLabel.get() : verticalLabel.get(); }

    int row = 0, column = 0;
    int horizontalLength = 0, verticalLength = 0;
    eng::Weak<eng::SkeletonAnimation> horizontalMarker, verticalMarker;
    eng::Weak<eng::Label> horizontalLabel, verticalLabel;
    std::vector<eng::Weak<Egg>> horizontalEggs, verticalEggs;

private:
    void reset(Direction direction);
};

/// The tutorial's record of one removed run.
struct RemoveEggsSequence {
    RemoveEggsSequence(Direction d, std::vector<Egg*> segment, std::vector<Egg*> removed)
        : direction(d), segmentEggs(std::move(segment)), eggsToRemove(std::move(removed)) {}
    Direction direction;
    std::vector<Egg*> segmentEggs;
    std::vector<Egg*> eggsToRemove;
};

/// A placeholder character with no content and no behaviour.
class Bunny : public eng::Layer {
public:
    static Bunny* createBunny();
    bool init() override { return eng::Layer::init(); }
    const char* typeName() const override { return "Bunny"; }
    void initComponents() {}
    void createComponents() {}
    void dropEggAni() {}
    void moveBunny(int) {}
    void onBunnyReachedCell() {}
    void normalBunny() {}
    void resetSinceMoveTime() {}
};
