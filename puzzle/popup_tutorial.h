// The caption panel of the first-level tutorial: "lift a screw" or "move it into a hole".
#pragma once
#include "runtime/component.h"
#include "runtime/game_object.h"
#include "runtime/ref.h"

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
