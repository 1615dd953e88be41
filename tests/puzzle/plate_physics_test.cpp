// Plates on real physics: fixed on two screws, swinging on one, falling with none and never
// hinged again, counted once per entry into the counting trigger, and the win that waits for
// the game screen's gate.
#include <cmath>

#include "puzzle/range_check_iron.h"
#include "puzzle/solution_player.h"
#include "runtime/core/camera.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

class PlatePhysicsTest : public BoardFixture {
 protected:
  void SetUp() override { Open({TwoScrewLevel()}); }
  rt::Vec2 PlateCentre() { return iron(0).transform().position().xy(); }
};

TEST_F(PlatePhysicsTest, TwoScrewsHoldThePlateStillAndLinksAreMadeAtSetUp) {
  ASSERT_EQ(iron(0).screws_holes.size(), 2u);
  EXPECT_EQ(iron(0).HoleHasScrew(), 2);
  EXPECT_EQ(iron(0).rb->bodyType(), rt::RigidbodyType2D::Static);
  Seconds(1);
  EXPECT_NEAR(PlateCentre().x, 0, 1e-4);
  EXPECT_NEAR(PlateCentre().y, 0.5f, 1e-4);
  // Every link carries the plate hole's place in the plate's own coordinates.
  EXPECT_NEAR(iron(0).screws_holes[0].anchorX, -1.2f, 1e-4);
  EXPECT_NEAR(iron(0).screws_holes[1].anchorX, 1.2f, 1e-4);
}

TEST_F(PlatePhysicsTest, OneScrewLeftSwingsThePlateAndItSettlesBelowThatScrewInAboutASecond) {
  Move(0, 2, 0);
  Frames(1);
  ASSERT_EQ(iron(0).HoleHasScrew(), 1);
  EXPECT_EQ(iron(0).rb->bodyType(), rt::RigidbodyType2D::Dynamic);
  ASSERT_TRUE(iron(0).hinge);
  EXPECT_TRUE(iron(0).hinge->enabled());
  EXPECT_EQ(iron(0).hinge->connectedBody(), hole(1).rb.get());
  Seconds(0.3f);
  EXPECT_GT(std::abs(iron(0).rb->angularVelocity()), 20.f) << "the plate swings";
  Seconds(0.9f);
  EXPECT_TRUE(PlatesSettled(level())) << "settled about a second after the screw left";
  // At rest its centre hangs straight below the screw, half its hole spacing down.
  EXPECT_NEAR(PlateCentre().x, 1.2f, 0.05f);
  EXPECT_NEAR(PlateCentre().y, 0.5f - 1.2f, 0.02f);
}

TEST_F(PlatePhysicsTest, NoScrewLeftRemovesTheHingeForGoodAndThePlateLeavesTheScreenInUnderTwoSeconds) {
  Move(0, 2);
  Move(1, 0, 0);
  Frames(2);
  EXPECT_EQ(iron(0).HoleHasScrew(), 0);
  EXPECT_FALSE(iron(0).hinge);
  // A link holding again (a screw back in its first hole) does not hinge a falling plate.
  iron(0).screws_holes[1].hasScrew = true;
  Frames(2);
  EXPECT_FALSE(iron(0).hinge);
  EXPECT_EQ(iron(0).rb->bodyType(), rt::RigidbodyType2D::Dynamic);
  Seconds(1.8f);
  const rt::Camera& cam = engine.camera();
  EXPECT_LT(PlateCentre().y + 1.6f, cam.position.y - cam.orthographicSize) << "whole plate below the screen";
}

TEST_F(PlatePhysicsTest, EveryEntryOfAPlateIntoTheCountingTriggerCountsAndTheLastWins) {
  auto* counter = level().gameObject().GetComponentInChildren<RangeCheckIron>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(manager().ironLeft, 1);
  Move(0, 2);
  Move(1, 0, 0);
  Seconds(2.5f);
  EXPECT_EQ(counter->numberIron, 1);
  EXPECT_EQ(manager().ironLeft, 0);
  EXPECT_EQ(manager().outcome, LevelOutcome::Won);
  // The same plate entering again counts again.
  iron(0).transform().SetPosition({0, -8, 0});
  iron(0).rb->SetVelocity({0, -5});
  Seconds(1);
  EXPECT_EQ(counter->numberIron, 2);
  EXPECT_EQ(manager().ironLeft, -1);
}

TEST_F(PlatePhysicsTest, TheLastPlatePassingDuringAPopupWinsHalfASecondAfterItCloses) {
  Move(0, 2);
  Move(1, 0, 0);
  form().PauseGame();
  Seconds(3);
  auto* counter = level().gameObject().GetComponentInChildren<RangeCheckIron>();
  EXPECT_TRUE(counter->isWin);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  form().ResumeGame();
  Seconds(0.4f);
  EXPECT_EQ(manager().outcome, LevelOutcome::None) << "no win within half a second of the resume";
  Seconds(0.2f);
  EXPECT_EQ(manager().outcome, LevelOutcome::Won);
}

TEST_F(PlatePhysicsTest, APauseInsideTheHalfSecondAfterAResumeKeepsTheGatesShut) {
  form().PauseGame();
  form().ResumeGame();
  Seconds(0.3f);
  form().PauseGame();
  Seconds(0.5f);
  EXPECT_FALSE(form().canWin);
  EXPECT_FALSE(form().canLose);
}

}  // namespace
}  // namespace boltfall::test
