/*
 * Shows a solution picture from one of two sources. Show either takes the recorded picture at once
 * or sets a waiting flag; Update then polls the outlook for an answer, starts a drawing task and
 * puts the result on screen when it is done. Outside super-hard mode a tween counts the seconds
 * down and calls Close, which the player's own closing shares.
 */
#include "boosters/popup_show_hint.h"

#include <algorithm>
#include <stdexcept>

#include "analytics/analytics_manager.h"
#include "boosters/hint_picture.h"
#include "game/game_context.h"
#include "puzzle/board_outlook.h"
#include "runtime/anim/ease.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/form_game.h"

namespace boltfall {

// Pads by hand: 7 gives "00:07" and 15 gives "00:15". Nothing carries into minutes, so the value
// has to stay below 60.
std::string PopupShowHint::TimeText(int seconds) {
  return (seconds < 10 ? "00:0" : "00:") + std::to_string(seconds);
}

void PopupShowHint::SetPicture(const rt::SpritePtr& picture) {
  if (!hintImg) return;
  hintImg->gameObject().SetActive(picture != nullptr);
  if (!picture) return;
  hintImg->sprite = picture;
  hintImg->SetNativeSize();
  // A board larger than the usual one is shrunk to fit the picture's frame.
  if (rt::RectTransform* rect = hintImg->rectTransform()) {
    const rt::Rect frame = rect->ParentRect();
    const rt::Vec2 size = rect->sizeDelta;
    // The 1 in the minimum keeps small pictures at native size, and one common factor keeps the
    // proportions. A 750 x 800 picture in a 600 x 800 frame gets min(1, 0.8, 1) = 0.8 and becomes
    // 600 x 640.
    if (size.x > 0 && size.y > 0 && frame.w > 0 && frame.h > 0)
      rect->sizeDelta = size * std::min({1.f, frame.w / size.x, frame.h / size.y});
  }
}

void PopupShowHint::Update() {
  if (waitingForBoard_ && BoardOutlook::Exists())
    if (const BoardAnswer* answer = BoardOutlook::Ins().Current()) {
      // Cleared first so that one showing starts one drawing, even if the outlook answers again
      // later.
      waitingForBoard_ = false;
      puzzle::LevelData board = answer->board.level;
      board.solution = answer->moves;
      shownMoves = answer->moves;
      // The name has to be built before the next statement moves the board into the task.
      boardPictureName_ = HintSpriteName(board) + " from the board";
      boardPicture_ = rt::FrameTask<rt::ArtImage>(engine().workInFrame(),
                                                  [board = std::move(board)] { return RenderHintPicture(board); });
    }
  if (boardPicture_.Done()) SetPicture(boardPicture_.Take().ToSprite(boardPictureName_));
}

void PopupShowHint::Show() {
  // A countdown left from an earlier showing would otherwise close this one too early.
  countTween.Kill();
  const PlayerRecord& record = game::Record();
  const bool superHard = record.isSuperHard;
  HintPictures* pictures = (superHard ? allSuperHardHints : allHints).get();
  if (!pictures) throw std::logic_error(superHard ? "PopupShowHint: no allSuperHardHints" : "PopupShowHint: no allHints");
  // A picture still being drawn for an earlier showing is of an older board.
  boardPicture_.Drop();
  // At the start position the recorded solution still fits the board, so the outlook is needed
  // only after a change.
  waitingForBoard_ = !superHard && BoardOutlook::Exists() && !BoardOutlook::Ins().AtStart();
  if (waitingForBoard_) {
    shownMoves.clear();
    SetPicture(nullptr);
    // Polls at once, so an answer that is already there starts its drawing without waiting for the
    // next frame.
    Update();
  } else {
    const int index = superHard ? record.superHardLevel : record.indexLevel;
    SetPicture(pictures->At(index));
    shownMoves = pictures->Solution(index);
  }
  if (popupHint) popupHint->SetActive(true);
  else ScreenPopup::Show();
  if (timeHolder) timeHolder->SetActive(!superHard);
  if (superHard) return;

  if (timeCountText) timeCountText->text = TimeText(kShowSeconds);
  rt::Ref<rt::Text> text = timeCountText;
  // The tween callbacks hold refs and test them, since the text or the popup may be gone when they
  // run.
  rt::Ref<PopupShowHint> self = this;
  countTween = engine()
                   .system<rt::TweenManager>()
                   .ValueInt(kShowSeconds, 0, float(kShowSeconds),
                             [text](int v) {
                               if (text) text->text = TimeText(v);
                             })
                   .SetEase(rt::Ease::Linear)
                   .OnComplete([self] {
                     if (self) self->Close();
                   })
                   .SetTarget(gameObject());
}

void PopupShowHint::Close() {
  // When the player closes early, this keeps the countdown from calling Close a second time.
  countTween.Kill();
  game::Click();
  if (AnalyticsManager* analytics = game::Analytics()) analytics->button_press("close_pop_show_hint");
  game::UnblockInput();
  if (FormGame* form = FormGame::Ins()) form->ResumeGame();
  if (popupHint) popupHint->SetActive(false);
  else Hide();
}

}  // namespace boltfall
