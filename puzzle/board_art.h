// The board's sprites, rasterised procedurally once per process (plates once per shape and
// colour) and shared: board panel, holes with depth, screws, translucent plates with rim and
// soft shadow, plate holes, locks, keys, ads-hole markers, highlights, tutorial markers, the tap
// effect's dot, and the parts of the rescue character.
#pragma once
#include <vector>

#include "catalogue/card_skin.h"
#include "runtime/core/math.h"
#include "runtime/render/art_shape.h"
#include "runtime/render/material.h"
#include "runtime/render/sprite.h"

namespace puzzle {
struct BoardData;
struct PlateData;
}

namespace boltfall {

constexpr float kArtPixelsPerUnit = 160;  // texture pixels per world metre

// The look the board has in levels that keep their template's looks (and before any skin).
SkinLook DefaultBoardLook();
SkinLook DefaultHoleLook();
SkinLook DefaultScrewLook();

// The board panel's area in a picture whose pixels (y down) are `toPixels` of board metres (y up,
// no rotation): its outline polygon, or its rounded rectangle.
rt::Shape BoardShape(const puzzle::BoardData& board, const rt::Affine2& toPixels);
// Board panel in its shape in a back-skin look, with its soft shadow; the pivot is the board's
// centre, the sprite spans the shape's bounds and the shadow's margin.
rt::SpritePtr BoardSprite(const SkinLook& look, const puzzle::BoardData& board);
// The glow drawn around the board while it flashes, over the same area as the board's sprite.
rt::SpritePtr BoardGlowSprite(const puzzle::BoardData& board);
// A hole in grey (dark recess, light rim); its material tints it to the back skin.
rt::SpritePtr HoleSprite();
rt::MaterialPtr HoleMaterial(const SkinLook& holeLook);
// Plate material of a bracket skin: a hue and the skin's pattern over the plate's own colour.
rt::MaterialPtr BracketMaterial(const SkinLook& bracketLook);

// A plate's sprite: its outline (scale applied), translucent colour with its colour's mark, rim,
// shadow and cut holes;
// the pivot is the plate's origin.
rt::SpritePtr PlateSprite(const puzzle::PlateData& plate);
// The same drawn afresh, outside the shared cache.
rt::SpritePtr DrawPlateSprite(const puzzle::PlateData& plate);
// Draws the board's sprite in `boardLook` and the plates' sprites not drawn yet side by side (the
// calling thread and a worker) and keeps them, so that a level's first frame finds them drawn.
void DrawLevelSprites(const SkinLook& boardLook, const puzzle::BoardData& board, const std::vector<puzzle::PlateData>& plates);
// The washer drawn over a plate hole at a screw of the set-up.
rt::SpritePtr PlateHoleSprite();

// Screw parts: a head of a screw-skin look (drawn for a head scale of 1), the shaft, one thread
// stroke (drawn for a stroke scale of 1), and the flashing ring around a head.
rt::SpritePtr ScrewHeadSprite(const SkinLook& look);
rt::SpritePtr ScrewShaftSprite();
rt::SpritePtr ScrewStrokeSprite();
rt::SpritePtr ScrewFlashSprite();

rt::SpritePtr LockSprite();
rt::SpritePtr KeySprite();
rt::SpritePtr AdsHoleSprite();  // drawn for the marker's rest scale
rt::SpritePtr ArrowSprite();
rt::SpritePtr RingSprite();
rt::SpritePtr SparkSprite();

// The rescue character and its chains.
rt::SpritePtr CharacterBodySprite();
rt::SpritePtr CharacterFaceSprite(bool happy);
rt::SpritePtr ChainSprite();
rt::SpritePtr CageSprite();

}  // namespace boltfall
