// The first level's lesson: an arrow over the first screw asks for a lift; once a screw is up it
// points at the first empty hole, ringed; a screw put back brings the first step again. The first
// completed move ends it.
#pragma once
#include "runtime/core/component.h"
#include "runtime/core/game_object.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"

namespace boltfall {

class Level;
class Hole;
class PopupTutorial;

class Tutorial : public rt::Component {
 public:
  // Metres above the target that the arrow points from.
  static constexpr float kArrowHeight = 1.f;

  rt::Ref<Level> level;
  rt::Ref<PopupTutorial> popupTutorial;
  bool isPullUp = true;
  rt::Ref<rt::GameObject> arrowTutorial;  // template
  rt::Ref<rt::GameObject> currentArrow;
  rt::Ref<rt::GameObject> strokeHole;     // template
  rt::Ref<rt::GameObject> currenStroke;

  void Start() override;
  void Update() override;

  Hole* FindHoleHasScrew() const;
  Hole* FindHoleHasNotScrew() const;
  void tutPullUp(rt::Vec3 position);
  void tutPullDown(rt::Vec3 position);

 private:
  void PlaceArrow(rt::Vec3 position);
  void ClearStroke();
  void FlashFirstScrew(Hole& hole);
};

}  // namespace boltfall
