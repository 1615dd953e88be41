// The defeat test's kept hole answers against the straightforward evaluation: a shipped level's
// solution replayed at a quick pace (plates swing and fall while holes fill and empty), and on
// every frame each kept answer equals a fresh cover query, and so does the level's defeat test.
#include "puzzle/board_outlook.h"
#include "puzzle/hole_cover.h"
#include "scenes/game_scene_run.h"
#include "tests/puzzle/board_fixture.h"
#include "tests/puzzle/replay_spread.h"

namespace boltfall::test {
namespace {

class HoleCoversReplayTest : public ReplayCheck {
 protected:
  bool FreshMayEnter(const Hole& h) {
    return CoverAt(engine.system<rt::PhysicsWorld>(), h.transform().position().xy(), play().ironLayerMask,
                   play().ironHoleLayerMask)
        .ScrewMayEnter();
  }
  // The defeat test as written down: stuck when no free hole takes a screw, else lost only when proven.
  bool FreshDefeatCondition() {
    if (record().isSuperHard) return false;
    for (const rt::Ref<Hole>& ref : level().holes) {
      const Hole* h = ref.get();
      if (h && !h->hasScrew && !h->hasLock && !h->hasAdsHole && FreshMayEnter(*h))
        return BoardOutlook::Exists() && BoardOutlook::Ins().NoWayOutFor(level());
    }
    return true;
  }
};

TEST_P(HoleCoversReplayTest, EveryKeptAnswerIsTheFreshOneOnEveryFrame) {
  HoleCovers covers;
  int kept = 0, asked = 0, defeatFrames = 0;
  Replay([&](int frame) {
    rt::PhysicsWorld& physics = engine.system<rt::PhysicsWorld>();
    covers.Refresh(physics, level().holes, play().ironLayerMask, play().ironHoleLayerMask);
    for (size_t i = 0; i < level().holes.size(); ++i) {
      const Hole* h = level().holes[i].get();
      // Every third hole in turn only on odd frames: marks must wait for an ask that comes later.
      if (!h || (frame % 2 == 1 && int(i) % 3 != frame % 3)) continue;
      ++(covers.Known(i) ? kept : asked);
      ASSERT_EQ(covers.ScrewMayEnter(physics, i), FreshMayEnter(*h)) << source << " frame " << frame << " hole " << i;
    }
    if (game::CurrentGameState() == GameState::GAMEPLAY) {
      ASSERT_EQ(level().CheckDefeatCondition(), FreshDefeatCondition()) << source << " frame " << frame;
      ++defeatFrames;
    }
  });
  EXPECT_GT(defeatFrames, 0) << source << ": the defeat test was never compared";
  EXPECT_GT(asked, 0) << source << ": no answer was ever asked of the world";
  EXPECT_GT(kept, asked) << source << ": answers are asked again although nothing near their hole moved";
}

INSTANTIATE_TEST_SUITE_P(Spread, HoleCoversReplayTest, kReplaySpread, ShippedLevelName);

}  // namespace
}  // namespace boltfall::test
