// The hint picture of a level: its board as the level starts (plates, holes, screws, locks, ads
// holes) with the recorded solution drawn over it: every move is an arrow from the screw to lift
// to the hole it goes into, numbered in the order to play them.
#pragma once
#include <string>

#include "runtime/render/art_image.h"
#include "runtime/render/sprite.h"

namespace puzzle {
struct LevelData;
}

namespace boltfall {

// Picture pixels per board metre: the board's 5.4 m fill about 650 pixels.
constexpr float kHintPixelsPerMetre = 120;
// Board metres of margin around the board panel in the picture.
constexpr float kHintMargin = 0.3f;

// Pixel position of a world point in a level's hint picture (origin top-left, y down).
rt::Vec2 HintPixel(const puzzle::LevelData& level, rt::Vec2 world);
// The same as a transform from world metres to picture pixels.
rt::Affine2 HintPixels(const puzzle::LevelData& level);

// Draws the picture. Moves naming a hole outside the level are an error of the data
// (std::out_of_range naming the move).
rt::ArtImage RenderHintPicture(const puzzle::LevelData& level);
// The same as a sprite whose native UI size is one reference pixel per picture pixel.
rt::SpritePtr HintSprite(const puzzle::LevelData& level);
std::string HintSpriteName(const puzzle::LevelData& level);

}  // namespace boltfall
