// Settings, rating and no-internet popups.
#include "meta/popup_no_internet.h"
#include "meta/popup_rating.h"
#include "meta/popup_rating_settings.h"
#include "meta/popup_setting.h"
#include "runtime/io/json_read.h"
#include "runtime/ui/ui_layout.h"
#include "tests/meta/meta_popup_fixture.h"
#include "tests/screens/screen_shots.h"

namespace boltfall::test {
namespace {

// Each helper fetches its popup from the form on every call. Record, audio, network and opened
// addresses are shared fixture state, so tests that repeat a step reset what they count.
class SmallPopupsTest : public MetaPopupTest {
 protected:
  PopupSetting& setting() { return Popup<PopupSetting>(form->popupSetting); }
  PopupRating& rating() { return Popup<PopupRating>(form->popupRating); }
  PopupNoInternet& offline() { return Popup<PopupNoInternet>(form->popupNoInternet); }
};

TEST_F(SmallPopupsTest, SettingsWithSoundOffOpenSilently) {
  record().isSoundOn = false;
  record().isMusicOn = true;
  record().isVibrate = false;
  // Drops sounds logged before this point, so the count covers only what Show() itself plays.
  audio->plays.clear();
  setting().Show();
  EXPECT_EQ(audio->plays.size(), 0u) << "no click for the three set-up calls";
  EXPECT_TRUE(Shown(setting().soundOff));
  EXPECT_FALSE(Shown(setting().soundOn));
  EXPECT_TRUE(Shown(setting().musicOn));
  EXPECT_TRUE(Shown(setting().vibrateOff));
  EXPECT_TRUE(sound->soundFx->mute());

  // The sound must be unmuted as part of this call for its own click to be heard. The log was
  // empty before, so exactly one click is expected.
  setting().SoundOn();
  EXPECT_TRUE(record().isSoundOn);
  EXPECT_FALSE(sound->soundFx->mute());
  EXPECT_EQ(Plays("click"), 1) << "turning sound on is heard at once";
}

// Top and bottom (y down) of a UI element on the screen.
std::pair<float, float> ScreenSpan(const rt::GameObject& go) {
  const rt::Rect r = rt::ElementRect(go);
  const rt::Affine2 toScreen = rt::ElementToScreen(go);
  // The transform may flip the vertical axis, so the two edges are sorted before they are
  // returned.
  const float a = toScreen.Apply({r.x, r.y}).y, b = toScreen.Apply({r.x, r.y + r.h}).y;
  return {std::min(a, b), std::max(a, b)};
}

// With or without the privacy button, the settings panel ends a little under the last thing it
// shows: no wide empty band below the toggles, and nothing reaching past its bottom edge.
TEST_F(SmallPopupsTest, SettingsPanelTakesTheHeightOfWhatItShows) {
  for (bool privacy : {false, true}) {
    SCOPED_TRACE(privacy ? "privacy button shown" : "privacy button hidden");
    setting().Show();
    // The button is switched after Show(), then Arrange() fits the panel to the new content.
    // Without that call the panel would keep the height worked out for the earlier state.
    setting().consentFormGO->SetActive(privacy);
    setting().Arrange();
    Run(0.8f);  // the pop-in
    screentest::Shot(engine, privacy ? "setting_privacy" : "setting_plain");
    // The panel is two levels above the music switch, with the toggle's row in between.
    const rt::Transform& panel = *setting().musicOn->transform().parent()->parent();
    const auto [panelTop, panelBottom] = ScreenSpan(panel.gameObject());
    const float ribbonBottom = ScreenSpan(panel.Find("Ribbon")->gameObject()).second;
    const float firstTop = ScreenSpan(panel.Find("MUSIC")->gameObject()).first;
    float lastBottom = ScreenSpan(panel.Find("VIBRATE")->gameObject()).second;
    if (privacy) lastBottom = std::max(lastBottom, ScreenSpan(*setting().consentFormGO).second);
    EXPECT_GT(firstTop, ribbonBottom) << "the first toggle reaches under the ribbon";
    // The gap between ribbon and first toggle serves as the measure for the gap at the bottom:
    // with 40 pixels above, anything from just over 0 to just under 60 passes below. This keeps
    // the test free of fixed sizes.
    const float above = firstTop - ribbonBottom, below = panelBottom - lastBottom;
    EXPECT_GT(below, 0) << "something shown reaches past the panel's bottom";
    EXPECT_LT(below, 1.5f * above) << "the panel is mostly empty under what it shows";
    EXPECT_GT(panelBottom - panelTop, 0);
    setting().Close();
    // Lets the closing finish before the next round shows the same popup again.
    Run(0.5f);
  }
}

// Three stars record the rating and close the popup without opening anything; four or five also
// open the store page, exactly once.
TEST_F(SmallPopupsTest, RatingOpensTheStoreFromFourStars) {
  for (int stars : {3, 4, 5}) {
    SCOPED_TRACE(stars);
    // The popup and record are reused for each star count, so the opened pages and the rated flag
    // from the round before must be cleared.
    urls->opened.clear();
    record().isRate = false;
    rating().Show();
    EXPECT_FALSE(Shown(rating().rateBtn));
    rating().RateStar(stars);
    EXPECT_TRUE(Shown(rating().rateBtn));
    // Stars count from 1 but images from 0: a rating of 3 lights images 0, 1 and 2 and leaves 3
    // and 4 off.
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(rating().allStarImgs[size_t(i)]->sprite, i < stars ? rating().onStar : rating().offStar);
    rating().Rate();
    EXPECT_TRUE(record().isRate);
    EXPECT_FALSE(rating().IsShown());
    const std::vector<std::string> expected = stars >= 4 ? std::vector<std::string>{kStorePage} : std::vector<std::string>{};
    EXPECT_EQ(urls->opened, expected);
  }
}

TEST_F(SmallPopupsTest, RetryWhileOfflineComesBackToTheRetryButton) {
  network->online = false;
  offline().Show();
  EXPECT_TRUE(Shown(offline().tryBtn));
  offline().Reconnect();
  EXPECT_FALSE(Shown(offline().tryBtn));
  EXPECT_TRUE(Shown(offline().connectBtn));
  // The attempt lasts kRetrySeconds; the extra tenth carries the clock past its end. Still
  // offline, the popup must stay and offer the button again instead of hanging in the connecting
  // state.
  Run(PopupNoInternet::kRetrySeconds + 0.1f);
  EXPECT_TRUE(offline().IsShown());
  EXPECT_TRUE(Shown(offline().tryBtn));
  EXPECT_FALSE(Shown(offline().connectBtn));

  network->online = true;
  offline().Reconnect();
  Run(PopupNoInternet::kRetrySeconds + 0.1f);
  EXPECT_FALSE(offline().IsShown());
}

TEST_F(SmallPopupsTest, StoreSettingsAcceptOnlyAPackageIdAndAnHttpsPage) {
  const StoreSettings shipped = LoadStoreSettings(std::string(BOLTFALL_SOURCE_DIR) + "/data/config/store.json");
  EXPECT_EQ(shipped.PageUrl().rfind("https://", 0), 0u);
  // Each text breaks one rule, so no other defect can hide a missing check: extra query characters
  // in the id, an id without a dot, plain http, a space in the address, and a missing address.
  const char* bad[] = {
      R"({"packageId": "com.game&x=1", "storePageUrl": "https://s.example/details?id="})",
      R"({"packageId": "game", "storePageUrl": "https://s.example/details?id="})",
      R"({"packageId": "com.game", "storePageUrl": "http://s.example/details?id="})",
      R"({"packageId": "com.game", "storePageUrl": "https://s.example/a b?id="})",
      R"({"packageId": "com.game"})",
  };
  for (const char* text : bad) EXPECT_THROW(ParseStoreSettings(text, "store.json"), rt::DataError) << text;
}

}  // namespace
}  // namespace boltfall::test
