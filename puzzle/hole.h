// A hole of the board. Its own body is what a plate hanging on this hole's screw hinges on; its
// collider is solid while it holds a screw and a trigger while empty. Taps find it through the
// CollideRange on its tap area.
#pragma once
#include <cstdint>

#include "puzzle/board_flag.h"
#include "runtime/core/ref.h"
#include "runtime/physics/physics_collider.h"
#include "runtime/physics/physics_rigidbody.h"
#include "runtime/render/material.h"
#include "runtime/render/sprite_renderer.h"

namespace boltfall {

class Screw;
class Lock;
class AdsHole;
class Level;

class Hole : public rt::Component {
 public:
  // Metres right and up from the hole's centre to its ads-hole marker.
  static constexpr float kAdsMarkerOffset = 0.15f;

  // Template data.
  rt::Ref<rt::Rigidbody2D> rb;
  rt::Ref<rt::Collider2D> collider;
  rt::Ref<rt::SpriteRenderer> holeRend;
  BoardFlag hasScrew = false;
  BoardFlag hasLock = false;
  BoardFlag hasAdsHole = false;

  rt::Ref<Screw> screw;
  rt::Ref<Lock> loc;
  rt::Ref<AdsHole> adsHole;

  // Spawns and places the hole's screw, lock and ads-hole marker.
  void OnInit(Level& level);
  // The current level's back-skin hole material.
  void InitSkin();
  void UpdateHoleSkin(const rt::MaterialPtr& material);
  // What the hole holds, as bits (1 present, 2 screw, 4 lock, 8 ads hole): boards compare by it.
  uint8_t StateBits() const { return uint8_t(1 | hasScrew << 1 | hasLock << 2 | hasAdsHole << 3); }
};

// Names the hole a tap area belongs to.
class CollideRange : public rt::Component {
 public:
  rt::Ref<Hole> thisHole;
};

}  // namespace boltfall
