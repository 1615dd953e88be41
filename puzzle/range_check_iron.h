// The counting trigger below the board: every plate entry counts, and when the level's number of
// plates has passed, the win is handed to LevelManager as soon as the game screen allows it.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/ref.h"

namespace boltfall {

class Level;

class RangeCheckIron : public rt::Component {
 public:
  rt::Ref<Level> level;  // template
  int numberIron = 0;    // plates counted so far
  bool isWin = false;

  void OnTriggerEnter2D(rt::Collider2D& other) override;
  void Update() override;
};

}  // namespace boltfall
