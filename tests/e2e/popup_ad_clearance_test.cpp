// Every popup of the game screen keeps its buttons clear of the ad on screen with it: the banner
// strip under most popups, the medium rectangle under those with an ad offer. The popups are
// opened by the screen's own openers on a launched game whose ad network always fills, so the ad
// views measured are the SDK's real ones. With BOLTFALL_SHOTS=dir each popup is saved as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "game/game_context.h"
#include "runtime/ui/ui_button.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/form_game.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_session.h"
#include "tests/screens/screen_shots.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

enum class Ad { Banner, Mrec };

const char* AdViewName(Ad ad) { return ad == Ad::Mrec ? "MrecAd" : "BannerAd"; }

// A rectangle in screen pixels (y down).
struct Box {
  float left, top, right, bottom;
  std::string Describe() const {
    return "(" + std::to_string(int(left)) + "," + std::to_string(int(top)) + ")-(" + std::to_string(int(right)) +
           "," + std::to_string(int(bottom)) + ")";
  }
};

Box ScreenBox(const rt::GameObject& go) {
  const auto* rect = go.GetComponent<rt::RectTransform>();
  const rt::Rect r = rect->rect();
  const rt::Affine2 toScreen = rect->LocalToScreen();
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (rt::Vec2 corner : {rt::Vec2{r.x, r.y}, rt::Vec2{r.x + r.w, r.y}, rt::Vec2{r.x, r.y + r.h},
                          rt::Vec2{r.x + r.w, r.y + r.h}}) {
    const rt::Vec2 p = toScreen.Apply(corner);
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  return box;
}

bool Under(const rt::GameObject& go, const rt::GameObject& root) {
  for (const rt::Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

// The shown view of the ad, if any.
const rt::GameObject* AdView(const rt::Engine& engine, Ad ad) {
  for (const rt::Button* b : engine.FindObjectsOfType<rt::Button>())
    if (b->gameObject().name == AdViewName(ad)) return &b->gameObject();
  return nullptr;
}

// The popup's root under the screen's popup canvas.
rt::GameObject* PopupRoot(const rt::Engine& engine, const std::string& name) {
  for (rt::GameObject* root : engine.RootObjects())
    if (root->name == "PopupCanvas")
      if (rt::Transform* t = root->transform().Find(name)) return &t->gameObject();
  return nullptr;
}

class PopupAdClearanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = LaunchWithAds(dataDir.path(), "always-fill");
    ASSERT_TRUE(session->RunUntil(
        [&] {
          session->CloseAd();
          if (session->Tappable({"AdDialogCanvas", "Accept"})) session->Tap({"AdDialogCanvas", "Accept"}, 0);
          return session->WaitForBoard(0);
        },
        kLaunchSeconds))
        << "no board after the launch; tappable: " << session->TappableButtons();
  }

  // Waits for the pop-in and the ad view, then checks every button of the popup (all its variants,
  // shown or not, but no page scrolled off to the side) lies on screen and above the ad.
  void ExpectClearOf(Ad ad, const std::string& popup) {
    rt::Engine& engine = session->engine();
    rt::GameObject* root = PopupRoot(engine, popup);
    ASSERT_NE(root, nullptr) << popup << " is not on the popup canvas";
    session->Run(kOpenSeconds);
    ASSERT_NE(AdView(engine, ad), nullptr) << "no " << AdViewName(ad) << " with " << popup;
    const Ad other = ad == Ad::Mrec ? Ad::Banner : Ad::Mrec;
    EXPECT_EQ(AdView(engine, other), nullptr) << AdViewName(other) << " also shows with " << popup;
    EXPECT_TRUE(root->activeInHierarchy()) << popup << " did not open";
    screentest::Shot(engine, "ads_" + popup);
    const Box adBox = ScreenBox(*AdView(engine, ad));
    const float width = float(engine.screenWidth()), height = float(engine.screenHeight());
    int buttons = 0;
    for (const rt::Button* b : engine.FindObjectsOfType<rt::Button>(true)) {
      if (!Under(b->gameObject(), *root)) continue;
      const Box box = ScreenBox(b->gameObject());
      // Pages of a paged strip wait off the screen until they are scrolled in.
      if (box.right <= 0 || box.left >= width) continue;
      ++buttons;
      const std::string name = b->gameObject().transform().parent()->gameObject().name + "/" + b->gameObject().name;
      EXPECT_LE(box.bottom, adBox.top) << popup << ": " << name << " at " << box.Describe() << " reaches under the "
                                       << AdViewName(ad) << " at " << adBox.Describe();
      EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height)
          << popup << ": " << name << " at " << box.Describe() << " is off the screen";
    }
    EXPECT_GT(buttons, 0) << popup << " has no buttons";
  }

  TempDataDir dataDir;
  std::unique_ptr<GameSession> session;
};

struct OpenedPopup {
  const char* popup;
  std::function<void(FormGame&)> open;
  Ad ad;  // the ad the opener puts on screen with it
};

std::function<void(FormGame&)> AfterTheWinPopup(void (FormGame::*open)()) {
  return [open](FormGame& form) {
    game::BannerToMrec();
    (form.*open)();
  };
}

TEST_F(PopupAdClearanceTest, EveryPopupKeepsItsButtonsAboveTheAdShownWithIt) {
  const OpenedPopup cases[] = {
      {"PopupSetting", &FormGame::OpenPopupSetting, Ad::Mrec},
      {"PopupLose", &FormGame::OpenPopupLose, Ad::Mrec},
      {"PopupRestart", &FormGame::OpenPopupRestart, Ad::Mrec},
      {"PopupGiftInter", &FormGame::OpenPopupGiftInter, Ad::Mrec},
      {"PopupDrill", &FormGame::OpenPopupDrill, Ad::Mrec},
      {"PopupScrew", &FormGame::OpenPopupScrew, Ad::Mrec},
      {"PopupHint", &FormGame::OpenPopupHint, Ad::Mrec},
      {"PopupShop", &FormGame::OpenPopupShop, Ad::Banner},
      {"PopupRating", &FormGame::OpenPopupRating, Ad::Banner},
      {"PopupNoInternet", &FormGame::OpenPopupInternet, Ad::Banner},
      {"PopupSuperHard", &FormGame::OpenPopupSuperHard, Ad::Banner},
      // Both follow the win popup, whose medium rectangle stays on screen.
      {"PopupProgress", AfterTheWinPopup(&FormGame::OpenPopupProgress), Ad::Mrec},
      {"PopupClaimPrize", AfterTheWinPopup(&FormGame::OpenPopupClaimPrize), Ad::Mrec},
      // Its opener waits for a level past the last offer; the popup itself opens at any time.
      {"PopupChallenge", [](FormGame& f) { f.popupChallenge->Show(); }, Ad::Banner},
  };
  for (const OpenedPopup& c : cases) {
    SCOPED_TRACE(c.popup);
    c.open(Form());
    ExpectClearOf(c.ad, c.popup);
    // Put the screen back as the popup's own close would, for the next one.
    if (rt::GameObject* root = PopupRoot(session->engine(), c.popup)) root->SetActive(false);
    game::MrecToBanner();
    Form().ResumeGame();
    session->Run(0.2f);
  }
}

TEST_F(PopupAdClearanceTest, WinPopupClaimsStayAboveTheMediumRectangle) {
  ASSERT_EQ(session->PlayMoves(NormalLevels()[LevelManager::Ins().indexLevel].solution), LevelOutcome::Won);
  ASSERT_TRUE(session->RunUntil(
      [&] {
        session->CloseAd();
        const rt::GameObject* win = PopupRoot(session->engine(), "PopupWin");
        return win && win->activeInHierarchy();
      },
      kWinSeconds))
      << "no win popup; tappable: " << session->TappableButtons();
  ExpectClearOf(Ad::Mrec, "PopupWin");
}

}  // namespace
}  // namespace boltfall::e2e
