// The game screen's popups are built when first opened: on a launched game a level starts with a
// stand-in for each, and each opens whole the first time and again after a level change, on top
// of the popup canvas with its popup layer, in its slot, once. The tutorial caption and the
// super-hard bar are built by the levels that show them, in their stand-ins' places.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/game_config.h"
#include "game/game_context.h"
#include "puzzle/popup_tutorial.h"
#include "runtime/core/log.h"
#include "runtime/ui/ui_image.h"
#include "save/player_record.h"
#include "scenes/game_screen.h"
#include "screens/form_game.h"
#include "screens/lazy_popup.h"
#include "screens/popup_layer.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_session.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

rt::Transform& PopupCanvas() { return *Form().popupShowHint->transform().parent(); }

// The children of the popup canvas with that name.
int Count(const std::string& name) {
  int n = 0;
  for (rt::Transform* child : PopupCanvas().children()) n += child->name() == name;
  return n;
}

rt::GameObject* Child(const std::string& name) {
  for (rt::Transform* child : PopupCanvas().children())
    if (child->name() == name) return &child->gameObject();
  return nullptr;
}

// The children of `parent` named `name` or named as its stand-in, and the rank of the first of
// either among its siblings.
struct Place {
  int built = 0, standIns = 0, rank = -1;
};
Place PlaceUnder(const rt::Transform& parent, const std::string& name) {
  Place p;
  int rank = 0;
  for (rt::Transform* child : parent.children()) {
    const bool built = child->name() == name, standIn = child->name() == name + " (built when shown)";
    p.built += built;
    p.standIns += standIn;
    if ((built || standIn) && p.rank < 0) p.rank = rank;
    ++rank;
  }
  return p;
}

struct Opened {
  const char* name;  // the popup's root object
  std::function<void(FormGame&)> open;
};

class LazyPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<GameSession>(dataDir.path());
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds)) << "no board; tappable: " << session->TappableButtons();
  }
  rt::LogCapture log;
  TempDataDir dataDir;
  std::unique_ptr<GameSession> session;
};

TEST_F(LazyPopupsTest, EachPopupIsBuiltWhenFirstOpenedAndAgainAfterALevelChange) {
  const Opened cases[] = {
      {"PopupLose", [](FormGame& f) { f.OpenPopupLose(); }},
      {"PopupRestart", [](FormGame& f) { f.OpenPopupRestart(); }},
      {"PopupGiftInter", [](FormGame& f) { f.OpenPopupGiftInter(); }},
      {"PopupPhaseDrill", [](FormGame& f) { f.OpenPopupPhaseDrill(); }},
      {"PopupPhaseScrew", [](FormGame& f) { f.OpenPopupPhaseScrew(); }},
      {"PopupDrill", [](FormGame& f) { f.OpenPopupDrill(); }},
      {"PopupScrew", [](FormGame& f) { f.OpenPopupScrew(); }},
      {"PopupHint", [](FormGame& f) { f.OpenPopupHint(); }},
      {"PopupProgress", [](FormGame& f) { f.OpenPopupProgress(); }},
      {"PopupClaimPrize", [](FormGame& f) { f.OpenPopupClaimPrize(); }},
      {"PopupChallenge", [](FormGame& f) { f.popupChallenge->Show(); }},
      {"PopupSuperHard", [](FormGame& f) { f.OpenPopupSuperHard(); }},
      {"PopupWinSuperHard", [](FormGame& f) { f.popupWinSuperHard->Show(); }},
      {"PopupShop", [](FormGame& f) { f.OpenPopupShop(); }},
      {"PopupSetting", [](FormGame& f) { f.OpenPopupSetting(); }},
      {"PopupRating", [](FormGame& f) { f.OpenPopupRating(); }},
      {"PopupNoInternet", [](FormGame& f) { f.OpenPopupInternet(); }},
      {"PopupShowHint", [](FormGame& f) { f.OpenPopupShowHint(); }},
      {"PopupWin", [](FormGame& f) { f.OpenPopupWin(); }},  // last: its celebration runs on
  };
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first level" : "after a level change");
    for (const Opened& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(Count(c.name), 0) << "built before it was opened";
      EXPECT_EQ(Count(std::string(c.name) + " (built when shown)"), 1) << "no stand-in";
    }
    for (const Opened& c : cases) {
      SCOPED_TRACE(c.name);
      c.open(Form());
      ASSERT_TRUE(session->RunUntil([&] { return Child(c.name) && Child(c.name)->activeInHierarchy(); }, 20))
          << "did not open";
      session->Run(kOpenSeconds);
      EXPECT_EQ(Count(c.name), 1);
      EXPECT_EQ(Count(std::string(c.name) + " (built when shown)"), 0) << "the stand-in stayed";
      rt::GameObject& popup = *Child(c.name);
      ASSERT_NE(popup.GetComponent<PopupLayer>(), nullptr);
      EXPECT_FALSE(popup.GetComponent<PopupLayer>()->IsCovered());
      EXPECT_EQ(PopupCanvas().children().back(), &popup.transform()) << "not on top";
      popup.SetActive(false);
    }
    // Every slot holds its built popup now.
    for (const rt::Ref<ScreenPopup>* slot :
         {&Form().popupDrill, &Form().popupScrew, &Form().popupHint, &Form().popupPhaseDrill, &Form().popupPhaseScrew,
          &Form().popupProgress, &Form().popupClaimPrize, &Form().popupChallenge, &Form().popupSuperHard,
          &Form().popupWinSuperHard, &Form().popupShop, &Form().popupSetting, &Form().popupRating,
          &Form().popupNoInternet, &Form().popupShowHint}) {
      ASSERT_TRUE(*slot);
      EXPECT_EQ(dynamic_cast<LazyPopup*>(slot->get()), nullptr) << slot->get()->gameObject().name;
    }
    EXPECT_TRUE(Form().popupWin && Form().popupLose && Form().popupRestart && Form().popupGiftInter);
    UIManager::Ins().ReloadGameScene();
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds));
  }
}

// The win popup's pictures are drawn on a worker while the level is played (and kept from one
// level to the next): every picture the popup shows when it opens is one drawn ahead, so a
// picture added to the popup but not to WinPopupArt shows here. On the first level and after a
// level change, with work on threads as in a window.
TEST_F(LazyPopupsTest, TheWinPopupShowsOnlyPicturesDrawnAheadOfTheWin) {
  session->engine().SetWorkInFrame(false);
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first level" : "after a level change");
    UIManager::Ins().ReloadGameScene();
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds));
    // Frames run faster than real time here: waited for on the clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto drawn = [] { return Form().popupWinPlace && Form().popupWinPlace->ArtDrawn(); };
    while (!drawn() && std::chrono::steady_clock::now() < until) {
      session->Run(1.f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(drawn()) << "the win popup's art was not drawn ahead";
    std::vector<rt::SpritePtr> ahead;
    for (const std::function<rt::SpritePtr()>& draw : WinPopupArt()) ahead.push_back(draw());  // found in the cache
    Form().OpenPopupWin();
    ASSERT_TRUE(session->RunUntil([] { return Child("PopupWin") && Child("PopupWin")->activeInHierarchy(); }, 20));
    int shown = 0;
    for (rt::Image* image : Child("PopupWin")->GetComponentsInChildren<rt::Image>(true)) {
      if (!image->sprite) continue;
      ++shown;
      EXPECT_NE(std::find(ahead.begin(), ahead.end(), image->sprite), ahead.end())
          << image->gameObject().name << " shows a picture not drawn ahead";
    }
    EXPECT_GT(shown, 10) << "the popup's pictures were looked at";
  }
}

// The canvas of the tutorial caption, built or not.
const rt::Transform& CaptionCanvas() {
  const rt::Component* caption = Form().popupTutorial ? static_cast<const rt::Component*>(Form().popupTutorial.get())
                                                      : Form().popupTutorialPlace.get();
  return *caption->transform().parent();
}

const rt::Transform& BarCanvas() { return *Form().normalBottom->transform().parent(); }

TEST_F(LazyPopupsTest, TheTutorialCaptionAndTheSuperHardBarAreBuiltByTheLevelsThatShowThem) {
  // The first level teaches the board: its caption is up; no super-hard bar; the warning (nothing
  // opens it) never built.
  const int barRank = PlaceUnder(BarCanvas(), "SuperHardBottom").rank;
  const int captionRank = PlaceUnder(CaptionCanvas(), "PopupTutorial").rank;
  EXPECT_EQ(Count("PopupWarning"), 0);
  EXPECT_EQ(Count("PopupWarning (built when shown)"), 1);
  struct Case {
    const char* name;
    bool superHard;
  };
  for (const Case& c : {Case{"first level", false}, Case{"super-hard level", true}, Case{"first level again", false}}) {
    SCOPED_TRACE(c.name);
    if (c.superHard != game::Record().isSuperHard) {
      game::Record().isSuperHard = c.superHard;
      game::Record().superHardLevel = 0;
      UIManager::Ins().ReloadGameScene();
      ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds));
    }
    const Place bar = PlaceUnder(BarCanvas(), "SuperHardBottom");
    EXPECT_EQ(bar.built, c.superHard ? 1 : 0);
    EXPECT_EQ(bar.standIns, c.superHard ? 0 : 1);
    EXPECT_EQ(bar.rank, barRank) << "not in its place among the bars";
    ASSERT_EQ(bool(Form().superHardBottom), c.superHard);
    if (c.superHard) {
      EXPECT_TRUE(Form().superHardBottom->activeInHierarchy());
      EXPECT_FALSE(Form().normalBottom->activeInHierarchy());
    }
    const Place caption = PlaceUnder(CaptionCanvas(), "PopupTutorial");
    EXPECT_EQ(caption.built, c.superHard ? 0 : 1);
    EXPECT_EQ(caption.standIns, c.superHard ? 1 : 0);
    EXPECT_EQ(caption.rank, captionRank) << "not in its place";
    ASSERT_EQ(bool(Form().popupTutorial), !c.superHard);
    if (!c.superHard) {
      EXPECT_TRUE(Form().popupTutorial->popupGO->activeInHierarchy());
    }
  }
}

TEST_F(LazyPopupsTest, TheTestersPanelIsBuiltOnTheFirstTapOfItsButton) {
  EXPECT_FALSE(session->Tappable({"CheatBtn"})) << "a player's build has no testers' button";
  EXPECT_EQ(Count("CheatPanel (built when shown)"), 0);
  GameConfig::Ins().isMkt = true;
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load == 0 ? "first level" : "after a level change");
    UIManager::Ins().ReloadGameScene();
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds));
    EXPECT_EQ(Count("CheatPanel"), 0) << "built before it was opened";
    EXPECT_EQ(Count("CheatPanel (built when shown)"), 1);
    ASSERT_TRUE(session->Tap({"CheatBtn"})) << session->TappableButtons();
    ASSERT_TRUE(session->RunUntil([] { return Child("CheatPanel") && Child("CheatPanel")->activeInHierarchy(); }, 5));
    EXPECT_EQ(Count("CheatPanel"), 1);
    EXPECT_EQ(Count("CheatPanel (built when shown)"), 0);
    EXPECT_TRUE(Form().isPauseGame);
    ASSERT_TRUE(session->Tap({"CheatPanel", "CloseBtn"})) << session->TappableButtons();
    EXPECT_TRUE(session->RunUntil([] { return !Child("CheatPanel")->activeInHierarchy(); }, 5));
    ASSERT_TRUE(session->Tap({"CheatBtn"})) << "opens again";
    EXPECT_TRUE(session->RunUntil([] { return Child("CheatPanel")->activeInHierarchy(); }, 5));
    EXPECT_EQ(Count("CheatPanel"), 1);
  }
}

}  // namespace
}  // namespace boltfall::e2e
