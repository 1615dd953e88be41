// The first fifteen normal levels played through the real screens from launch, with the simulated
// ad network filling, not filling and failing to display, and a quit and relaunch after every
// level: what the player earned must be in the record the next launch reads.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "catalogue/game_config.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/level.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_event_system.h"
#include "runtime/ui/ui_rect_transform.h"
#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"
#include "save/player_record.h"
#include "screens/form_game.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/level_steps.h"
#include "tests/screens/screen_shots.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr int kLevels = 5;  // the sanitizers make frames many times slower: a shorter road
#else
constexpr int kLevels = 15;
#endif
constexpr int kShopLevel = 4;  // the fifth launch visits the shop (coins of four wins)

// The part of the record a relaunch must give back as it was at the quit.
struct Kept {
  int level, indexLevel, coin, drill, screw, hint;
  std::vector<bool> screws, brackets, backs;
  int screwCurrent, bracketCurrent, backCurrent;
  bool music, sound, vibrate;
  static Kept Of(const PlayerRecord& r) {
    return {r.level,        r.indexLevel,          r.coin,           r.boosterDrill,       r.boosterScrew,
            r.boosterHint,  r.screwUnlockStatus,   r.bracketUnlockStatus, r.backUnlockStatus, r.screwCurrent,
            r.bracketCurrent, r.backCurrent,       r.isMusicOn,      r.isSoundOn,          r.isVibrate};
  }
  bool operator==(const Kept&) const = default;
};

std::string Describe(const Kept& k) {
  return "level " + std::to_string(k.level) + ", index " + std::to_string(k.indexLevel) + ", coins " +
         std::to_string(k.coin) + ", boosters " + std::to_string(k.drill) + "/" + std::to_string(k.screw) + "/" +
         std::to_string(k.hint) + ", skins " + std::to_string(k.screwCurrent) + "/" +
         std::to_string(k.bracketCurrent) + "/" + std::to_string(k.backCurrent);
}

class PlaythroughTest : public ::testing::Test {
 protected:
  std::unique_ptr<GameSession> Launch(const std::string& adsPreset) { return LaunchWithAds(dataDir.path(), adsPreset); }

  // Which claim buttons are shown but covered, and by what.
  static std::string CoveredClaims(GameSession& s) {
    std::string out;
    for (const rt::Button* b : s.engine().FindObjectsOfType<rt::Button>()) {
      const rt::Transform* parent = b->gameObject().transform().parent();
      const std::string name = b->gameObject().name == "Button" && parent ? parent->gameObject().name : b->gameObject().name;
      if (name.find("Claim") == std::string::npos && name.find("Spin") == std::string::npos) continue;
      const auto* rect = b->gameObject().GetComponent<rt::RectTransform>();
      const rt::Vec2 c = rect->LocalToScreen().Apply(rect->rect().Center());
      const rt::GameObject* hit = s.engine().system<rt::UiEventSystem>().Raycast(c);
      out += "; " + name + (b->interactable ? "" : " (not interactable)") + " at " + std::to_string(int(c.x)) + "," +
             std::to_string(int(c.y)) + " under " + (hit ? hit->name : "nothing");
    }
    return out;
  }

  // Buys the first screw skin for coins the player can afford in the shop, as a player taps it;
  // returns its card id, or -1 when none could be bought.
  static int BuyScrewSkin(GameSession& s) {
    if (!s.Tap({"TopBar", "ShopBtn"})) return -1;
    s.Tap({"PopupShop", "SCREWSTab", "Off"}, 1);  // the screw tab, unless it is already open
    int bought = -1;
    for (const CardData& card : GameConfig::Ins().screwCardData.allCardDatas) {
      if (card.cardPurchaseType != CardPurchaseType::COIN || card.price > s.record().coin) continue;
      if (card.cardId < int(s.record().screwUnlockStatus.size()) && s.record().screwUnlockStatus[card.cardId]) continue;
      const int coins = s.record().coin;
      if (!s.Tap({"PopupShop", "Card" + std::to_string(card.cardId + 1)}, 1)) continue;
      s.Run(0.5f);
      EXPECT_EQ(s.record().coin, coins - card.price) << "screw card " << card.cardId;
      bought = card.cardId;
      break;
    }
    EXPECT_TRUE(s.Tap({"PopupShop", "CloseBtn"})) << "the shop does not close";
    return bought;
  }

  TempDataDir dataDir;
};

struct AdRound {
  const char* preset;
  bool claimWithAd;
};

TEST_F(PlaythroughTest, FifteenLevelsThroughTheScreensKeepEveryWinAcrossRelaunches) {
  // Each launch plays one level; the ad network changes between launches.
  const AdRound rounds[] = {{"always-fill", false}, {"always-fill", true}, {"never-fill", true},
                            {"fail-display", true}, {"never-fill", false}};
  Kept before{};
  int wins = 0;
  for (int n = 0; n < kLevels; ++n) {
    const AdRound& round = rounds[n % std::size(rounds)];
    SCOPED_TRACE("level " + std::to_string(n + 1) + ", ads " + round.preset);
    std::unique_ptr<GameSession> s = Launch(round.preset);
    ASSERT_TRUE(ReachBoard(*s, kLaunchSeconds)) << "no board to play after the launch";
    const Kept launched = Kept::Of(s->record());
    if (n > 0) {
      EXPECT_EQ(launched, before) << "relaunch read " << Describe(launched) << ", quit with " << Describe(before);
    }
    ASSERT_EQ(s->record().level, wins);

    screentest::Shot(s->engine(), "playthrough_level_" + std::to_string(n + 1));
    if (n == kShopLevel) {
      const int card = BuyScrewSkin(*s);
      ASSERT_GE(card, 0) << "no screw skin could be bought with " << s->record().coin << " coins";
      EXPECT_TRUE(s->record().screwUnlockStatus[card]);
      ASSERT_TRUE(ReachBoard(*s, 3)) << "the board stays covered after the shop closes";
    }
    const int index = LevelManager::Ins().indexLevel;
    ASSERT_LT(index, int(NormalLevels().size()));
    const std::vector<puzzle::MoveData> moves = StartLevel(*s, NormalLevels()[index]);
    const LevelOutcome outcome = s->PlayMoves(moves);
    if (outcome != LevelOutcome::Won) screentest::Shot(s->engine(), "playthrough_unwon_level_" + std::to_string(n + 1));
    ASSERT_EQ(outcome, LevelOutcome::Won) << "the recorded solution of normal level " << index + 1
                                          << " did not win; tappable: " << s->TappableButtons();
    ++wins;
    const int coinsAtWin = s->record().coin;
    const int loads = s->loadCount();
    const std::string claims = ClaimAndContinue(*s, round.claimWithAd);
    if (s->loadCount() == loads) screentest::Shot(s->engine(), "playthrough_stuck_level_" + std::to_string(n + 1));
    ASSERT_GT(s->loadCount(), loads) << "no claim on the win popup led to the next level (tapped: " << claims
                                     << "); tappable: " << s->TappableButtons() << CoveredClaims(*s);
    EXPECT_EQ(s->record().level, wins);
    // A plain claim pays the base; a paid needle pays a multiple of it; a failed ad pays nothing
    // until the plain claim is taken.
    EXPECT_GT(s->record().coin, coinsAtWin) << claims;

    ASSERT_TRUE(ReachBoard(*s, kNextBoardSeconds))
        << "the next level's board never came; tappable: " << s->TappableButtons();
    before = Kept::Of(s->record());
    s->Quit();
  }
  std::unique_ptr<GameSession> last = Launch("always-fill");
  ASSERT_TRUE(ReachBoard(*last, kLaunchSeconds));
  EXPECT_EQ(Kept::Of(last->record()), before) << Describe(Kept::Of(last->record()));
  EXPECT_EQ(last->record().level, kLevels);
}

TEST_F(PlaythroughTest, FirstLaunchReachesTheBoardAndItsSolutionWinsThroughTheTutorial) {
  std::unique_ptr<GameSession> s = Launch("always-fill");
  ASSERT_TRUE(ReachBoard(*s, kLaunchSeconds));
  EXPECT_EQ(s->engine().scenes().activeScene(), "Game");
  EXPECT_EQ(s->record().level, 0);
  EXPECT_EQ(s->PlayMoves(NormalLevels()[LevelManager::Ins().indexLevel].solution), LevelOutcome::Won);
  s.reset();  // the process ends: one engine at a time, as in the program
  // The launch was counted and stored: the next one is not a first launch.
  std::unique_ptr<GameSession> again = Launch("always-fill");
  ASSERT_TRUE(ReachBoard(*again, kLaunchSeconds));
  EXPECT_FALSE(again->record().isNew);
  EXPECT_EQ(again->record().totalSession, 1);
}

// A desktop game can die without the pause a phone gives before a kill: every level end is saved.
TEST_F(PlaythroughTest, AKillDuringPlayAfterTwoWinsKeepsBothLevels) {
  constexpr int kWins = 2;
  enum ChildStatus { kNoBoard = 10, kNotWon, kNoNextLevel };
  int coinsAtKill = 0;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The game's process: two wins, then the third level begins and the process is killed.
    close(pipeFds[0]);
    std::unique_ptr<GameSession> s = Launch("never-fill");
    for (int n = 0; n < kWins; ++n) {
      if (!ReachBoard(*s, kNextBoardSeconds)) _exit(kNoBoard);
      const std::vector<puzzle::MoveData> moves = StartLevel(*s, NormalLevels()[LevelManager::Ins().indexLevel]);
      if (s->PlayMoves(moves) != LevelOutcome::Won) _exit(kNotWon);
      const int loads = s->loadCount();
      ClaimAndContinue(*s, false);
      if (s->loadCount() == loads) _exit(kNoNextLevel);
    }
    if (!ReachBoard(*s, kNextBoardSeconds)) _exit(kNoBoard);
    const std::vector<puzzle::MoveData>& next = NormalLevels()[LevelManager::Ins().indexLevel].solution;
    s->PlayMoves({next.front()}, 2);  // in the middle of the third level
    const int coins = s->record().coin;
    if (write(pipeFds[1], &coins, sizeof coins) != sizeof coins) _exit(1);
    raise(SIGKILL);
  }
  close(pipeFds[1]);
  const bool told = read(pipeFds[0], &coinsAtKill, sizeof coinsAtKill) == sizeof coinsAtKill;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the game's process ended before the kill, status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  ASSERT_TRUE(told);

  rt::SqlitePreferenceStore store((dataDir.path() / "prefs.sqlite3").string());
  ASSERT_TRUE(store.HasKey(DataManager::DATA_SAVED)) << "nothing was saved before the kill";
  const PlayerRecord saved = ParseStoredText(store.GetString(DataManager::DATA_SAVED, ""), 0);
  EXPECT_EQ(saved.level, kWins);
  EXPECT_EQ(saved.coin, coinsAtKill);
  std::unique_ptr<GameSession> again = Launch("never-fill");
  ASSERT_TRUE(ReachBoard(*again, kLaunchSeconds));
  EXPECT_EQ(again->record().level, kWins);
}

TEST_F(PlaythroughTest, SettingsChosenOnScreenSurviveARelaunch) {
  {
    std::unique_ptr<GameSession> s = Launch("always-fill");
    ASSERT_TRUE(ReachBoard(*s, kLaunchSeconds));
    ASSERT_TRUE(s->Tap({"TopBar", "SettingBtn"}));
    ASSERT_TRUE(s->Tap({"PopupSetting", "MUSIC", "On"})) << "music switch not tappable; tappable: " << s->TappableButtons();
    ASSERT_TRUE(s->Tap({"PopupSetting", "VIBRATE", "On"})) << "vibrate switch not tappable";
    EXPECT_TRUE(s->Tappable({"PopupSetting", "MUSIC", "Off"})) << "the switch did not turn";
    ASSERT_TRUE(s->Tap({"PopupSetting", "CloseBtn"}));
    EXPECT_TRUE(ReachBoard(*s, 3)) << "the board stays covered after the settings close";
    EXPECT_FALSE(s->record().isMusicOn);
    s->Quit();
  }
  std::unique_ptr<GameSession> again = Launch("always-fill");
  ASSERT_TRUE(ReachBoard(*again, kLaunchSeconds));
  EXPECT_FALSE(again->record().isMusicOn);
  EXPECT_FALSE(again->record().isVibrate);
  EXPECT_TRUE(again->record().isSoundOn);
}

}  // namespace
}  // namespace boltfall::e2e
