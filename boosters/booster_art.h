// Pictures of the booster tutorials: the spotlight shape cut out of the darkened screen, the
// glowing ring that pops in around it and the bouncing arrow that points at the button.
#pragma once
#include "runtime/render/sprite.h"

namespace boltfall {

// A white disc with a soft rim (its alpha shapes the cut-out), 256 px across.
rt::SpritePtr SpotlightSprite();
// A golden ring with a soft glow, drawn for the spotlight's size.
rt::SpritePtr SpotRingSprite();
// A fat yellow arrow pointing down, with a dark outline.
rt::SpritePtr TutArrowSprite();

}  // namespace boltfall
