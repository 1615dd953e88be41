// The mark of a plate's colour (PlateMarkOf) drawn over the plate: fine lines or spots in the
// plate's own darker tone, so plates whose hues look alike to a colour-blind player still differ.
// The mark is laid out in plate coordinates, so it turns with the plate and looks the same on the
// board, in the hint picture and in the level preview.
#pragma once
#include "runtime/core/math.h"
#include "runtime/render/art_image.h"

namespace puzzle {
struct PlateData;
}

namespace boltfall {

// Paints the mark of the plate's colour into `image`, clipped to `area` (the plate's surface in
// image pixels, its holes cut out). `toPixels` maps plate metres (scale applied, y up) to image
// pixels. A colour off the palette, or the plain one, paints nothing.
void PaintPlateMark(rt::ArtImage& image, const rt::Shape& area, const puzzle::PlateData& plate, const rt::Affine2& toPixels);

}  // namespace boltfall
