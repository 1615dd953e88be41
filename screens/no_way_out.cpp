#include "screens/no_way_out.h"

#include "puzzle/board_outlook.h"
#include "runtime/core/engine.h"
#include "runtime/anim/tween_manager.h"

namespace boltfall {

void NoWayOut::Update() {
  Show(BoardOutlook::Exists() && BoardOutlook::Ins().NoWayOut() && restartBtn && restartBtn->activeInHierarchy());
}

void NoWayOut::Show(bool show) {
  if (show == showing_) return;
  showing_ = show;
  if (caption) caption->SetActive(show);
  pulse_.Kill();
  if (!restartBtn) return;
  rt::Transform& button = restartBtn->transform();
  if (show) pulse_ = engine().system<rt::TweenManager>().Scale(button, kPulseScale, kPulseSeconds).SetLoops(-1, rt::LoopType::Yoyo);
  else button.localScale = {1, 1, 1};
}

}  // namespace boltfall
