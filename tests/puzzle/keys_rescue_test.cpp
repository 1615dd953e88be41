// Keys and locks, rescue keys and the trapped character's reactions, through real falls.
#include "puzzle/cam_control.h"
#include "puzzle/key.h"
#include "puzzle/lock.h"
#include "puzzle/rescue_key.h"
#include "runtime/physics/physics_collider.h"
#include "runtime/ui/ui_rect_transform.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

// Plate 0 lies on screws 0 and 1; plate 1 hangs on the hidden screw of the locked hole 2. The
// key waits where plate 0 falls once it hangs on screw 1.
std::string LockedLevel() {
  // Plate 1's hole at (0.6, 0) in its own frame, turned 90 degrees about the centre (0, 1.9),
  // lands on (0, 2.5), which is hole 2. Plate 0 reaches at most 1.2 + 1.52 = 2.72 below a screw at
  // y 0.5, so to y -2.22; the key at y -5 is touched only once the plate is released.
  return LevelJson(
      "[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true},"
      " {\"x\": 0, \"y\": 2.5, \"screw\": true, \"lock\": true}, {\"x\": -1.2, \"y\": -1.5}]",
      {Capsule(0, 0.5f, 3.04f, 0, 0, "[[-1.2, 0], [1.2, 0]]"),
       Capsule(0, 1.9f, 1.84f, 90, 1, "[[0.6, 0]]", "#5CC98B")},
      "\"keys\": [{\"hole\": 2, \"x\": 1.2, \"y\": -5, \"width\": 0.8, \"height\": 0.6}]");
}

class KeyTest : public BoardFixture {
 protected:
  void SetUp() override { Open({LockedLevel()}); }
};

TEST_F(KeyTest, ALockedScrewIsHiddenButHoldsItsPlateUntilTheKeyArrivesAndOpensIt) {
  Seconds(0.5f);
  EXPECT_FALSE(hole(2).screw->gameObject().activeSelf());
  EXPECT_EQ(iron(1).HoleHasScrew(), 1);
  EXPECT_TRUE(iron(1).hinge->enabled());
  EXPECT_NEAR(iron(1).transform().position().y, 1.9f, 0.02f) << "still hanging on the hidden screw";
  // The hole drops its link to the lock when it opens, so the pointer is taken now to look at the
  // lock afterwards. The key is held by Ref because it is destroyed on use and the test reads that
  // as false.
  Lock* lock = hole(2).loc.get();
  ASSERT_NE(lock, nullptr);
  rt::Ref<Key> key = level().keys[0];

  // The first move empties hole 0 and leaves plate 0 hanging from hole 1, above the key; the
  // second can then use hole 0 and lets the plate drop.
  Move(0, 3);
  Move(1, 0, 0);
  Seconds(0.6f);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->isUnlock) << "plate 0 fell through the key's area";
  EXPECT_TRUE(hole(2).hasLock) << "the lock opens when the key arrives, a second after";
  Seconds(1.1f);
  EXPECT_FALSE(key) << "the key is used up";
  EXPECT_FALSE(hole(2).hasLock);
  EXPECT_EQ(hole(2).loc, nullptr);
  EXPECT_FALSE(lock->gameObject().activeSelf()) << "the lock went back to its pool";
  EXPECT_TRUE(hole(2).screw->gameObject().activeSelf());

  // From now on an ordinary hole: its screw can be lifted and the last plate falls.
  Move(2, 1, 2.5f);
  EXPECT_EQ(manager().outcome, LevelOutcome::Won);
}

// The first level on two screws with two rescue keys below it and the character above.
std::string RescueLevel() {
  // The falling plate frees only the key at x 1.2. The one at x -2.2 lies off its path, so one
  // fall brings the count from 2 to 1, not to 0.
  return TwoScrewLevel(
      "\"rescue\": {\"character\": [0, 4.8], \"characterScale\": 1, \"keys\": ["
      "{\"x\": 1.2, \"y\": -5, \"width\": 0.8, \"height\": 0.6, \"chain\": [-0.4, 4.4]},"
      "{\"x\": -2.2, \"y\": -5, \"width\": 0.8, \"height\": 0.6, \"chain\": [0.4, 4.4]}]}");
}

class RescueTest : public BoardFixture {
 protected:
  void SetUp() override { Open({RescueLevel()}); }
  std::string Animation() { return level().rescueAnim->CurrentAnimation(0); }
  // Searched anew on each call and returned as raw pointers, so a test that outlives a key's
  // flight must keep a Ref instead.
  std::vector<RescueKey*> Keys() { return level().gameObject().GetComponentsInChildren<RescueKey>(); }
};

TEST_F(RescueTest, ARescueLevelWidensTheCameraAndShowsTheTrappedCharacterSad) {
  EXPECT_TRUE(manager().isRescue);
  EXPECT_EQ(level().targetRescue, 2);
  EXPECT_EQ(Animation(), "sad_loop");
  const CamControl& cam = *form().camControl;
  EXPECT_NEAR(engine.camera().position.y, 0.5f, 1e-4);
  // The size never goes below 6: a camSize of 4 gives 4.8 and so 6, while 5.5 gives 6.6.
  EXPECT_NEAR(engine.camera().orthographicSize, std::max(6.f, cam.camSize * 1.2f), 1e-4);
  // The rescue header stands where the level label stood.
  ASSERT_TRUE(form().levelRescueHolder->activeInHierarchy());
  EXPECT_FALSE(form().levelHolder->activeSelf());
  auto centre = [](rt::GameObject& go) {
    auto* rect = go.GetComponent<rt::RectTransform>();
    return rect->LocalToScreen().Apply(rect->rect().Center());
  };
  const rt::Vec2 header = centre(*form().levelRescueHolder), label = centre(*form().levelHolder);
  EXPECT_NEAR(header.x, label.x, 0.5f);
  EXPECT_NEAR(header.y, label.y, 0.5f);
}

TEST_F(RescueTest, AFreedKeyFliesToItsChainAndTheCharacterIsHappyForASecond) {
  ASSERT_EQ(Keys().size(), 2u);
  rt::Ref<RescueKey> key = Keys()[0];
  rt::Ref<rt::GameObject> chain = key->chain;
  Move(0, 2);
  Move(1, 0, 0);
  // The key is still flying at 0.8 s and has arrived at 1.8 s; the last wait of 1.1 s then
  // outlasts the happy second.
  Seconds(0.8f);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->isMoving());
  Seconds(1.f);
  EXPECT_FALSE(key);
  EXPECT_FALSE(chain);
  EXPECT_EQ(level().targetRescue, 1);
  EXPECT_EQ(Animation(), "happy");
  Seconds(1.1f);
  EXPECT_EQ(Animation(), "sad_loop");
}

TEST_F(RescueTest, ASecondPlateEnteringDuringTheFlightFreesTheKeyOnlyOnce) {
  // No screw is moved here, so the plate stays up and the two direct calls are the only entries.
  // The raw pointer is not used after the flight.
  RescueKey* key = Keys()[1];
  rt::Collider2D* plate = iron(0).gameObject().GetComponent<rt::Collider2D>();
  key->OnTriggerEnter2D(*plate);
  Seconds(0.5f);
  key->OnTriggerEnter2D(*plate);
  Seconds(1.5f);
  EXPECT_EQ(level().targetRescue, 1);
}

TEST_F(RescueTest, TheLastFreedKeyKeepsTheCharacterHappyAndExtraOnesChangeNothing) {
  // Called directly, without keys, to step the count 2, 1, 0 and then once more at 0, where it
  // must stay.
  level().RescueAnim();
  EXPECT_EQ(Animation(), "happy");
  level().RescueAnim();
  EXPECT_EQ(level().targetRescue, 0);
  EXPECT_EQ(Animation(), "happy_loop");
  Seconds(1.5f);
  EXPECT_EQ(Animation(), "happy_loop") << "the pending sad turn of the first key does not undo the last";
  level().RescueAnim();
  EXPECT_EQ(level().targetRescue, 0);
  EXPECT_EQ(Animation(), "happy_loop");
}

}  // namespace
}  // namespace boltfall::test
