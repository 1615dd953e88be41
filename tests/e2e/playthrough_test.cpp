// The first fifteen normal levels played through the real screens from launch, with the simulated
// ad network filling, not filling and failing to display, and a quit and relaunch after every
// level: what the player earned must be in the record the next launch reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "meta/game_config.h"
#include "save/player_record.h"
#include "tests/e2e/game_session.h"

namespace boltfall::e2e {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr int kLevels = 5;  // the sanitizers make frames many times slower: a shorter road
#else
constexpr int kLevels = 15;
#endif
constexpr int kShopLevel = 3;  // the fourth launch visits the shop (coins of three wins)
constexpr float kLaunchSeconds = 10;  // loading bar, fade and the first board
constexpr float kClaimSeconds = 20;   // celebration, a possible interstitial, the win popup
constexpr float kNextBoardSeconds = 30;

const ButtonPath kClaimPlain{"PopupWin", "ClaimNormal"};
const ButtonPath kClaimSpinFree{"PopupWin", "SpinNoAds", "Button"};
const ButtonPath kClaimSpinAd{"PopupWin", "SpinAds", "Button"};
const ButtonPath kClaimFinishFree{"PopupWin", "FinishNoAds"};
const ButtonPath kClaimFinishAd{"PopupWin", "FinishAds"};

// What stands between a claim and the next board, and the tap a player gives each: ad close
// buttons, the consent dialog, the progress and prize popups, the gift, rating and challenge offer.
const std::vector<ButtonPath> kInTheWay{
    {"AdDialogCanvas", "Accept"},        {"AdFullScreenCanvas", "Close"}, {"AppOpenFullScreenCanvas", "Close"},
    {"PopupGiftInter", "ClaimBtn"},      {"PopupClaimPrize", "ContinueBtn"}, {"PopupProgress", "ContinueBtn"},
    {"PopupRating", "CloseBtn"},         {"PopupChallenge", "NoThanksBtn"}, {"PopupNoInternet", "CloseBtn"},
};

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
  void SetUp() override {
    char name[] = "/tmp/boltfall-e2e-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dataDir = name;
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // A new launch on the same data folder with the ad network of the preset.
  std::unique_ptr<GameSession> Launch(const std::string& adsPreset) {
    ScopedEnv ads("BOLTFALL_ADS", "preset=" + adsPreset);
    auto session = std::make_unique<GameSession>(dataDir);
    return session;
  }

  // Taps whatever is in the way once; true when something was.
  static bool ClearOne(GameSession& s) {
    for (const ButtonPath& path : kInTheWay)
      if (s.Tappable(path)) return s.Tap(path, 0);
    return false;
  }

  // Waits for a board a tap reaches, clearing popups and ads on the way.
  static bool ReachBoard(GameSession& s, float seconds) {
    return s.RunUntil(
        [&] {
          ClearOne(s);
          return s.WaitForBoard(0);
        },
        seconds);
  }

  // Claims the win: through the needle with a rewarded ad when asked, else plainly. Returns the
  // claim that was tapped.
  static std::string Claim(GameSession& s, bool withAd) {
    std::string tapped;
    s.RunUntil(
        [&] {
          ClearOne(s);
          const std::vector<ButtonPath> order =
              withAd ? std::vector<ButtonPath>{kClaimFinishAd, kClaimSpinAd, kClaimSpinFree, kClaimPlain}
                     : std::vector<ButtonPath>{kClaimFinishFree, kClaimPlain, kClaimSpinFree};
          for (const ButtonPath& path : order)
            if (s.Tappable(path)) {
              s.Tap(path, 0);
              tapped = path[path.size() - (path.back() == "Button" ? 2 : 1)];
              return true;
            }
          return false;
        },
        kClaimSeconds);
    return tapped;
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

  std::filesystem::path dataDir;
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

    if (n == kShopLevel) {
      const int card = BuyScrewSkin(*s);
      ASSERT_GE(card, 0) << "no screw skin could be bought with " << s->record().coin << " coins";
      EXPECT_TRUE(s->record().screwUnlockStatus[card]);
      ASSERT_TRUE(ReachBoard(*s, 3)) << "the board stays covered after the shop closes";
    }
    const int index = LevelManager::Ins().indexLevel;
    ASSERT_LT(index, int(NormalLevels().size()));
    ASSERT_EQ(s->PlayMoves(NormalLevels()[index].solution), LevelOutcome::Won)
        << "the recorded solution of normal level " << index + 1 << " did not win";
    ++wins;
    const int coinsAtWin = s->record().coin;
    const int loads = s->loadCount();
    const std::string claim = Claim(*s, round.claimWithAd);
    ASSERT_FALSE(claim.empty()) << "no claim button could be tapped on the win popup";
    ASSERT_TRUE(s->RunUntil(
        [&] {
          ClearOne(*s);
          return s->loadCount() > loads;
        },
        kNextBoardSeconds))
        << "the claim (" << claim << ") never led to the next level";
    EXPECT_EQ(s->record().level, wins);
    // A plain claim pays the base; a paid needle pays a multiple of it; a failed ad pays nothing
    // until the plain claim is taken.
    EXPECT_GT(s->record().coin, coinsAtWin) << claim;

    ASSERT_TRUE(ReachBoard(*s, kNextBoardSeconds)) << "the next level's board never came";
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

TEST_F(PlaythroughTest, SettingsChosenOnScreenSurviveARelaunch) {
  {
    std::unique_ptr<GameSession> s = Launch("always-fill");
    ASSERT_TRUE(ReachBoard(*s, kLaunchSeconds));
    ASSERT_TRUE(s->Tap({"TopBar", "SettingBtn"}));
    ASSERT_TRUE(s->Tap({"PopupSetting", "MUSIC", "On"})) << "music switch not tappable";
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
