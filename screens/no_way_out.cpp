/*
 * Boils the outlook, a pending booster and the restart button's state down to one flag each frame.
 * Show acts only when that flag changes, so the pulse is started once and the caption is placed
 * once per showing, clear of what is drawn at that moment.
 */
#include "screens/no_way_out.h"

#include <vector>

#include "puzzle/board_outlook.h"
#include "puzzle/game_play.h"
#include "puzzle/hole.h"
#include "puzzle/iron.h"
#include "puzzle/key.h"
#include "puzzle/level.h"
#include "puzzle/level_manager.h"
#include "puzzle/screw.h"
#include "runtime/core/engine.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/ui/ui_rect_transform.h"
#include "screens/bubble_placement.h"

namespace boltfall {

void NoWayOut::Update() {
  // A drill or a remover waiting for its tap may be the way out the outlook does not foresee.
  const bool boosterPending = GamePlay::Exists() && GamePlay::Ins().BoosterTapPending();
  Show(BoardOutlook::Exists() && BoardOutlook::Ins().NoWayOut() && !boosterPending && restartBtn &&
       restartBtn->activeInHierarchy());
}

void NoWayOut::Show(bool show) {
  if (show == showing_) return;
  showing_ = show;
  if (caption) caption->SetActive(show);
  if (show) PlaceCaption();
  // Killing the pulse leaves the button at whatever size it had, hence the reset to full size
  // below.
  pulse_.Kill();
  if (!restartBtn) return;
  rt::Transform& button = restartBtn->transform();
  if (show) pulse_ = engine().system<rt::TweenManager>().Scale(button, kPulseScale, kPulseSeconds).SetLoops(-1, rt::LoopType::Yoyo);
  else button.SetLocalScale({1, 1, 1});
}

void NoWayOut::PlaceCaption() {
  auto* rect = caption ? caption->GetComponent<rt::RectTransform>() : nullptr;
  const Level* level = LevelManager::Played();
  if (!rect || !level) return;
  // Kept from the first showing, before PlaceBubble moves the caption; otherwise later showings
  // would start from the moved place.
  if (!captionHome_) captionHome_ = rect->anchoredPosition;
  std::vector<rt::Rect> avoid;
  const rt::Camera& camera = engine().camera();
  AddDrawnRects(camera, level->irons, avoid);
  AddDrawnRects(camera, level->screws, avoid);
  AddDrawnRects(camera, level->holes, avoid);
  AddDrawnRects(camera, level->keys, avoid);
  PlaceBubble(*rect, *captionHome_, avoid);
}

}  // namespace boltfall
