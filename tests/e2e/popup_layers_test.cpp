// A popup that opens over another hides it whole: on a launched game, each pair of popups that can
// open one over the other shows the newer one's title and nothing written on the older one (its
// ribbon, its claim buttons, a booster's banner), and closing the newer one brings the older back.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "runtime/core/log.h"
#include "puzzle/level.h"
#include "puzzle/screw.h"
#include "runtime/render/draw_list.h"
#include "runtime/render/renderer.h"
#include "runtime/ui/draw_list_builder.h"
#include "screens/form_game.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_session.h"
#include "tests/screens/screen_shots.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

// Every text the frame draws with some opacity.
std::set<std::string> DrawnTexts(rt::Engine& engine) {
  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  std::set<std::string> texts;
  for (const rt::DrawCommand& c : list.commands)
    if (c.kind == rt::DrawCommand::Kind::Text && c.color.a > 0) texts.insert(c.text);
  return texts;
}

// Whether anything under root is drawn.
bool Drawn(rt::GameObject& root) {
  for (rt::Renderer* r : root.GetComponentsInChildren<rt::Renderer>())
    if (r->isActiveAndEnabled()) return true;
  return false;
}

struct Stacked {
  const char* name;
  std::function<void(FormGame&)> openLower, openUpper;
  std::function<void(FormGame&)> closeUpper;  // empty when the upper one only leaves the scene
  std::vector<std::string> lowerTexts;        // written on the lower popup
  std::string upperTitle;
};

class PopupLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = LaunchWithAds(dataDir.path(), "never-fill");
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds)) << "no board; tappable: " << session->TappableButtons();
  }
  rt::LogCapture log;  // the game's lines stay out of the test output
  TempDataDir dataDir;
  std::unique_ptr<GameSession> session;
};

TEST_F(PopupLayersTest, APopupOpenedOverAnotherHidesItUntilItCloses) {
  const Stacked cases[] = {
      {"prize over progress", [](FormGame& f) { f.OpenPopupProgress(); },
       [](FormGame& f) { f.OpenPopupClaimPrize(); }, nullptr, {"KEEP GOING!", "SKIN CHEST", "BOOSTER CHEST"},
       "CHEST OPENED!"},
      {"restart over the drill's banner", [](FormGame& f) { f.OpenPopupPhaseDrill(); },
       [](FormGame& f) { f.OpenPopupRestart(); }, nullptr, {"Tap a free spot on the board to drill a new hole."},
       "LEVEL FAILED"},
      {"restart over the lose popup", [](FormGame& f) { f.OpenPopupLose(); }, [](FormGame& f) { f.OpenPopupRestart(); },
       nullptr, {"OUT OF MOVES"}, "LEVEL FAILED"},
      {"settings over the remover's banner", [](FormGame& f) { f.OpenPopupPhaseScrew(); },
       [](FormGame& f) { f.OpenPopupSetting(); }, [](FormGame& f) { f.popupSetting->Hide(); },
       {"Tap the screw you want to take off the board."}, "SETTINGS"},
      {"rating over the challenge offer", [](FormGame& f) { f.popupChallenge->Show(); },
       [](FormGame& f) { f.OpenPopupRating(); }, [](FormGame& f) { f.popupRating->Hide(); }, {"CHALLENGE!"},
       "ENJOYING THE GAME?"},
  };
  for (const Stacked& c : cases) {
    SCOPED_TRACE(c.name);
    rt::Engine& engine = session->engine();
    c.openLower(Form());
    session->Run(kOpenSeconds);
    for (const std::string& text : c.lowerTexts)
      ASSERT_TRUE(DrawnTexts(engine).count(text)) << "the lower popup alone does not show \"" << text << "\"";
    c.openUpper(Form());
    session->Run(kOpenSeconds);
    screentest::Shot(engine, std::string("layers_") + c.name);
    const std::set<std::string> over = DrawnTexts(engine);
    EXPECT_TRUE(over.count(c.upperTitle)) << "the upper popup's title \"" << c.upperTitle << "\" is not drawn";
    for (const std::string& text : c.lowerTexts)
      EXPECT_FALSE(over.count(text)) << "\"" << text << "\" of the lower popup shows through the upper one";
    if (c.closeUpper) {
      c.closeUpper(Form());
      session->Run(kOpenSeconds);
      const std::set<std::string> back = DrawnTexts(engine);
      for (const std::string& text : c.lowerTexts)
        EXPECT_TRUE(back.count(text)) << "\"" << text << "\" did not come back when the upper popup closed";
    }
    // A fresh game screen for the next pair.
    UIManager::Ins().ReloadGameScene();
    ASSERT_TRUE(session->WaitForBoard(kLaunchSeconds));
  }
}

TEST_F(PopupLayersTest, TheWonBoardAndItsScrewsLeaveTheScreenUnderTheWinPopup) {
  ASSERT_EQ(session->PlayMoves(NormalLevels()[LevelManager::Ins().indexLevel].solution), LevelOutcome::Won);
  ASSERT_TRUE(session->RunUntil(
      [&] {
        session->CloseAd();
        return Form().popupWin && Form().popupWin->gameObject().activeInHierarchy();
      },
      kWinSeconds))
      << "no win popup; tappable: " << session->TappableButtons();
  const Level& level = *LevelManager::Ins().currentLevel;
  EXPECT_FALSE(Drawn(level.gameObject())) << "the board shows under the win popup";
  for (size_t i = 0; i < level.screws.size(); ++i)
    if (level.screws[i]) {
      EXPECT_FALSE(Drawn(level.screws[i]->gameObject())) << "screw " << i << " shows under the win popup";
    }
}

}  // namespace
}  // namespace boltfall::e2e
