#include "puzzle/iron.h"

#include <cmath>

#include "puzzle/board_layers.h"
#include "puzzle/hole.h"
#include "puzzle/screw.h"
#include "runtime/core/engine.h"
#include "runtime/core/object.h"

namespace boltfall {

Screw_Hole::Screw_Hole(Screw* screw_, Hole* hole_, float anchorX_, float anchorY_, bool hasScrew_)
    : screw(screw_), hole(hole_), anchorX(anchorX_), anchorY(anchorY_), hasScrew(hasScrew_) {}

int Iron::HoleHasScrew() const {
  int n = 0;
  for (const Screw_Hole& link : screws_holes) n += link.hasScrew ? 1 : 0;
  return n;
}

int Iron::FindHoleHasScrew() const {
  for (int i = int(screws_holes.size()) - 1; i >= 0; --i)
    if (screws_holes[size_t(i)].hasScrew) return i;
  return -1;
}

Screw_Hole* Iron::GetScrew_Hole(const Screw* screw) {
  for (Screw_Hole& link : screws_holes)
    if (link.screw.get() == screw && screw) return &link;
  return nullptr;
}

void Iron::UpdateSkin(const rt::MaterialPtr& material) {
  for (const rt::Ref<rt::SpriteRenderer>& rend : allRends)
    if (rend) rend->material = material;
}

void Iron::SetHold(Hold hold) {
  if (hold == hold_ || !rb) return;
  hold_ = hold;
  switch (hold) {
    case Hold::Fixed:
      rb->SetBodyType(rt::RigidbodyType2D::Static);
      break;
    case Hold::Hanging: {
      rb->SetBodyType(rt::RigidbodyType2D::Dynamic);
      rb->SetLinearDamping(kHangingLinearDamping);
      rb->SetAngularDamping(kHangingAngularDamping);
      // A plate balanced straight above its screw would stay up forever; a nudge topples it
      // towards the side its centre leans to, as a real one would.
      const rt::Vec2 lean = WorldCentreOfMass() - transform().TransformPoint(hinge->anchor());
      if (lean.y > 0 && std::abs(lean.x) < kBalanceBand) rb->SetAngularVelocity(lean.x > 0 ? -kToppleNudge : kToppleNudge);
      break;
    }
    case Hold::Free:
      rb->SetBodyType(rt::RigidbodyType2D::Dynamic);
      rb->SetLinearDamping(kFallingLinearDamping);
      rb->SetAngularDamping(kFallingAngularDamping);
      break;
    case Hold::Unknown:
      break;
  }
}

void Iron::Update() {
  // The hold follows the links' flags and the hinge, joint and holes the links name. Only this
  // plate sets its body's type and its hinge, so while no flag was written and nothing was
  // destroyed since the hold was last applied, applying it again would change nothing.
  const uint64_t writes = BoardFlag::Writes(), expired = rt::Object::ExpiredCount();
  if (holdApplied_ && writes == appliedWrites_ && expired == appliedExpired_) return;
  holdApplied_ = true;
  appliedWrites_ = writes;
  appliedExpired_ = expired;

  const int n = HoleHasScrew();
  if (n == 1) {
    const Screw_Hole& link = screws_holes[size_t(FindHoleHasScrew())];
    rt::HingeJoint2D* joint = hinge.get();
    if (joint && link.hole) {
      joint->SetConnectedBody(link.hole->rb.get());
      joint->SetAnchor({link.anchorX, link.anchorY});
      joint->SetEnabled(true);
    }
    // A plate that lost its hinge for good keeps falling freely.
    SetHold(joint ? Hold::Hanging : Hold::Free);
  } else if (n == 0) {
    if (rt::HingeJoint2D* joint = hinge.get()) {
      // Out of the simulation before this frame's steps; the component goes at the frame's end.
      joint->SetEnabled(false);
      engine().Destroy(joint);
      hinge = nullptr;
    }
    SetHold(Hold::Free);
  } else {
    SetHold(Hold::Fixed);
  }
}

}  // namespace boltfall
