// A plate, its links to the screws that pass through it, and the plate holes drawn at them.
// Whenever the board may have changed, the plate applies its hold to the physics: static on two or
// more holding links, hinged on the one holding screw's hole, free with none (and then never hinged
// again).
#pragma once
#include <cstdint>
#include <vector>

#include "puzzle/board_flag.h"
#include "runtime/core/ref.h"
#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/render/material.h"
#include "runtime/render/sprite_renderer.h"

namespace boltfall {

class Screw;
class Hole;

// Ties a plate to one screw position of the set-up.
struct Screw_Hole {
  rt::Ref<Screw> screw;
  rt::Ref<Hole> hole;
  float anchorX = 0, anchorY = 0;  // the plate hole in the plate's own coordinates
  BoardFlag hasScrew = false;      // a screw stands in the hole and holds the plate

  Screw_Hole() = default;
  Screw_Hole(Screw* screw_, Hole* hole_, float anchorX_, float anchorY_, bool hasScrew_);
};

// The sprite of a hole drawn on a plate.
class HoleInIron : public rt::Component {
 public:
  rt::Ref<rt::Transform> trans;
  rt::Ref<rt::SpriteRenderer> spriteRenderer;

  void SetParent(rt::Transform& parent) { trans->SetParent(&parent, true); }
  void SetOrderInLayer(int order) { spriteRenderer->sortingOrder = order; }
  void SetScale(float x, float y) { trans->SetLocalScale({x, y, 1}); }
  void SetRotation() { trans->SetLocalRotation(0); }
};

class Iron : public rt::Component {
 public:
  // Template data.
  std::vector<rt::Ref<rt::SpriteRenderer>> allRends;
  rt::Ref<rt::HingeJoint2D> hinge;
  rt::Ref<rt::Rigidbody2D> rb;
  int layer = 0;
  rt::Vec2 centreOfMass;  // in the plate's own coordinates (the outline's area centroid)

  std::vector<Screw_Hole> screws_holes;

  // Links with a screw holding the plate.
  int HoleHasScrew() const;
  // Index of the last holding link, or -1.
  int FindHoleHasScrew() const;
  // The first link to the given screw object, or null.
  Screw_Hole* GetScrew_Hole(const Screw* screw);
  void UpdateSkin(const rt::MaterialPtr& material);
  // Where the plate's centre of mass is now, world metres.
  rt::Vec2 WorldCentreOfMass() const { return transform().TransformPoint(centreOfMass); }

  void Update() override;

 private:
  enum class Hold { Unknown, Fixed, Hanging, Free };
  void SetHold(Hold hold);
  Hold hold_ = Hold::Unknown;
  // The board's flag writes and destroyed objects when the hold was last applied.
  bool holdApplied_ = false;
  uint64_t appliedWrites_ = 0, appliedExpired_ = 0;
};

}  // namespace boltfall
