// The screw skin tables: one look per card of the normal and the special screw series.
#pragma once
#include <string>
#include <vector>

#include "runtime/core/math.h"
#include "runtime/render/sprite.h"

namespace boltfall {

struct ScrewType {
  rt::SpritePtr spriteScrew;      // head
  rt::SpritePtr spriteScrewPins;  // shaft
  rt::Color colorPins;            // shaft tint
  rt::SpritePtr spriteStroke1, spriteStroke2;  // thread strokes
  rt::Vec2 scaleScrew{0.2f, 0.2f};  // head node scale; its x also sizes the strokes
  rt::Vec2 posScrew;                // head node position
};

struct ScrewSpecicalType {
  rt::SpritePtr spriteScrew;
  rt::SpritePtr spriteScrewPins;
  rt::Color color;
  rt::SpritePtr spriteStroke1, spriteStroke2;
  rt::Vec2 scaleScrew{0.2f, 0.2f};
  rt::Vec2 posScrew;  // its y also lifts the strokes
};

struct ScrewTypes {
  std::vector<ScrewType> screwTypes;
};

struct ScrewSpecicalTypes {
  std::vector<ScrewSpecicalType> screwSpecicalTypes;
};

}  // namespace boltfall
