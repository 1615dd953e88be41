// Tester switch that hides and shows the whole interface at once (builds with isMkt only).
#pragma once
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/ref.h"
#include "runtime/ui/ui_canvas_group.h"

namespace boltfall {

class HideUI : public rt::Component {
 public:
  std::vector<rt::Ref<rt::CanvasGroup>> allCgs;  // scene data: the groups to hide
  bool isCgOn = true;
  int cgValue = 1;  // the opacity applied, 0 or 1

  // Flips the interface's visibility; does nothing unless the catalogue's isMkt is set.
  void ChangeCgs();
};

}  // namespace boltfall
