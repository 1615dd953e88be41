// A level played into a dead end from launch: the countdown, the lose popup with its revive offer
// (paid by a rewarded ad that fills or does not), and "try again" back to the same level, which
// its recorded solution then wins. The dead end is found by the rules model of the level tools.
#include <gtest/gtest.h>

#include <deque>
#include <unordered_map>

#include "puzzle/game_play.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"
#include "screens/form_game.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_session.h"
#include "puzzle/rules_model.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

constexpr int kDeadEndSearchStates = 20000;  // states the search may visit per level
constexpr float kDefeatSeconds = 15;  // grace, countdown and the popup's pop-in
constexpr float kHeartSeconds = 8;    // the revive offer drains, then breaks

// The shortest sequence of moves the model calls certain that leaves the level stuck with plates
// still on the board; empty when none was found.
std::vector<puzzle::MoveData> DeadEnd(const puzzle::LevelData& level) {
  const puzzle::RulesModel model(level);
  std::unordered_map<puzzle::State, std::vector<puzzle::MoveData>, puzzle::StateHash> seen;
  std::deque<puzzle::State> open{model.Initial()};
  seen[model.Initial()] = {};
  std::vector<puzzle::MoveData> moves;
  while (!open.empty() && int(seen.size()) < kDeadEndSearchStates) {
    const puzzle::State s = open.front();
    open.pop_front();
    moves.clear();
    model.LegalMoves(s, moves);
    for (const puzzle::MoveData& m : moves) {
      puzzle::MoveEffects effects;
      const puzzle::State next = model.Apply(s, m, &effects);
      if (effects.ambiguous || seen.count(next)) continue;
      std::vector<puzzle::MoveData> path = seen[s];
      path.push_back(m);
      if (model.DefeatTest(next) && !model.Won(next) && model.PlatesLeft(next) > 0) return path;
      seen[next] = path;
      open.push_back(next);
    }
  }
  return {};
}

// The first of the early levels (after the tutorial) that has a dead end.
std::pair<int, std::vector<puzzle::MoveData>> EarlyDeadEnd() {
  for (int i = 1; i < 15 && i < int(NormalLevels().size()); ++i)
    if (auto path = DeadEnd(NormalLevels()[i]); !path.empty()) return {i, path};
  return {-1, {}};
}

class DefeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::tie(level, deadEnd) = EarlyDeadEnd();
    ASSERT_GE(level, 0) << "no early level has a dead end the model is sure of";
    StartAt(level);
  }
  // A returning player at that level: the record as an earlier session left it.
  void StartAt(int index) {
    PlayerRecord record = PlayerRecord::New(0);
    record.isNew = false;
    record.level = record.indexLevel = index;
    auto prefs = rt::OpenPreferenceStore(dataDir.path().string());
    prefs->SetString(DataManager::DATA_SAVED, ToStoredText(record));
    ASSERT_TRUE(prefs->Flush());
  }
  std::unique_ptr<GameSession> Launch(const std::string& adsPreset) {
    auto s = LaunchWithAds(dataDir.path(), adsPreset);
    EXPECT_TRUE(s->WaitForBoard(kLaunchSeconds));
    return s;
  }

  // Plays into the dead end, waits out the countdown and then for the revive offer.
  static bool ReachReviveOffer(GameSession& s, const std::vector<puzzle::MoveData>& moves) {
    EXPECT_EQ(s.PlayMoves(moves, 30 + kDefeatSeconds), LevelOutcome::Lost) << "the dead end did not lose the level";
    return s.RunUntil([&] { return s.Tappable({"PopupLose", "TryAgain"}); }, kDefeatSeconds);
  }

  static bool DrillArmed() {
    const FormGame* form = UIManager::Exists() ? UIManager::Ins().formGame.get() : nullptr;
    return form && form->gamePlay && form->gamePlay->isDrillHole;
  }

  static bool RemoverArmed() {
    const FormGame* form = UIManager::Exists() ? UIManager::Ins().formGame.get() : nullptr;
    return form && form->gamePlay && form->gamePlay->isDeleteScrew;
  }

  static bool Shown(const rt::Ref<ScreenPopup>& popup) { return popup && popup->gameObject().activeInHierarchy(); }

  TempDataDir dataDir;
  int level = -1;
  std::vector<puzzle::MoveData> deadEnd;
};

TEST_F(DefeatTest, TryAgainAfterAFailedReviveReplaysTheSameLevelWhichThenWins) {
  std::unique_ptr<GameSession> s = Launch("never-fill");
  ASSERT_TRUE(ReachReviveOffer(*s, deadEnd)) << "no lose popup after the dead end of level " << level + 1;
  // The revive's ad never fills: no booster is armed and the offer stays until the heart breaks.
  ASSERT_TRUE(s->Tap({"PopupLose", "DrillBtn"}));
  s->Run(1);
  EXPECT_FALSE(DrillArmed());
  s->Run(kHeartSeconds);
  EXPECT_FALSE(s->Tappable({"PopupLose", "DrillBtn"})) << "the revive is still offered after the heart broke";
  const int loads = s->loadCount();
  ASSERT_TRUE(s->Tap({"PopupLose", "TryAgain"}));
  ASSERT_TRUE(s->RunUntil(
      [&] {
        s->Tappable({"PopupRestart", "RestartBtn"}) && s->Tap({"PopupRestart", "RestartBtn"}, 0);
        s->CloseAd();
        return s->loadCount() > loads;
      },
      20))
      << "try again did not reload the level";
  ASSERT_TRUE(s->WaitForBoard());
  EXPECT_EQ(s->record().level, level);
  EXPECT_EQ(s->record().timeRetry, 1);
  EXPECT_EQ(LevelManager::Ins().indexLevel, level);
  EXPECT_EQ(s->PlayMoves(NormalLevels()[level].solution), LevelOutcome::Won);
  EXPECT_EQ(s->record().timeRetry, 0);
}

TEST_F(DefeatTest, AReviveWatchedToTheEndArmsAFreeDrill) {
  std::unique_ptr<GameSession> s = Launch("always-fill");
  ASSERT_TRUE(ReachReviveOffer(*s, deadEnd));
  const int drills = s->record().boosterDrill;
  ASSERT_TRUE(s->Tap({"PopupLose", "DrillBtn"}));
  // The rewarded ad plays; the player watches it through and closes it.
  ASSERT_TRUE(s->RunUntil([&] { return s->CloseAd(); }, 40)) << "no rewarded ad to watch";
  ASSERT_TRUE(s->RunUntil(DrillArmed, 3)) << "the watched revive armed no drill; tappable: " << s->TappableButtons();
  EXPECT_FALSE(s->Tappable({"PopupLose", "TryAgain"}));
  EXPECT_EQ(s->record().boosterDrill, drills) << "a revive's drill is free, not taken from the stock";
}

// A revive paid by a watched ad arms its booster; however long the player then waits before the
// tap, the level is not lost and no countdown runs over the armed booster.
TEST_F(DefeatTest, AWatchedReviveNeverLosesTheLevelBeforeItsBoosterIsUsed) {
  constexpr int kReviveLevel = 8;  // the level where players met it first
  if (auto path = DeadEnd(NormalLevels().at(kReviveLevel)); !path.empty()) {
    level = kReviveLevel;
    deadEnd = path;
    StartAt(level);
  }
  struct Case {
    const char* button;
    bool (*armed)();
  };
  for (const Case& c : {Case{"DrillBtn", DrillArmed}, Case{"ScrewBtn", RemoverArmed}}) {
    SCOPED_TRACE(c.button);
    StartAt(level);
    std::unique_ptr<GameSession> s = Launch("always-fill");
    ASSERT_TRUE(ReachReviveOffer(*s, deadEnd)) << "no lose popup after the dead end of level " << level + 1;
    ASSERT_TRUE(s->Tap({"PopupLose", c.button}));
    ASSERT_TRUE(s->RunUntil([&] { return s->CloseAd(); }, 40)) << "no rewarded ad to watch";
    ASSERT_TRUE(s->RunUntil(c.armed, 3)) << "the watched revive armed nothing";
    // Longer than a whole grace and countdown: the player reads the panel, then looks away.
    const LevelManager& manager = LevelManager::Ins();
    auto lostAgain = [&] { return s->Tappable({"PopupLose", "TryAgain"}) || s->Tappable({"PopupRestart", "RestartBtn"}); };
    auto counting = [&] { return manager.countText && manager.countText->gameObject().activeInHierarchy(); };
    s->RunUntil([&] { return lostAgain() || counting() || !c.armed(); }, 2 * kDefeatSeconds);
    EXPECT_TRUE(c.armed()) << "the armed booster went away unused";
    EXPECT_FALSE(counting()) << "a countdown runs over the armed booster";
    EXPECT_FALSE(lostAgain()) << "lost again before the booster was used; tappable: " << s->TappableButtons();
  }
}

}  // namespace
}  // namespace boltfall::e2e
