// A screw put back into a plate's hole while the plate hangs on another screw: when the plate hangs
// just as it started, the screw pins it as the set-up did and the move is a sure one, in the rules
// model and in the game alike. Pinned away from its screw point (the plate snaps over when it is
// next let go), or by the screw it hung on (it drops while that screw moves), the move is left to
// physics.
#include <cmath>

#include "puzzle/hole_cover.h"
#include "puzzle/rules_model.h"
#include "runtime/physics/physics_world.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

enum : int { kBarTop = 0, kBarBottom = 1, kFreeLeft = 2, kFreeRight = 3, kFreeBelow = 4 };

struct ReHoldCase {
  const char* name;
  float bottomX;  // the lower screw; the upper one stands at (0, 1)
  int backFrom;   // the screw put back into the lower hole: the one moved away, or the upper one
  bool sure;      // it pins the plate where it started
};

// A bar on two screws, hanging on the upper one alone in the pose it starts in only when the lower
// screw stands straight below. Hole 4 lies under the bar once it hangs on the lower screw.
std::string BarLevel(float bottomX) {
  const float dx = -bottomX, dy = 2;
  const float length = std::hypot(dx, dy);
  const float rotation = std::atan2(dy, dx) * 180 / 3.14159265f;
  const std::string holes = "[[" + std::to_string(length / 2) + ", 0], [" + std::to_string(-length / 2) + ", 0]]";
  return LevelJson("[{\"x\": 0, \"y\": 1, \"screw\": true}, {\"x\": " + std::to_string(bottomX) +
                       ", \"y\": -1, \"screw\": true}, {\"x\": -2, \"y\": -2.6}, {\"x\": 2, \"y\": -2.6}, {\"x\": 0, \"y\": -2.6}]",
                   {Capsule(bottomX / 2, 0, length + 0.64f, rotation, 0, holes)});
}

class ReHoldTest : public BoardFixture, public ::testing::WithParamInterface<ReHoldCase> {};

TEST_P(ReHoldTest, AScrewPutBackWherePlateStartedIsASureMove) {
  const ReHoldCase& c = GetParam();
  const puzzle::LevelData data = puzzle::ParseLevel(BarLevel(c.bottomX), "bar.json");
  const puzzle::RulesModel model(data);
  puzzle::State s = model.Apply(model.Initial(), {kBarBottom, kFreeLeft});
  ASSERT_TRUE(model.IsLegal(s, {c.backFrom, kBarBottom})) << "the bar's plate hole still lies over the lower hole";
  puzzle::MoveEffects back;
  s = model.Apply(s, {c.backFrom, kBarBottom}, &back);
  EXPECT_EQ(back.ambiguous, !c.sure);
  EXPECT_TRUE(model.Holds(s, kBarBottom));
  if (c.backFrom != kBarTop) s = model.Apply(s, {kBarTop, kFreeRight});
  ASSERT_NE(s.Pose(0), puzzle::kFallen);
  EXPECT_FALSE(model.CanEnter(s, kFreeBelow)) << "the bar hangs from the lower screw over hole 4";
  if (!c.sure) return;

  // The game plays the same moves to the same board.
  Open({BarLevel(c.bottomX)});
  Move(kBarBottom, kFreeLeft);
  Move(kFreeLeft, kBarBottom);
  ASSERT_TRUE(hole(kBarBottom).hasScrew);
  Move(kBarTop, kFreeRight, 4);  // balanced over the lower screw, the bar topples and swings down
  EXPECT_EQ(iron(0).HoleHasScrew(), 1);
  const Screw_Hole* lower = iron(0).GetScrew_Hole(hole(kBarBottom).screw.get());
  ASSERT_NE(lower, nullptr);
  EXPECT_TRUE(lower->hasScrew) << "the lower screw holds the bar";
  EXPECT_FALSE(CoverAt(engine.system<rt::PhysicsWorld>(), hole(kFreeBelow).transform().position().xy(), play().ironLayerMask,
                       play().ironHoleLayerMask)
                   .ScrewMayEnter())
      << "the bar hangs over hole 4 as the model says";
}

INSTANTIATE_TEST_SUITE_P(Bars, ReHoldTest,
                         ::testing::Values(ReHoldCase{"StraightBelow", 0, kFreeLeft, true},
                                           ReHoldCase{"OffToTheSide", 0.1f, kFreeLeft, false},
                                           // Lifted, the upper screw lets the bar drop until it is in.
                                           ReHoldCase{"UpperScrewMovedDown", 0, kBarTop, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace boltfall::test
