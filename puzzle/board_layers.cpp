/*
 * Sets the passed world's downward gravity and then the collision masks of the board's layers.
 */
#include "puzzle/board_layers.h"

#include "runtime/physics/physics_world.h"

namespace boltfall {

void ApplyBoardPhysics(rt::PhysicsWorld& physics) {
  physics.SetGravity({0, -kBoardGravity});
  for (int layer : {kIronHoleLayer, kScrewLayer, kHoleLayer, kLockLayer, kSquareLayer, kHoleBodyLayer})
    physics.SetLayerCollisionMask(layer, 0);
  // Masks take bits, so layer 14 becomes 0x4000; both directions are set to agree.
  physics.SetLayerCollisionMask(kIronLayer, LayerBit(kTriggerLayer));
  physics.SetLayerCollisionMask(kTriggerLayer, LayerBit(kIronLayer));
}

}  // namespace boltfall
