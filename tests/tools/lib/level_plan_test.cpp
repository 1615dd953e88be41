/*
 * Holds the planned generator options to rules about whole lists instead of fixed values per
 * level. Options are asked for by list and index, and a level is judged against the plans just
 * before and after it, or against the same index of another list. No board is generated here, so
 * these tests say what is aimed for and not what comes out.
 */
#include "tools/lib/level_plan.h"

#include <gtest/gtest.h>

namespace {

using puzzle::LevelList;

TEST(LevelPlan, NormalListGrowsInASawToothWithARestAfterEverySpike) {
  // The bounds leave room for a neighbour on each side, so the last level of the list is only ever
  // looked at as the one after.
  for (int index = tools::kFirstGeneratedNormal; index + 1 < tools::PlannedCount(LevelList::Normal); ++index) {
    const tools::GeneratorOptions o = tools::PlannedOptions(LevelList::Normal, index);
    const tools::GeneratorOptions before = tools::PlannedOptions(LevelList::Normal, index - 1);
    const tools::GeneratorOptions after = tools::PlannedOptions(LevelList::Normal, index + 1);
    // The rules below count levels from 1, while the plan is indexed from 0.
    const int n = index + 1;
    EXPECT_GE(o.minLoss, n >= 30 ? 0.5 : 0.3) << "level " << n;
    EXPECT_TRUE(o.requireTrap) << "level " << n;
    // A spike may tie with the level before it in plates but must have more than the one after,
    // and its minimum loss must be strictly above both.
    const bool spike = o.maxPlates >= before.maxPlates && o.maxPlates > after.maxPlates && o.minLoss > before.minLoss && o.minLoss > after.minLoss;
    if (n % 5 == 0) {
      // Level 15 may be a spike without parking; from level 20 on, each spike has to want it.
      EXPECT_TRUE(spike && (o.wantParking || n < 20)) << "level " << n << " is a spike";
    }
    // Level 16 rests after spike 15; level 11 and those before it are exempt.
    if (n % 5 == 1 && n > 11) {
      EXPECT_LT(o.maxPlates, before.maxPlates) << "level " << n << " rests after the spike";
    }
    // Sizes grow along the list; a rest level is one plate under its neighbours.
    if (n >= 95) {
      EXPECT_GE(o.minPlates, 12) << "level " << n;
    }
    if (n > 200) {
      EXPECT_GE(o.minPlates, 16) << "level " << n;
      EXPECT_GE(o.minScrews, 30) << "level " << n;
    }
  }
}

TEST(LevelPlan, NeighboursLookDifferentAndHardLevelsAreBoardsOfTheirOwn) {
  for (int index = 1; index < tools::PlannedCount(LevelList::Normal); ++index) {
    // The hard list is asked at every index of the normal one, so it needs a plan for each of
    // them.
    const tools::GeneratorOptions normal = tools::PlannedOptions(LevelList::Normal, index);
    const tools::GeneratorOptions hard = tools::PlannedOptions(LevelList::Hard, index);
    const tools::GeneratorOptions previous = tools::PlannedOptions(LevelList::Normal, index - 1);
    // A change of either outline or lattice is enough; both need not differ.
    EXPECT_TRUE(normal.shape != previous.shape || normal.lattice != previous.lattice) << "level " << index + 1;
    EXPECT_NE(normal.seed, hard.seed);
    EXPECT_TRUE(hard.shape != normal.shape || hard.lattice != normal.lattice) << "hard level " << index + 1;
    EXPECT_GE(hard.minLoss, 0.6);
    // One plate of slack: beside a normal level of at most 14 plates, the hard one may stop at 13.
    EXPECT_GE(hard.maxPlates, normal.maxPlates - 1) << "hard level " << index + 1;
  }
}

TEST(LevelPlan, AroundTheParkingMotifALevelKeepsItsAimsAndBigBoardsGetMoreRoom) {
  for (int index = 19; index < tools::PlannedCount(LevelList::Normal); ++index) {
    const tools::GeneratorOptions planned = tools::PlannedOptions(LevelList::Normal, index);
    // The motif changes the options in place, so the plan is kept apart to compare with.
    tools::GeneratorOptions o = planned;
    tools::WithParkingMotif(o);
    const int n = index + 1;
    EXPECT_TRUE(o.parkingMotif && o.wantParking) << "level " << n;
    EXPECT_EQ(o.minLoss, planned.minLoss) << "level " << n;
    EXPECT_EQ(o.minPlates, planned.minPlates) << "level " << n;
    EXPECT_EQ(o.minScrews, planned.minScrews) << "level " << n;
    EXPECT_EQ(o.withKey, planned.withKey) << "level " << n;
    // Narrow outlines, and the notched one on the usual panel, give way to a roomy one that
    // neither neighbour has.
    const bool narrow = planned.shape == tools::BoardShape::Cross || planned.shape == tools::BoardShape::Diamond ||
                        planned.shape == tools::BoardShape::Tee ||
                        (planned.shape == tools::BoardShape::Notched && o.boardScale == planned.boardScale);
    // A notched board that was given a larger scale is not narrow and keeps its outline.
    if (narrow) {
      EXPECT_TRUE(o.shape != tools::BoardShape::Cross && o.shape != tools::BoardShape::Diamond && o.shape != tools::BoardShape::Tee &&
                  o.shape != tools::BoardShape::Notched)
          << "level " << n;
      // Neighbours are compared by their planned outlines, before any motif is applied to them.
      EXPECT_NE(o.shape, tools::PlannedOptions(LevelList::Normal, index - 1).shape) << "level " << n;
      if (index + 1 < tools::PlannedCount(LevelList::Normal))
        EXPECT_NE(o.shape, tools::PlannedOptions(LevelList::Normal, index + 1).shape) << "level " << n;
    } else {
      EXPECT_EQ(o.shape, planned.shape) << "level " << n;
    }
    EXPECT_NE(o.lattice, tools::HoleLattice::Mirrored) << "level " << n;
    // Proving a big board parks takes the report's own search for a straight solution.
    EXPECT_EQ(o.measure.parkingStates, tools::kReportParkingStates);
    // A plan of up to 10 plates keeps its scale exactly; from 11 on, the board must grow.
    if (planned.maxPlates > 10) {
      EXPECT_GT(o.boardScale, planned.boardScale) << "level " << n;
    } else {
      EXPECT_EQ(o.boardScale, planned.boardScale) << "level " << n;
    }
  }
}

TEST(LevelPlan, AnotherSeedDrawsOtherBoardsFromTheSamePlan) {
  // The third argument changes the draw alone: the seed differs, while plate limit and outline
  // stay as planned for that index.
  const tools::GeneratorOptions a = tools::PlannedOptions(LevelList::Challenge, 3), b = tools::PlannedOptions(LevelList::Challenge, 3, 1);
  EXPECT_NE(a.seed, b.seed);
  EXPECT_EQ(a.maxPlates, b.maxPlates);
  EXPECT_EQ(a.shape, b.shape);
}

}  // namespace
