// What the art canvas's operations share: boxes of image pixels, a drawing context that sets a
// paint as its source, and coverage masks. Cairo only; render layer inside.
#pragma once
#include <cairo.h>

#include "runtime/core/math.h"
#include "runtime/render/art_image.h"
#include "runtime/render/art_shape.h"

namespace rt {

struct PixelBox {
  int x0, y0, w, h;
};

// The whole pixels of r grown by grow on every side, within a width x height image.
PixelBox BoxOf(Rect r, float grow, int width, int height);

// The shape's coverage over box, in the alpha of an A8 image placed at the box (image pixels
// address it). Null when the box is empty.
cairo_surface_t* CoverageMask(const Shape& shape, PixelBox box, bool coarse = false);

// A drawing context on an image that frees itself.
class ArtContext {
 public:
  // `coarse`: edges antialiased on the library's coarser grid (ArtImage::Edges::Coarse).
  explicit ArtContext(cairo_surface_t* surface, bool coarse = false) : cr_(cairo_create(surface)) {
    cairo_set_tolerance(cr_, coarse ? Shape::kCoarseCurveTolerance : Shape::kCurveTolerance);
    if (coarse) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_FAST);
  }
  ~ArtContext() { cairo_destroy(cr_); }
  ArtContext(const ArtContext&) = delete;
  ArtContext& operator=(const ArtContext&) = delete;
  operator cairo_t*() const { return cr_; }  // NOLINT: used where the library wants its context

  // The paint as the source of what is drawn next, which stays inside `reach`.
  void SetSource(const Paint& paint, float opacity, PixelBox reach);
  // What the path now traced can paint, filled (or stroked as wide as it is now), in image pixels.
  PixelBox FillReach() const { return Reach(0); }
  PixelBox StrokeReach() const { return Reach(float(cairo_get_line_width(cr_)) / 2); }

 private:
  PixelBox Reach(float grow) const;
  cairo_t* cr_;
};

}  // namespace rt
