// The caption panel of the first-level tutorial: "lift a screw" or "move it into a hole".
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/ref.h"

namespace boltfall {

class PopupTutorial : public rt::Component {
 public:
  rt::Ref<rt::GameObject> popupGO;
  rt::Ref<rt::GameObject> textPullUp, textPullDown;

  void tutPullUp();
  void tutPullDown();
  void Close();
};

}  // namespace boltfall
