// Remover mode on a real board: the tapped screw leaves for good on the tap's frame, its plates
// lose that hold (swing on the other screw, fall and count with none), taps that hit no free
// screw are ignored, and a lifted screw goes back first when the button is used.
#include "boosters/booster_screw.h"
#include "puzzle/flinker.h"
#include "tests/boosters/booster_fixture.h"

namespace boltfall::test {
namespace {

class RemoverTest : public BoosterFixture {
 protected:
  void SetUp() override { OpenBoard({TwoScrewLevel()}); }
};

TEST_F(RemoverTest, ATapOnAScrewRemovesItOnThatFrameAndThePlateSwingsOnTheOther) {
  EnterRemoverMode();
  Screw& screw = *hole(0).screw;
  EXPECT_TRUE(screw.flinker->enabled()) << "removable screws flash";
  PressWorld(hole(0).transform().position().xy());
  EXPECT_FALSE(play().isDeleteScrew);
  EXPECT_FALSE(play().isComfirm);
  EXPECT_FALSE(play().screwDelete);
  EXPECT_FALSE(hole(0).hasScrew);
  EXPECT_TRUE(hole(0).collider->isTrigger());
  EXPECT_FALSE(screw.gameObject().activeSelf());
  EXPECT_FALSE(screw.flinker->enabled()) << "no screw flashes after a removal";
  EXPECT_FALSE(hole(1).screw->flinker->enabled());
  EXPECT_EQ(hole(0).screw.get(), &screw) << "the screw object stays the hole's own";
  Seconds(1);
  EXPECT_EQ(iron(0).HoleHasScrew(), 1);
  EXPECT_EQ(iron(0).rb->bodyType(), rt::RigidbodyType2D::Dynamic);
  EXPECT_EQ(iron(0).hinge->connectedBody(), hole(1).rb.get());
}

TEST_F(RemoverTest, RemovingThePlatesLastScrewMakesItFallAndCount) {
  for (int i : {0, 1}) {
    EnterRemoverMode();
    TapHole(i);
    Seconds(1);
  }
  Seconds(1);
  EXPECT_EQ(iron(0).HoleHasScrew(), 0);
  EXPECT_EQ(manager().ironLeft, 0);
  EXPECT_EQ(manager().outcome, LevelOutcome::Won);
}

TEST_F(RemoverTest, TapsOnAnEmptyHoleOrBareBoardAreIgnoredAndTheModeStays) {
  EnterRemoverMode();
  for (rt::Vec2 at : {hole(2).transform().position().xy(), rt::Vec2(0, -3)}) {
    TapWorld(at);
    EXPECT_TRUE(play().isDeleteScrew);
    EXPECT_TRUE(hole(0).hasScrew && hole(1).hasScrew);
  }
}

TEST_F(RemoverTest, TheButtonPutsALiftedScrewBackFirstAndSpendsOne) {
  record().boosterScrew = 1;
  auto* button = engine.CreateObject("Remover")->AddComponent<BoosterScrew>();
  Frames(1);
  TapHole(0);
  ASSERT_TRUE(play().isClick);
  ASSERT_EQ(play().currentScrew.get(), hole(0).screw.get());
  button->UseBoosterScrew();
  EXPECT_FALSE(play().isClick);
  EXPECT_FALSE(play().currentScrew);
  EXPECT_EQ(record().boosterScrew, 0);
  EXPECT_TRUE(play().isDeleteScrew);
  TapHole(1);
  EXPECT_FALSE(hole(1).hasScrew);
  EXPECT_TRUE(hole(0).hasScrew) << "the lifted screw went back into its hole";
}

}  // namespace
}  // namespace boltfall::test
