// Steps of play through the real screens shared by the end-to-end tests: clearing what comes in
// the way, reaching the board, following a level's booster tutorial and claiming a win.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/level.h"
#include "runtime/ui/ui_event_system.h"
#include "screens/form_game.h"
#include "screens/ui_manager.h"
#include "tests/e2e/game_session.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"

namespace boltfall::e2e {

constexpr float kClaimSeconds = 20;   // celebration, a possible interstitial, the win popup
constexpr float kNextBoardSeconds = 30;
constexpr float kStartOfferSeconds = 1;  // a level's start offers come within this

const ButtonPath kTutorial{"TutButton"};  // the spotlight over a booster button
constexpr float kDrillStep = 37;         // screen pixels between tried drill spots
const ButtonPath kClaimPlain{"PopupWin", "ClaimNormal"};
const ButtonPath kClaimSpinFree{"PopupWin", "SpinNoAds", "Button"};
const ButtonPath kClaimSpinAd{"PopupWin", "SpinAds", "Button"};
const ButtonPath kClaimFinishFree{"PopupWin", "FinishNoAds"};
const ButtonPath kClaimFinishAd{"PopupWin", "FinishAds"};

// What stands between a claim and the next board, and the tap a player gives each (ads are
// closed by GameSession::CloseAd): the consent dialog, the progress and prize popups, the gift, rating and challenge offer.
const std::vector<ButtonPath> kInTheWay{
    {"AdDialogCanvas", "Accept"},
    {"PopupGiftInter", "ClaimBtn"},      {"PopupClaimPrize", "ContinueBtn"}, {"PopupProgress", "ContinueBtn"},
    {"PopupRating", "CloseBtn"},         {"PopupChallenge", "NoThanksBtn"}, {"PopupNoInternet", "CloseBtn"},
};

// Taps whatever is in the way once; true when something was.
inline bool ClearOne(GameSession& s) {
  if (s.CloseAd()) return true;
  for (const ButtonPath& path : kInTheWay)
    if (s.Tappable(path)) return s.Tap(path, 0);
  return false;
}

// Waits for a board a tap reaches (or a booster tutorial over it), clearing popups and ads,
// then for the offers a level opens with shortly after its start (the challenge offer), as a
// player who declines them before touching the board.
inline bool ReachBoard(GameSession& s, float seconds) {
  auto reached = [&] {
    ClearOne(s);
    return s.WaitForBoard(0) || s.Tappable(kTutorial);
  };
  if (!s.RunUntil(reached, seconds)) return false;
  s.RunUntil(
      [&] {
        ClearOne(s);
        return false;
      },
      kStartOfferSeconds);
  return s.RunUntil(reached, seconds);
}

inline GamePlay* Play() {
  FormGame* form = UIManager::Exists() ? UIManager::Ins().formGame.get() : nullptr;
  return form ? form->gamePlay.get() : nullptr;
}

inline rt::Vec2 HoleOnScreen(GameSession& s, int hole) {
  const Level& level = *LevelManager::Ins().currentLevel;
  return s.engine().camera().WorldToScreenPoint(level.holes.at(size_t(hole))->transform().position());
}

// Drills where the board takes a new hole, as a player taps a spot that looks free (off the
// plates, away from the holes, on the board) until the phase panel offers its confirmation.
inline bool DrillAFreeSpot(GameSession& s) {
  const float w = float(s.engine().screenWidth()), h = float(s.engine().screenHeight());
  for (float y = kDrillStep; y < h; y += kDrillStep)
    for (float x = kDrillStep; x < w; x += kDrillStep) {
      if (s.engine().system<rt::UiEventSystem>().Raycast({x, y})) continue;  // a button or panel, not the board
      if (!Play()->CanDrillAt(s.engine().camera().ScreenToWorldPoint({x, y}).xy())) continue;
      s.TapAt({x, y});
      s.Run(0.1f);
      if (s.Tappable({"ConfirmBtn"})) s.Tap({"ConfirmBtn"});
      if (!Play()->isDrillHole) return true;  // drilled and confirmed: the mode is over
    }
  ADD_FAILURE() << "no spot took the drill; tappable: " << s.TappableButtons();
  return false;
}

// Removes the screw whose removal still leaves the level solvable; returns the moves that
// solve it from there, or nothing.
inline std::optional<std::vector<puzzle::MoveData>> RemoveAScrew(GameSession& s, const puzzle::LevelData& data) {
  const puzzle::RulesModel model(data);
  for (size_t h = 0; h < data.holes.size(); ++h) {
    if (!data.holes[h].hasScrew) continue;
    const puzzle::SolveResult solved = puzzle::SolveFrom(model, model.RemoveScrew(model.Initial(), int(h)));
    if (solved.status != puzzle::SolveStatus::Solved) continue;
    s.TapAt(HoleOnScreen(s, int(h)));
    s.Run(0.1f);
    if (s.Tappable({"ConfirmBtn"})) s.Tap({"ConfirmBtn"});
    if (Play()->isDeleteScrew) {
      ADD_FAILURE() << "no confirmation after tapping the screw of hole " << h << "; tappable: " << s.TappableButtons();
      return std::nullopt;
    }
    s.Run(1);
    return solved.moves;
  }
  ADD_FAILURE() << "no screw's removal leaves the level solvable";
  return std::nullopt;
}

// Follows the booster tutorial of the level, if it has one, and returns the moves that win it.
inline std::vector<puzzle::MoveData> StartLevel(GameSession& s, const puzzle::LevelData& data) {
  if (!s.Tappable(kTutorial)) return data.solution;
  EXPECT_TRUE(s.Tap(kTutorial));
  s.Run(0.3f);
  GamePlay* play = Play();
  if (play && play->isDrillHole) {
    EXPECT_TRUE(DrillAFreeSpot(s)) << "no spot of the board took the tutorial's drill";
  } else if (play && play->isDeleteScrew) {
    std::optional<std::vector<puzzle::MoveData>> moves = RemoveAScrew(s, data);
    EXPECT_TRUE(moves.has_value()) << "the tutorial's screw removal failed";
    if (moves) return *moves;
  } else {
    ADD_FAILURE() << "the booster tutorial armed no booster";
  }
  return data.solution;
}

// Claims the win, through the needle with a rewarded ad first when asked, and goes on until
// the next level loads: when an ad does not pay, the player takes a free claim instead.
// Returns the claims tapped, in order ("SpinAds SpinNoAds").
inline std::string ClaimAndContinue(GameSession& s, bool withAd) {
  const int loads = s.loadCount();
  std::string tapped;
  bool adTried = !withAd;
  s.RunUntil(
      [&] {
        if (s.loadCount() > loads) return true;
        if (ClearOne(s)) return false;
        std::vector<ButtonPath> order{kClaimFinishFree, kClaimPlain, kClaimSpinFree};
        if (!adTried) order = {kClaimFinishAd, kClaimSpinAd, kClaimSpinFree, kClaimPlain};
        for (const ButtonPath& path : order)
          if (s.Tappable(path)) {
            s.Tap(path, 0);
            adTried = true;
            tapped += (tapped.empty() ? "" : " ") + path[path.size() - (path.back() == "Button" ? 2 : 1)];
            break;
          }
        return false;
      },
      kClaimSeconds + kNextBoardSeconds);
  return tapped;
}

}  // namespace boltfall::e2e
