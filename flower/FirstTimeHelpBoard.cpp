// The tutorial's board pictures: stems between neighbouring flowers, the length markers on the last
// cell of every row and column stretch, and the watering jug that walks each removed run, spilling
// water on every flower it takes.

#include <algorithm>
#include <set>
#include <utility>

#include "app/SoundController.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "flower/Board.h"
#include "flower/Egg.h"
#include "flower/FirstTimeHelp.h"

using namespace flower;

namespace {
// The model gives directions as ints; 0 is horizontal and any other value counts as vertical.
Direction directionOf(int d) { return d == 0 ? kHorizontal : kVertical; }
// A cell of the board that is no hole and holds a flower.
bool holdsFlower(const BoardModel& b, int r, int c) {
    // The bounds test runs first, so callers may ask about c + 1 or r + 1 past the edge and simply
    // get false.
    return BoardModel::inside(r, c) && b.cell(r, c).type != kHoleCell && !b.cell(r, c).isEmpty();
}
}  // namespace

EggsSequence* FirstTimeHelp::markerAt(int row, int column) const {
    if (!BoardModel::inside(row, column)) return nullptr;
    return cellMarkers[size_t(row * kColumns + column)];
}

// ---------------------------------------------------------------- stems

void FirstTimeHelp::addStemsIfNecessary() {
    eng::log("Add Stem Function Start");
    const BoardModel& b = model.board();
    // The top row gets none.
    for (int r = 0; r < kRows - 1; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // A flower owns the stem to its right and the one to the flower above it, so a
            // neighbouring pair is handled once, from its left or lower flower.
            if (!holdsFlower(b, r, c)) continue;
            Egg* egg = eggOf(b.cell(r, c).flower);
            if (!egg) continue;
            if (holdsFlower(b, r, c + 1)) egg->createStem(kHorizontal, stemsNode);
            if (holdsFlower(b, r + 1, c)) egg->createStem(kVertical, stemsNode);
        }
    }
    eng::log("Add Stem Function End");
}

void FirstTimeHelp::removeStemsIfNecessary() {
    const BoardModel& b = model.board();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Unlike the adding pass, this one visits the top row too. A stem is dropped by its
            // owner as soon as the neighbour it reached towards is gone or is a hole.
            Egg* egg = b.cell(r, c).isEmpty() ? nullptr : eggOf(b.cell(r, c).flower);
            if (!egg) continue;
            if (egg->getStem(kHorizontal) && !holdsFlower(b, r, c + 1)) egg->removeStem(kHorizontal);
            if (egg->getStem(kVertical) && !holdsFlower(b, r + 1, c)) egg->removeStem(kVertical);
        }
    }
}

// ---------------------------------------------------------------- length markers

void FirstTimeHelp::removeUnusedSequences() {
    // The direction is part of the key because one cell can end both a row and a column stretch. A
    // row stretch ending at row 0, column 4 gives {4, 0}, which protects only the horizontal
    // marker of that cell.
    std::set<std::pair<int, int>> ends;  // (cell index, direction) of every stretch's last flower
    for (const Stretch& s : model.board().stretches()) {
        const Flower& last = model.board().flower(s.flowers.back());
        ends.insert({last.row * kColumns + last.column, s.direction});
    }
    for (size_t i = 0; i < cellMarkers.size(); ++i)
        for (int d = 0; d < 2; ++d)
            if (cellMarkers[i]->getMarker(directionOf(d)) && !ends.count({int(i), d}))
                cellMarkers[i]->removeSequence(directionOf(d));
}

void FirstTimeHelp::addNewSequneces() {
    for (const Stretch& s : model.board().stretches()) {
        const Flower& last = model.board().flower(s.flowers.back());
        EggsSequence* marker = markerAt(last.row, last.column);
        // Flowers without a picture are left out, so the list handed to the marker can be shorter
        // than the stretch; if none has one, no marker is set.
        std::vector<Egg*> eggs;
        for (int id : s.flowers)
            if (Egg* e = eggOf(id)) eggs.push_back(e);
        if (!marker || eggs.empty()) continue;
        const Direction d = directionOf(s.direction);
        // A marker that already counts these flowers is left standing.
        const auto& shown = d == kHorizontal ? marker->horizontalEggs : marker->verticalEggs;
        // Size, flowers and order must all match. If a row stretch gains a flower at its front, it
        // still ends in the same cell, but 2 shown against 3 found fails the size test and the
        // marker is set anew. A flower destroyed meanwhile reads as null through its weak
        // reference and cannot match.
        if (marker->getMarker(d) && shown.size() == eggs.size() &&
            std::equal(shown.begin(), shown.end(), eggs.begin(), [](const eng::Weak<Egg>& w, Egg* e) { return w.get() == e; }))
            continue;
        marker->setSequence(d, eggs);
    }
}

void FirstTimeHelp::checkStarted() {
    // Removal touches only cells where no stretch ends and adding only cells where one does, so
    // together they bring the markers in line with the board.
    removeUnusedSequences();
    addNewSequneces();
}

void FirstTimeHelp::housekeeping(bool markers) {
    removeStemsIfNecessary();
    // New markers are not added here; they wait for checkStarted.
    if (markers) removeUnusedSequences();
}

void FirstTimeHelp::clearMarkersOf(int id) {
    // The cell comes from the flower's own row and column, so these must still name the place
    // where it stood.
    const Flower& f = model.board().flower(id);
    if (EggsSequence* marker = markerAt(f.row, f.column)) {
        marker->removeSequence(kHorizontal);
        marker->removeSequence(kVertical);
    }
}

// ---------------------------------------------------------------- the watering jug's walk

void FirstTimeHelp::runRemoved(const RunRecord& run) {
    // The whole show is laid out now as timed actions: flower positions are read from the board
    // here, and later moves do not change the jug's path. The segment must not be empty, since its
    // last flower places both marker and jug.
    const BoardModel& b = model.board();
    const Flower& last = b.flower(run.segment.back());
    const Direction d = directionOf(run.direction);
    const float d0 = float(run.startDelay);
    const TutorialScript::Counting* counting = script.counting();

    eng::log("Sequence Index :: %d", last.row * kColumns + last.column);
    eng::log("Before Enable and blast sequence");
    if (EggsSequence* marker = markerAt(last.row, last.column)) {
        if (counting) {
            // The marker counts its flowers aloud, then its run blasts.
            marker->animateSequenceForHelpLevel(directionOf(counting->direction), false);
            SoundController::playEffectSound(counting->effect);
            // The delayed call holds the marker weakly, so it neither keeps it alive nor touches
            // it once destroyed.
            eng::Weak<EggsSequence> held = marker;
            marker->runAction(eng::Sequence::create(eng::DelayTime::create(float(counting->blastAfter)),
                                                    eng::CallFunc::create([held, d] {
                                                        if (EggsSequence* m = held.get()) m->enableAndBlastSequence(d);
                                                    })));
        } else {
            marker->enableAndBlastSequence(d);
        }
        if (d == kHorizontal) marker->setLocalZOrder(5);
        eng::Weak<EggsSequence> held = marker;
        // A horizontal marker stays raised for the run's delay plus one second, so 1 s at
        // startDelay 0. The reset also runs for vertical runs, which were not raised.
        marker->runAction(eng::Sequence::create(eng::DelayTime::create(d0 + 1), eng::CallFunc::create([held] {
                                                    if (EggsSequence* m = held.get()) m->setLocalZOrder(0);
                                                })));
        marker->printLength();
    }

    // The jug starts beside the stretch's last flower and curls in, then jumps to each taken flower
    // from the last to the first, and leaves the way it came.
    const float w = Egg::kWidth, h = Egg::kHeight;
    const eng::Vec2 end = cellCentre(last.row, last.column);
    eng::Vec2 start;
    std::vector<eng::Vec2> path;
    if (d == kHorizontal) {
        start = end + eng::Vec2(0.6f * w, 0.4f * h);
        path = {start, start + eng::Vec2(-100, 5), start + eng::Vec2(-20, 15)};
    } else {
        start = end + eng::Vec2(0.1f * w, h);
        // The last point is measured from the flower, not from start: it lies 0.3 widths right of
        // start and 0.1 heights below it.
        path = {start, start + eng::Vec2(15, 15), end + eng::Vec2(0.4f * w, 0.9f * h)};
    }
    eng::SkeletonAnimation* dovi = eng::SkeletonAnimation::createWithJsonFile("dovi.json", "dovi.atlas", 0.35f);
    dovi->setAnimation(1, "stand", true);
    dovi->setOpacity(0);
    dovi->setPosition(start);
    // The jug waits unseen until the run's turn. With startDelay 0 it fades in from 0.2 s to 0.24
    // s and then curls in until 0.74 s.
    std::vector<eng::Action*> steps = {eng::DelayTime::create(d0 + 0.2f), eng::FadeIn::create(0.04f),
                                       eng::CardinalSplineTo::create(0.5f, path, 0.1f)};
    eng::Weak<eng::SkeletonAnimation> jug = dovi;
    // Counts back through taken while jumps is read forwards: for taken flowers 7, 8, 9 the first
    // jump goes to 9 with jumps[0]. The shorter list ends the walk. With a jump of 0.2 s each
    // visit lasts 0.7 s: 0.3 s in the air, the spill, then 0.4 s of rest.
    for (size_t i = 0; i < run.taken.size() && i < run.jumps.size(); ++i) {
        const Flower& f = b.flower(run.taken[run.taken.size() - 1 - i]);
        steps.push_back(eng::JumpTo::create(float(run.jumps[i]) + 0.1f, cellCentre(f.row, f.column) + eng::Vec2(40, 40), 40, 1));
        steps.push_back(eng::CallFunc::create([this, jug] {
            if (eng::SkeletonAnimation* j = jug.get()) spiltWaterFromJug(j);
        }));
        steps.push_back(eng::DelayTime::create(0.4f));
    }
    if (!run.taken.empty()) {
        const Flower& first = b.flower(run.taken.front());
        const eng::Vec2 at = cellCentre(first.row, first.column);
        // The time grows with the distance from the first taken flower, so the pace stays about
        // the same wherever the run lies. At x = 230 it is 260 * 0.18 / 70 / 1.8, about 0.37 s.
        if (d == kHorizontal)
            steps.push_back(eng::MoveTo::create((at.x + 30) * 0.18f / 70 / 1.8f, eng::Vec2(0, start.y)));
        else
            steps.push_back(eng::MoveTo::create((at.y + 10) * 0.18f / 70 / 1.8f, eng::Vec2(start.x + 10, -10)));
    }
    // Must stay last: nothing else here removes the jug, and with no flower taken it goes right
    // after curling in.
    steps.push_back(eng::RemoveSelf::create());
    dovi->runAction(eng::Sequence::createWithVector(steps));
    dovi->setScale(0.01f);
    // Growing runs beside the walk on its own clock, reaching full size 0.7 s from now whatever
    // the run's delay is.
    dovi->runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::ScaleTo::create(0.5f, 1)));
    addChild(dovi, 5);
}

void FirstTimeHelp::spiltWaterFromJug(eng::SkeletonAnimation* jug) {
    eng::log("Spilt water function Called");
    // Uses track 1, the one playing "stand", so the spill replaces the standing animation instead
    // of mixing with it.
    jug->setAnimation(1, "attack", false);
    const eng::Color4F orange(1, 0.55f, 0, 1);
    eng::Node* water = waterSpray(40, 100, orange, orange, 1.5f);
    // The jug lands 40 right of and 40 above a flower's centre, so shifting 40 left puts the water
    // straight above that flower.
    water->setPosition(jug->getPosition() + eng::Vec2(-40, 0));
    addChild(water, 5);
}
