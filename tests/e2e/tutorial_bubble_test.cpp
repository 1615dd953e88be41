// The caption bubble of a booster tutorial never covers what it teaches: on the drill's level and
// on the remover's, played from a fresh data folder, the bubble lies on the screen, off the
// spotlit button and its arrow, and off every hole and screw of the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/core/log.h"
#include "boosters/booster_button.h"
#include "puzzle/hole.h"
#include "puzzle/level.h"
#include "puzzle/screw.h"
#include "runtime/ui/ui_layout.h"
#include "screens/bubble_placement.h"
#include "tests/e2e/level_steps.h"
#include "tests/screens/screen_shots.h"
#include "tests/e2e/step_seconds.h"

namespace boltfall::e2e {
namespace {

constexpr float kBubbleSeconds = 2;  // the overlay's delay and its frame's pop-in

// Maps two opposite corners and sorts them with min and abs, so width and height stay positive
// even if the transform flips an axis. Two corners bound the element only while it is turned by
// quarter turns; at other angles the result is not its bounding box.
rt::Rect ScreenRectOf(const rt::GameObject& go) {
  const rt::Rect r = rt::ElementRect(go);
  const rt::Affine2 toScreen = rt::ElementToScreen(go);
  const rt::Vec2 a = toScreen.Apply({r.x, r.y}), b = toScreen.Apply({r.x + r.w, r.y + r.h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: with x 0,
// width 10 against x 10, the test 10 < 10 fails.
bool Overlap(const rt::Rect& a, const rt::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Describe(const rt::Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + ")";
}

// Null when the slot is empty or holds a booster button of another type; the caller asserts on it.
TutorialBoosterButton* Tutorial(const rt::Ref<BoosterSlot>& slot) {
  return dynamic_cast<TutorialBoosterButton*>(slot.get());
}

// Waits for the tutorial's bubble and checks where it lies.
void ExpectBubbleClear(GameSession& s, const std::string& level, const rt::Ref<BoosterSlot>& slot) {
  // Names the level in each failure below. A failed ASSERT leaves only this function, so the
  // calling test still goes on with its loop.
  SCOPED_TRACE(level);
  rt::Engine& engine = s.engine();
  ASSERT_TRUE(s.Tappable(kTutorial)) << "no booster tutorial; tappable: " << s.TappableButtons();
  s.Run(kBubbleSeconds);
  TutorialBoosterButton* tutorial = Tutorial(slot);
  ASSERT_NE(tutorial, nullptr) << "the booster has no tutorial";
  const rt::GameObject* note = tutorial->cutOutNote.get();
  ASSERT_TRUE(note && note->activeInHierarchy()) << "the tutorial shows no bubble";
  screentest::Shot(engine, "tutorial_bubble_" + level);
  const rt::Rect bubble = ScreenRectOf(*note);
  const float w = float(engine.screenWidth()), h = float(engine.screenHeight());
  EXPECT_TRUE(bubble.x >= 0 && bubble.y >= 0 && bubble.x + bubble.w <= w && bubble.y + bubble.h <= h)
      << "the bubble " << Describe(bubble) << " leaves the screen";
  EXPECT_FALSE(Overlap(bubble, ScreenRectOf(tutorial->cutOutHolder->gameObject())))
      << "the bubble covers the spotlit button";
  EXPECT_FALSE(Overlap(bubble, ScreenRectOf(tutorial->cutOutArrow->gameObject()))) << "the bubble covers the arrow";
  const Level& board = *LevelManager::Ins().currentLevel;
  // Empty entries are skipped but still counted, so the index in a message is the one in the
  // level's own list.
  for (size_t i = 0; i < board.holes.size(); ++i) {
    if (!board.holes[i]) continue;
    // Board pieces are measured through the camera, unlike the bubble and the button; a piece that
    // yields no rectangle is passed over.
    if (std::optional<rt::Rect> hole = ScreenRectOfDrawn(engine.camera(), board.holes[i]->gameObject())) {
      EXPECT_FALSE(Overlap(bubble, *hole)) << "the bubble " << Describe(bubble) << " covers hole " << i << " at "
                                           << Describe(*hole);
    }
  }
  for (size_t i = 0; i < board.screws.size(); ++i) {
    if (!board.screws[i]) continue;
    if (std::optional<rt::Rect> screw = ScreenRectOfDrawn(engine.camera(), board.screws[i]->gameObject())) {
      EXPECT_FALSE(Overlap(bubble, *screw)) << "the bubble " << Describe(bubble) << " covers screw " << i << " at "
                                            << Describe(*screw);
    }
  }
}

TEST(TutorialBubbleTest, TheDrillAndRemoverBubblesLeaveTheBoardAndTheButtonInSight) {
  rt::LogCapture log;  // the game's lines stay out of the test output
  // Declared before the session, so the folder is destroyed after it.
  TempDataDir data;
  std::unique_ptr<GameSession> s = LaunchWithAds(data.path(), "never-fill");
  // Level n + 1 is on the board in round n: the drill is checked on level 2 and the remover on
  // level 4, which is reached by winning the first three.
  for (int n = 0; n < 4; ++n) {
    ASSERT_TRUE(ReachBoard(*s, n == 0 ? kLaunchSeconds : kNextBoardSeconds)) << "level " << n + 1 << ": no board";
    if (n == 1) ExpectBubbleClear(*s, "drill", UIManager::Ins().formGame->boosterDrill);
    if (n == 3) {
      ExpectBubbleClear(*s, "remover", UIManager::Ins().formGame->boosterScrew);
      return;
    }
    // Looked up afresh each round, because the current index moves on as levels are won.
    const puzzle::LevelData& level = NormalLevels()[LevelManager::Ins().indexLevel];
    ASSERT_EQ(s->PlayMoves(StartLevel(*s, level)), LevelOutcome::Won) << "level " << n + 1;
    ClaimAndContinue(*s, false);
  }
}

}  // namespace
}  // namespace boltfall::e2e
