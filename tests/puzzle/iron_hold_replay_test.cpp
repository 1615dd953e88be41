// A plate's hold against its links: shipped levels' solutions replayed at a quick pace, and after
// every frame in which no board flag was written and nothing was destroyed, every plate holds as
// its links say (static on two holding screws, hinged where its one holding screw stands, free on
// none), even on the frames where it did not apply its hold again.
#include "puzzle/board_flag.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "runtime/core/object.h"
#include "tests/puzzle/board_fixture.h"
#include "tests/puzzle/replay_spread.h"

namespace boltfall::test {
namespace {

class IronHoldReplayTest : public ReplayCheck {};

// Why the plate does not hold as its links say, or empty when it does.
std::string HoldFault(const Iron& iron) {
  const rt::Rigidbody2D* rb = iron.rb.get();
  if (!rb) return {};
  const int holding = iron.HoleHasScrew();
  const bool isStatic = rb->bodyType() == rt::RigidbodyType2D::Static;
  if (holding >= 2) return isStatic ? "" : "two holding screws, not static";
  if (isStatic) return "fewer than two holding screws, static";
  const rt::HingeJoint2D* hinge = iron.hinge.get();
  if (holding == 0) return hinge ? "no holding screw, still hinged" : "";
  const Screw_Hole& link = iron.screws_holes.at(size_t(iron.FindHoleHasScrew()));
  if (!hinge || !link.hole) return {};
  if (!hinge->enabled()) return "one holding screw, hinge off";
  if (hinge->connectedBody() != link.hole->rb.get()) return "hinged on another hole than its holding screw's";
  if (hinge->anchor() != rt::Vec2(link.anchorX, link.anchorY)) return "hinged at another point than its holding screw";
  return {};
}

TEST_P(IronHoldReplayTest, EveryPlateHoldsAsItsLinksSayOnEveryQuietFrame) {
  uint64_t writes = BoardFlag::Writes(), expired = rt::Object::ExpiredCount();
  int checked = 0, hinged = 0;
  Replay([&](int frame) {
    const bool quiet = writes == BoardFlag::Writes() && expired == rt::Object::ExpiredCount();
    writes = BoardFlag::Writes();
    expired = rt::Object::ExpiredCount();
    if (!quiet) return;  // a flag written after the plates' turn in the frame is taken at the next
    for (size_t i = 0; i < level().irons.size(); ++i) {
      const Iron* iron = level().irons[i].get();
      if (!iron || !iron->gameObject().activeInHierarchy()) continue;
      ASSERT_EQ(HoldFault(*iron), "") << source << " frame " << frame << " plate " << i;
      ++checked;
      hinged += iron->HoleHasScrew() == 1 && iron->hinge;
    }
  });
  EXPECT_GT(checked, 0) << source << ": no quiet frame";
  EXPECT_GT(hinged, 0) << source << ": no plate ever hung on one screw";
}

INSTANTIATE_TEST_SUITE_P(Spread, IronHoldReplayTest, kReplaySpread, ShippedLevelName);

}  // namespace
}  // namespace boltfall::test
