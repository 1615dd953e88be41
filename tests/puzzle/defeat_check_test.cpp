// The defeat test and the defeat check routine, driven through real frames: the 3 s grace, the
// 5 s countdown, calling it off, pausing it, and super-hard mode; and a board the board outlook
// has proven lost while holes are still free, which loses the same way.
#include "game/game_manager.h"
#include "puzzle/board_outlook.h"
#include "screens/popup_lose.h"
#include "screens/popup_restart.h"
#include "tests/boosters/booster_fixture.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

// Both screws hold one plate that covers the only empty hole without a hole of its own there.
std::string StuckLevel(bool plateHoleOverEmpty) {
  const std::string holes = plateHoleOverEmpty ? "[[-1.2, 0], [0.5, 0], [1.2, 0]]" : "[[-1.2, 0], [1.2, 0]]";
  return LevelJson(
      "[{\"x\": -1.2, \"y\": 0.5, \"screw\": true}, {\"x\": 1.2, \"y\": 0.5, \"screw\": true},"
      " {\"x\": 0.5, \"y\": 0.5}]",
      {Capsule(0, 0.5f, 3.04f, 0, 0, holes)});
}

class DefeatCheckTest : public BoardFixture {
 protected:
  // The plate is taken off by hand, a change no screw makes and the board outlook does not see:
  // only the hole test judges these boards.
  void SetUp() override {
    Open({StuckLevel(false), StuckLevel(true)});
    BoardOutlook::Ins().enabled = false;
  }
  bool CountdownShown() { return manager().countText->gameObject().activeSelf(); }
  // Runs until this many seconds after the level was loaded (the fade-in already took some).
  void At(float secondsSinceLoad) { Seconds(secondsSinceLoad - manager().duration); }
  // Lets the empty hole free: the plate leaves the board.
  void FreeTheHole() { iron(0).gameObject().SetActive(false); }
};

TEST_F(DefeatCheckTest, AHoleUnderAPlateWithoutAHoleThereIsStuckAndWithOneItIsNot) {
  EXPECT_TRUE(level().CheckDefeatCondition());
  record().isSuperHard = true;
  EXPECT_FALSE(level().CheckDefeatCondition()) << "super-hard levels are lost by their timer only";
}

TEST_F(DefeatCheckTest, GraceThenAFiveSecondCountdownThenTheLoss) {
  At(2.9f);
  EXPECT_TRUE(level().isDefeatChecked);
  EXPECT_FALSE(CountdownShown());
  At(3.1f);
  ASSERT_TRUE(CountdownShown());
  EXPECT_EQ(manager().countText->text, "5");
  At(4.7f);
  EXPECT_EQ(manager().countText->text, "3");
  At(7.8f);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  At(8.2f);
  EXPECT_EQ(manager().outcome, LevelOutcome::Lost);
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(GameManager::Ins().state, GameState::FINISH);
  EXPECT_EQ(record().timeRetry, 1);
}

TEST_F(DefeatCheckTest, ABoardFreedDuringTheGraceShowsNoCountdown) {
  At(1);
  FreeTheHole();
  At(4);
  EXPECT_FALSE(level().isDefeatChecked);
  EXPECT_FALSE(CountdownShown());
  Seconds(6);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
}

TEST_F(DefeatCheckTest, ABoardFreedDuringTheCountdownHidesItAndCallsTheLossOff) {
  At(4);
  ASSERT_TRUE(CountdownShown());
  FreeTheHole();
  Frames(2);
  EXPECT_FALSE(CountdownShown());
  EXPECT_FALSE(manager().countTween.IsActive());
  EXPECT_FALSE(level().isDefeatChecked);
  Seconds(6);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
}

TEST_F(DefeatCheckTest, APopupDuringTheCountdownPausesItAndTheLossComesAfterTheResume) {
  At(4);  // 1 s into the countdown
  form().PauseGame();
  At(10);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  EXPECT_TRUE(CountdownShown());
  form().ResumeGame();
  At(14.3f);  // 0.5 s gate plus the 4 s left
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
  At(14.8f);
  EXPECT_EQ(manager().outcome, LevelOutcome::Lost);
}

TEST_F(DefeatCheckTest, APopupDuringTheGraceKeepsTheCheckGoingWhateverTheBoardShows) {
  At(1);
  form().PauseGame();
  FreeTheHole();
  At(3.2f);
  EXPECT_TRUE(level().isDefeatChecked);
  EXPECT_TRUE(CountdownShown()) << "the countdown starts at the grace deadline, not paused";
}

class DefeatCheckAlignedTest : public BoardFixture {
 protected:
  void SetUp() override { Open({StuckLevel(false), StuckLevel(true)}, 1); }
};

TEST_F(DefeatCheckAlignedTest, APlateHoleOverTheEmptyHoleMeansAScrewCouldGoThere) {
  EXPECT_FALSE(level().CheckDefeatCondition());
  Seconds(4);
  EXPECT_FALSE(level().isDefeatChecked);
}

// The check is skipped while the board stays as it was last found free; a hole's flag changed
// with nothing moving still counts as a change, found on the next frame, and undoing it ends the check.
TEST_F(DefeatCheckAlignedTest, AHoleTakenWithoutAnythingMovingStartsTheCheckOnTheNextFrame) {
  Seconds(1);
  struct Case {
    const char* what;
    BoardFlag Hole::*flag;
  } cases[] = {{"a screw", &Hole::hasScrew}, {"a lock", &Hole::hasLock}, {"an ads hole", &Hole::hasAdsHole}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frames(2);
    ASSERT_FALSE(level().isDefeatChecked);
    hole(2).*c.flag = true;
    Frames(1);
    EXPECT_TRUE(level().isDefeatChecked);
    hole(2).*c.flag = false;
    Frames(2);
    EXPECT_FALSE(level().isDefeatChecked);
  }
}


// A plate on a plain screw and a locked one whose key lies where no plate can fall: lost from the
// start, with a free hole, and nothing on the board moves.
std::string KeyOutOfReachLevel() {
  return LevelJson(
      "[{\"x\": -1.6, \"y\": 0.5, \"screw\": true}, {\"x\": -0.4, \"y\": 0.5, \"screw\": true, \"lock\": true},"
      " {\"x\": 1.5, \"y\": -1.5}]",
      {Capsule(-1, 0.5f, 2.4f, 0, 0, "[[-0.6, 0], [0.6, 0]]")},
      "\"keys\": [{\"hole\": 1, \"x\": 1.8, \"y\": -4.9, \"width\": 0.8, \"height\": 0.6}]");
}

class KeyOutOfReachTest : public BoardFixture {
 protected:
  void SetUp() override { Open({KeyOutOfReachLevel()}); }
};

// The proof comes frames after the defeat test last found the board free, with nothing changed
// since: it still starts the check.
TEST_F(KeyOutOfReachTest, TheProofOfABoardAtRestStartsTheCheck) {
  BoardOutlook& outlook = BoardOutlook::Ins();
  // Any answer from the fade-in is dropped, and the board is not read again until told.
  outlook.enabled = false;
  Frames(1);
  outlook.enabled = true;
  outlook.stillFrames = 1 << 30;
  Seconds(1);
  ASSERT_EQ(outlook.Current(), nullptr);
  EXPECT_FALSE(level().isDefeatChecked);
  outlook.stillFrames = 8;
  ASSERT_TRUE(FramesUntil([&] { return outlook.NoWayOut(); })) << "the board did not read as lost";
  Frames(2);
  EXPECT_TRUE(outlook.NoWayOutFor(level()));
  EXPECT_TRUE(level().CheckDefeatCondition());
  EXPECT_EQ(int(GameManager::Ins().state), int(GameState::GAMEPLAY));
  EXPECT_TRUE(level().isDefeatChecked);
}

// normal/005: dropping the top plate away from the key shuts the lock for good, holes 0 and 1
// stay free, and the board outlook proves the board lost.
const std::vector<puzzle::MoveData> kKeyMissed{{0, 4}, {1, 5}};
constexpr float kPastDefeatSeconds = Level::kDefeatGraceSeconds + Level::kDefeatCountdownSeconds + 1;

class ProvenLostTest : public BoosterFixture {
 protected:
  void SetUp() override {
    ReachLevel(4);
    OpenRoot(SourceDir() + "/data/levels", {puzzle::LevelList::Normal, 4});
    RewardAdsAtOnce();
  }
  BoardOutlook& outlook() { return BoardOutlook::Ins(); }
  bool Shown(const rt::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  // Plays the moves and lets everything come to rest before the outlook reads the board, so its
  // proof arrives for a board the defeat test has already found free and unchanged; then waits
  // for the proof and checks a free hole is left.
  void MissTheKey() {
    const int stillFrames = outlook().stillFrames;
    outlook().stillFrames = 1 << 30;
    for (const puzzle::MoveData& m : kKeyMissed) Move(m.from, m.to);
    Seconds(3);
    ASSERT_FALSE(level().isDefeatChecked);
    outlook().stillFrames = stillFrames;
    ASSERT_TRUE(FramesUntil([&] { return outlook().NoWayOut(); })) << "the board did not read as lost";
    ASSERT_FALSE(hole(0).hasScrew || hole(0).hasLock || hole(0).hasAdsHole) << "hole 0 is no longer free";
  }
  // From the proof: the grace, the countdown and the loss.
  void ExpectTheLoss() {
    const int losses = record().timeRetry;
    Frames(2);
    EXPECT_TRUE(level().isDefeatChecked);
    Seconds(Level::kDefeatGraceSeconds + 0.2f);
    EXPECT_TRUE(CountdownShown());
    EXPECT_EQ(record().timeRetry, losses);
    Seconds(Level::kDefeatCountdownSeconds);
    EXPECT_EQ(record().timeRetry, losses + 1);
    EXPECT_EQ(manager().outcome, LevelOutcome::Lost);
    EXPECT_EQ(GameManager::Ins().state, GameState::FINISH);
  }
};

TEST_F(ProvenLostTest, AKeyMissedWithFreeHolesLeftCountsDownAndOpensTheLosePopup) {
  MissTheKey();
  EXPECT_TRUE(level().CheckDefeatCondition());
  ExpectTheLoss();
  Seconds(1);
  EXPECT_TRUE(Shown(form().popupLose.get()));
  EXPECT_FALSE(Shown(form().popupRestart.get()));
}

// The drill revive plays on: the drilled hole changes the board, so the proof is dropped and no
// countdown runs until the outlook proves the new board lost too; the second loss offers a restart.
TEST_F(ProvenLostTest, ADrillReviveFromTheLosePopupPlaysOnUntilTheNewBoardIsProvenLost) {
  MissTheKey();
  ExpectTheLoss();
  Seconds(1);
  ASSERT_TRUE(Shown(form().popupLose.get()));
  form().popupLose->ReviveDrill();
  Frames(1);
  ASSERT_TRUE(play().isDrillHole);
  Seconds(1);
  EXPECT_FALSE(level().isDefeatChecked) << "a check runs while the paid drill waits for its tap";
  const size_t holes = level().holes.size();
  TapWorld({-1.5f, 1.f});
  ASSERT_EQ(level().holes.size(), holes + 1) << "the drill made no hole";
  Frames(1);
  EXPECT_EQ(GameManager::Ins().state, GameState::GAMEPLAY);
  EXPECT_FALSE(level().isDefeatChecked);
  EXPECT_FALSE(CountdownShown());
  EXPECT_FALSE(outlook().NoWayOutFor(level())) << "the proof of the board before the drill still stands";
  ASSERT_TRUE(FramesUntil([&] { return outlook().NoWayOut(); })) << "the drilled board did not read as lost";
  ExpectTheLoss();
  Seconds(1);
  EXPECT_TRUE(Shown(form().popupRestart.get()));
}

// No proof, no loss: a board never read, or searched past the budget, plays on with its free holes.
struct Unproven {
  const char* name;
  int stillFrames;
  size_t maxStates;
};

class UnprovenTest : public ProvenLostTest, public ::testing::WithParamInterface<Unproven> {};

TEST_P(UnprovenTest, ABoardTheOutlookHasNotProvenLostIsNotLost) {
  outlook().stillFrames = GetParam().stillFrames;
  outlook().maxStates = GetParam().maxStates;
  for (const puzzle::MoveData& m : kKeyMissed) Move(m.from, m.to);
  Seconds(kPastDefeatSeconds);
  EXPECT_FALSE(outlook().NoWayOut());
  EXPECT_FALSE(level().isDefeatChecked);
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
}

INSTANTIATE_TEST_SUITE_P(Normal005, UnprovenTest,
                         ::testing::Values(Unproven{"NeverRead", 1 << 30, puzzle::kOutlookStates},
                                           Unproven{"OverBudget", 8, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProvenLostTest, SuperHardModeIsLostByItsTimerOnly) {
  MissTheKey();
  record().isSuperHard = true;
  EXPECT_FALSE(level().CheckDefeatCondition());
  Seconds(kPastDefeatSeconds);
  EXPECT_FALSE(level().isDefeatChecked);
  EXPECT_EQ(manager().outcome, LevelOutcome::None);
}

// A recorded solution, each move waiting for the board: no board on the way is proven lost and no
// countdown shows (the hole test may find every hole covered for a moment while plates swing;
// that check ends with the swing), and the level is won.
class WinnableTest : public BoosterFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ReachLevel(GetParam());
    OpenRoot(SourceDir() + "/data/levels", {puzzle::LevelList::Normal, GetParam()});
  }
};

TEST_P(WinnableTest, AWinnableBoardIsNeverDeclaredLost) {
  BoardOutlook& outlook = BoardOutlook::Ins();
  int provenLostFrames = 0, countdownFrames = 0, answers = 0;
  const std::vector<puzzle::MoveData> solution = level().data->solution;
  for (const puzzle::MoveData& m : solution) {
    TapHole(m.from);
    Frames(3);
    TapHole(m.to);
    for (int i = 0; i < 150 && manager().outcome == LevelOutcome::None; ++i) {
      Frames(1);
      provenLostFrames += outlook.NoWayOut();
      countdownFrames += CountdownShown();
      answers += outlook.Current() != nullptr && outlook.Current()->winnable;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker's search
    }
  }
  EXPECT_EQ(manager().outcome, LevelOutcome::Won);
  EXPECT_GT(answers, 0) << "the outlook never answered, so the test proves nothing";
  EXPECT_EQ(provenLostFrames, 0);
  EXPECT_EQ(countdownFrames, 0);
}

// Levels 5, 38, 150 and 300 of the normal list.
INSTANTIATE_TEST_SUITE_P(Normal, WinnableTest, ::testing::Values(4, 37, 149, 299),
                         [](const auto& info) { return "level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace boltfall::test
