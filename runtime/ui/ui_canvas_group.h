// Opacity and interaction of a UI subtree: alpha multiplies down the tree; a group that is not
// interactable disables buttons and drags below it; one that does not block raycasts lets the
// pointer through to what lies behind.
#pragma once
#include "runtime/core/component.h"

namespace rt {

class CanvasGroup : public Component {
 public:
  float alpha = 1;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace rt
