// The meta popups in the real game, for a returning player on a level that opens with no
// tutorial or offer of its own: the top bar's settings, shop and super-hard list open from their
// buttons and close back to the board; offline, the level opens with the no-internet popup.
#include <gtest/gtest.h>

#include "runtime/io/sqlite_prefs.h"
#include "save/data_manager.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

constexpr int kPlainLevel = 2;  // zero-based: no booster tutorial, challenge or rating offer
constexpr float kTapSeconds = 5;

class MetaPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override { Launch(); }

  void Launch() {
    PlayerRecord record = PlayerRecord::New(0);
    record.isNew = false;
    record.level = record.indexLevel = kPlainLevel;
    auto prefs = rt::OpenPreferenceStore(dataDir.path().string());
    prefs->SetString(DataManager::DATA_SAVED, ToStoredText(record));
    ASSERT_TRUE(prefs->Flush());
    session = LaunchWithAds(dataDir.path(), "always-fill");
  }

  // Taps the button once it can be, closing any full-screen ad (the launch's app-open ad) first.
  bool TapPastAds(const ButtonPath& path) {
    session->RunUntil(
        [&] {
          session->CloseAd();
          return session->Tappable(path);
        },
        kTapSeconds);
    return session->Tap(path, 0);
  }

  bool BoardReachable(float seconds) {
    return session->RunUntil(
        [&] {
          session->CloseAd();
          return session->WaitForBoard(0);
        },
        seconds);
  }

  TempDataDir dataDir;
  std::unique_ptr<GameSession> session;
};

TEST_F(MetaPopupsTest, EachButtonOpensItsPopupAndItsCloseButtonLeadsBackToTheBoard) {
  struct Case {
    const char* button;
    const char* popup;
  };
  const Case cases[] = {{"SettingBtn", "PopupSetting"}, {"ShopBtn", "PopupShop"}, {"SuperHardBtn", "PopupSuperHard"}};
  ASSERT_TRUE(BoardReachable(kLaunchSeconds)) << "no board after the launch";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(TapPastAds({"TopBar", c.button})) << "tappable: " << session->TappableButtons();
    ASSERT_TRUE(TapPastAds({c.popup, "CloseBtn"})) << c.popup << " did not open; tappable: "
                                                   << session->TappableButtons();
    EXPECT_TRUE(BoardReachable(3)) << "the board stays covered after " << c.popup
                                   << " closed; tappable: " << session->TappableButtons();
    EXPECT_FALSE(session->Tappable({c.popup, "CloseBtn"})) << c.popup << " is still open";
  }
  EXPECT_EQ(session->record().level, kPlainLevel);
}

class OfflineMetaPopupsTest : public MetaPopupsTest {
 protected:
  void SetUp() override {}  // each test launches once the network is down
  ScopedEnv offline{"BOLTFALL_OFFLINE", "1"};
};

TEST_F(OfflineMetaPopupsTest, TheLevelOpensWithTheNoInternetPopupWhoseRetryChecksAgain) {
  Launch();
  ASSERT_TRUE(TapPastAds({"PopupNoInternet", "TryBtn"})) << "no no-internet popup; tappable: "
                                                         << session->TappableButtons();
  EXPECT_FALSE(session->Tappable({"PopupNoInternet", "TryBtn"})) << "the retry button stays while connecting";
  // Still offline: the check fails and the retry button comes back.
  EXPECT_TRUE(session->RunUntil([&] { return session->Tappable({"PopupNoInternet", "TryBtn"}); }, kTapSeconds))
      << "tappable: " << session->TappableButtons();
}

}  // namespace
}  // namespace boltfall::e2e
