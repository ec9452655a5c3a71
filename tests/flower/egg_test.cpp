// Flower pictures: each kind, hardness and power type, the bloom of a replaced picture, the glow, and
// a flower without a picture going through every operation.

#include <gtest/gtest.h>

#include "engine/skeleton.h"
#include "flower/BoardModel.h"
#include "flower/Egg.h"
#include "flower_stage.h"

using namespace flower;
using eng::SkeletonAnimation;

namespace {

// Puts flowers into a running scene, drives them through their setters and reads back which
// skeleton file each shows and which animation it plays. Effects that take time are checked by
// advancing the stage to just before and just after the moment they are due. The helpers turn
// missing pictures and empty tracks into the text "none", so a test can compare them like any
// other result.
class EggTest : public testing::Test {
protected:
    flower_test::FlowerStage stage;
    eng::Scene* scene = nullptr;
    void SetUp() override {
        scene = eng::Scene::create();
        stage.run(scene);
    }
    // The returned pointer is plain, so it must not be used once the flower may have removed
    // itself; tests that wait for that watch through eng::Weak.
    Egg* add(Egg* e) {
        scene->addChild(e);
        return e;
    }
    static std::string picture(const Egg* e) {
        const SkeletonAnimation* s = e->getSkeleton();
        return s ? s->getJsonFile() : "none";
    }
    // A missing skeleton and a track with nothing on it both give "none", so this alone does not
    // tell the two apart.
    static std::string playing(const SkeletonAnimation* s, int track = 0) {
        const auto* t = s ? s->getCurrent(track) : nullptr;
        return t ? t->name : "none";
    }
    /// The pictures the flower holds, old ones on their way out included.
    static int pictures(const Egg* e) {
        int n = 0;
        // Each cast that succeeds adds one. The glow is a SkeletonAnimation too, so it is left out
        // by pointer; without a glow getGlow() is null and excludes nothing.
        for (const eng::Node* c : e->getChildren()) n += dynamic_cast<const SkeletonAnimation*>(c) && c != e->getGlow();
        return n;
    }
};

}  // namespace

TEST_F(EggTest, EachKindShowsItsPicture) {
    const struct {
        int type, number;
        const char* json;
        float scale;
        eng::Vec2 at;
    } cases[] = {
        {kPlainEgg, 3, "3egg.json", 0.9f, {30, -10}},
        {kBombEgg, 2, "bombPower2.json", 0.9f, {30, -10}},
        {kRowEgg, 4, "hony comb horinzontal4.json", 0.9f, {30, -10}},
        {kColumnEgg, 5, "hony comb vertical5.json", 0.9f, {30, -10}},
        {kCrossEgg, 1, "hony comb both side1.json", 0.9f, {30, -10}},
        {kSameNumberEgg, 8, "sun flower8.json", 0.9f, {30, -6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Egg* e = add(Egg::create());
        // The order matters: a plain flower draws its picture when the number arrives after the
        // type, while a power draws on the type call from the number it already holds.
        if (c.type == kPlainEgg) {
            e->setEggType(kPlainEgg);
            e->setEggNumber(c.number);
        } else {
            e->setEggNumber(c.number);  // a power gets its number before its type
            e->setEggType(c.type);
        }
        const SkeletonAnimation* s = e->getSkeleton();
        // Fatal because the lines below dereference s; a failure here also ends the loop, leaving
        // the later kinds unchecked.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getJsonFile(), c.json);
        // Swaps the five characters of ".json" for ".atlas": "3egg.json" has 9, so the replacement
        // starts at 4 and gives "3egg.atlas".
        EXPECT_EQ(s->getAtlasFile(), std::string(c.json).replace(std::string(c.json).size() - 5, 5, ".atlas"));
        EXPECT_TRUE(s->isLoaded()) << "the manifest lists it";
        EXPECT_FLOAT_EQ(s->getSkeletonScale(), c.scale);
        EXPECT_EQ(s->getPosition(), c.at);
        EXPECT_EQ(playing(s), "stand");
        EXPECT_TRUE(s->getCurrent(0)->loop);
        EXPECT_EQ(s->getAnimationCount(), 3) << "numbered pictures: stand, blust, attack";
    }
}

TEST_F(EggTest, APlainFlowerTakesItsTypeBeforeItsNumber) {
    Egg* e = add(Egg::create());
    e->setEggNumber(4);
    EXPECT_EQ(picture(e), "none") << "no type yet: the number alone shows nothing";
    e->setEggType(kPlainEgg);
    EXPECT_EQ(picture(e), "none");
    // The 4 given before the type is not picked up afterwards, so it has to be set again.
    e->setEggNumber(4);
    EXPECT_EQ(picture(e), "4egg.json");
    EXPECT_EQ(e->getEggNumber(), 4);
}

TEST_F(EggTest, TurningIntoAPowerBloomsTheOldPictureAway) {
    Egg* e = add(Egg::create());
    e->setEggType(kPlainEgg);
    e->setEggNumber(4);
    // Taken before the type changes, because getSkeleton() then returns the new picture. It may be
    // used only until the old one is removed.
    SkeletonAnimation* old = e->getSkeleton();
    e->setEggType(kRowEgg);
    EXPECT_EQ(picture(e), "hony comb horinzontal4.json");
    EXPECT_EQ(playing(old), "blust");
    EXPECT_EQ(old->getLocalZOrder(), 2);
    EXPECT_EQ(pictures(e), 2);
    // The two advances stop at 0.95 s and 1.05 s, either side of the one second the old picture
    // lasts.
    stage.advance(0.95);
    EXPECT_EQ(pictures(e), 2);
    stage.advance(0.1);
    EXPECT_EQ(pictures(e), 1) << "the old picture goes after 1 s";
}

TEST_F(EggTest, AHardBudCracksLayerByLayerOnOnePicture) {
    Egg* e = add(Egg::create());
    e->setEggType(kHardEgg);
    e->setHardnessLevel(3);
    SkeletonAnimation* bud = e->getSkeleton();
    ASSERT_NE(bud, nullptr);
    EXPECT_EQ(bud->getJsonFile(), "hard_egg.json");
    EXPECT_FLOAT_EQ(bud->getSkeletonScale(), 1.0f);
    // Three stands and three steps between them: 01, 01 to 02, 02, 02 to 03, 03, and 03 to flower.
    EXPECT_EQ(bud->getAnimationCount(), 6) << "the hard bud's skeleton has exactly six animations";
    EXPECT_EQ(playing(bud), "kali 01_stand") << "hardness 3 stands as the outermost bud";
    e->setHardnessLevel(2);
    EXPECT_EQ(e->getSkeleton(), bud);
    EXPECT_EQ(playing(bud), "kali 01 to kali 02");
    // The cracking step plays at once and the next stand waits behind it; the size must be known
    // before element 0 is read.
    ASSERT_EQ(bud->getQueue(0).size(), 1u);
    EXPECT_EQ(bud->getQueue(0)[0].name, "kali 02_stand");
    // No time passes since the last change, so this step takes over from one still playing instead
    // of waiting for it.
    e->setHardnessLevel(1);
    EXPECT_EQ(playing(bud), "kali 02 to kali 03");
    EXPECT_EQ(e->getHardnessLevel(), 1);
    EXPECT_EQ(e->getSkeleton(), bud);

    // Cracked open, the bud's picture (six animations) plays its last step as the flower replaces it.
    e->setEggType(kPlainEgg);
    e->setEggNumber(2);
    EXPECT_EQ(playing(bud), "kali 03 to flower");
    EXPECT_EQ(picture(e), "2egg.json");

    // Buds that start at a lower hardness go straight to their stand with no cracking step. Layer
    // numbers run against hardness: 4 minus the hardness, so 1 gives 03 and 2 gives 02.
    for (const auto& [h, anim] : std::vector<std::pair<int, std::string>>{{1, "kali 03_stand"}, {2, "kali 02_stand"}}) {
        Egg* fresh = add(Egg::create());
        fresh->setEggType(kHardEgg);
        fresh->setHardnessLevel(h);
        EXPECT_EQ(playing(fresh->getSkeleton()), anim) << "hardness " << h;
    }
}

TEST_F(EggTest, OneGlowAtMostAndAnyTypeClearsIt) {
    Egg* e = add(Egg::create());
    e->setEggType(kHardEgg);
    e->setHardnessLevel(1);
    e->setRandomlyPowered(true);
    SkeletonAnimation* glow = e->getGlow();
    ASSERT_NE(glow, nullptr);
    e->setRandomlyPowered(true);
    EXPECT_EQ(e->getGlow(), glow);
    EXPECT_EQ(glow->getLocalZOrder(), -1);
    EXPECT_EQ(glow->getJsonFile(), "Glow.json");
    EXPECT_TRUE(e->isRandomlyPowered());
    e->setEggType(kColumnEgg);
    EXPECT_EQ(e->getGlow(), nullptr);
    EXPECT_FALSE(e->isRandomlyPowered());
}

TEST_F(EggTest, BloomingAndCrushingRemoveTheFlowerOnSchedule) {
    Egg* plain = add(Egg::create());
    plain->setEggType(kPlainEgg);
    plain->setEggNumber(1);
    Egg* power = add(Egg::create());
    power->setEggNumber(3);
    power->setEggType(kColumnEgg);
    Egg* crushed = add(Egg::create());
    crushed->setEggType(kPlainEgg);
    crushed->setEggNumber(5);
    // The flowers delete themselves below, so the raw pointers are good only until the first
    // advance.
    eng::Weak<Egg> a = plain, b = power, c = crushed;
    plain->removeEgg();
    power->removeEgg();
    crushed->breakEgg();
    EXPECT_EQ(playing(plain->getSkeleton()), "blust");
    EXPECT_EQ(playing(power->getSkeleton()), "attack");
    EXPECT_EQ(playing(crushed->getSkeleton()), "attack");
    // The clock reads 0.45, 0.55, 1.35 and 1.45 s after the four advances, bracketing 0.5 s for
    // crushing and 1.4 s for blooming.
    stage.advance(0.45);
    EXPECT_TRUE(c.get());
    stage.advance(0.1);
    EXPECT_FALSE(c.get()) << "crushed: gone after 0.5 s";
    stage.advance(0.8);
    EXPECT_TRUE(a.get() && b.get());
    stage.advance(0.1);
    EXPECT_FALSE(a.get() || b.get()) << "bloomed: gone after 1.4 s";
}

TEST_F(EggTest, AFlowerWithoutAPictureGoesThroughEveryOperation) {
    // A flower the odds gave no kind, and one whose skeleton file is missing.
    Egg* none = add(Egg::create());
    Egg* missing = add(Egg::create());
    // Leaves a skeleton that exists but is not loaded, a different case from the null skeleton of
    // the other flower.
    missing->addSkeletonAnim("no such flower");
    ASSERT_NE(missing->getSkeleton(), nullptr);
    EXPECT_FALSE(missing->getSkeleton()->isLoaded());
    for (Egg* e : {none, missing}) {
        e->setHardnessLevel(0);
        e->setRandomlyPowered(true);
        e->setRandomlyPowered(false);
        e->createStem(kHorizontal, scene);
        e->moveStemsWithEgg(eng::Vec2(100, 100), 0.2f);
        e->removeStem(kHorizontal);
        // Comes last because it starts the flower's removal; the flowers still exist when the weak
        // handles are taken, as no time has passed.
        e->removeEgg();
    }
    eng::Weak<Egg> a = none, b = missing;
    Egg* broken = add(Egg::create());
    eng::Weak<Egg> c = broken;
    broken->setHardnessLevel(1);
    broken->setHardnessLevel(0);  // the cracking step with the picture already gone is skipped alike
    broken->breakEgg();
    // Long enough for both schedules, 1.4 s for the two bloomed flowers and 0.5 s for the crushed
    // one.
    stage.advance(1.5);
    EXPECT_FALSE(a.get() || b.get() || c.get()) << "each still removes itself on schedule";
}

TEST_F(EggTest, PictureNames) {
    EXPECT_EQ(Egg::pictureName(kPlainEgg, 7), "7egg");
    // The hard bud's name carries no number, so the -1 leaves no trace in it.
    EXPECT_EQ(Egg::pictureName(kHardEgg, -1), "hard_egg");
    EXPECT_EQ(Egg::pictureName(kNoKind, 3), "");
    EXPECT_EQ(Egg::hardStandAnimation(0), "kali 03_stand") << "any other hardness stands as the last bud";
}
