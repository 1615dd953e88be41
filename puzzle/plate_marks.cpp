#include "puzzle/plate_marks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "puzzle/plate_palette.h"

namespace boltfall {

namespace {

using puzzle::PlateMark;

constexpr float kCell = 0.26f;  // metres between repeats of a mark
// The mark's ink: the plate's colour this much darker, laid over it at this opacity. Subtle
// enough to keep the plate's hue, strong enough to read at the hint picture's scale.
constexpr float kInkTone = 0.45f;
constexpr float kInkOpacity = 0.4f;
// Metres from a spot's centre (dot, ring, diamond, cross) that cover all of it.
constexpr float kSpotReach = 0.11f;

// Gathers the mark's elements, given in plate metres, as one shape in image pixels: filled at
// once, as one path, rather than element by element.
struct Marker {
  rt::Affine2 toPixels;
  float ppm;  // pixels per metre
  const puzzle::Polygon& outline;  // the plate's, in plate metres
  float minX, maxX, minY, maxY;  // the plate's extent in plate metres, a cell added all round
  std::optional<rt::Shape> marks;

  // False for an element reaching no further than `reach` from `centre` that misses the plate.
  bool Touches(rt::Vec2 centre, float reach) const { return puzzle::SignedDistance(outline, centre) < reach; }

  void Add(const rt::Shape& element) { marks = marks ? marks->Union(element) : element; }
  void Fill(std::vector<rt::Vec2> points) {
    for (rt::Vec2& p : points) p = toPixels.Apply(p);
    Add(rt::Shape::Polygon(std::move(points)));
  }
  // Parallel lines of the direction, `spacing` apart, one through the plate's origin.
  void Lines(rt::Vec2 direction, float spacing, float halfWidth) {
    const rt::Vec2 d = direction / direction.Length(), n{-d.y, d.x};
    float t0 = 1e9f, t1 = -1e9f, s0 = 1e9f, s1 = -1e9f;
    for (rt::Vec2 c : {rt::Vec2{minX, minY}, rt::Vec2{maxX, minY}, rt::Vec2{minX, maxY}, rt::Vec2{maxX, maxY}}) {
      t0 = std::min(t0, c.Dot(n)), t1 = std::max(t1, c.Dot(n));
      s0 = std::min(s0, c.Dot(d)), s1 = std::max(s1, c.Dot(d));
    }
    for (float k = std::ceil(t0 / spacing); k * spacing <= t1; ++k)
      Add(rt::Shape::Capsule(toPixels.Apply(n * (k * spacing) + d * s0), toPixels.Apply(n * (k * spacing) + d * s1),
                             halfWidth * ppm));
  }
  // Calls spot(centre) on a grid of `spacing` whose every other row is shifted by half a step,
  // where a spot reaching kSpotReach from its centre touches the plate.
  template <class Spot>
  void Staggered(float spacing, Spot spot) {
    const float rowStep = spacing * 0.866f;
    for (float j = std::floor(minY / rowStep); j * rowStep <= maxY; ++j) {
      const float shift = int(j) % 2 ? spacing / 2 : 0;
      for (float i = std::floor(minX / spacing) - 1; i * spacing + shift <= maxX; ++i) {
        const rt::Vec2 centre{i * spacing + shift, j * rowStep};
        if (Touches(centre, kSpotReach)) spot(centre);
      }
    }
  }
  // Bands along x, one per row `spacing` apart, following y = row + wave(x), `halfWidth` thick.
  template <class Wave>
  void Bands(float spacing, float step, float halfWidth, Wave wave) {
    for (float j = std::floor(minY / spacing); j * spacing <= maxY; ++j) {
      std::vector<rt::Vec2> top, bottom;
      for (float i = std::floor(minX / step); i * step <= maxX + step; ++i) {
        const float x = i * step, y = j * spacing + wave(i);
        top.push_back({x, y + halfWidth});
        bottom.push_back({x, y - halfWidth});
      }
      top.insert(top.end(), bottom.rbegin(), bottom.rend());
      Fill(std::move(top));
    }
  }
};

void PaintMark(Marker& m, PlateMark mark) {
  switch (mark) {
    case PlateMark::Stripes: m.Lines({1, 1}, kCell * 0.8f, 0.035f); break;
    case PlateMark::Grid:
      m.Lines({1, 0}, kCell, 0.018f);
      m.Lines({0, 1}, kCell, 0.018f);
      break;
    case PlateMark::Dots:
      m.Staggered(kCell, [&](rt::Vec2 c) { m.Add(rt::Shape::Circle(m.toPixels.Apply(c), 0.05f * m.ppm)); });
      break;
    case PlateMark::Rings:
      m.Staggered(kCell * 1.15f, [&](rt::Vec2 c) {
        m.Add(rt::Shape::Ring(m.toPixels.Apply(c), 0.07f * m.ppm, 0.03f * m.ppm));
      });
      break;
    case PlateMark::Diamonds:
      m.Staggered(kCell, [&](rt::Vec2 c) {
        const float r = 0.075f;
        m.Fill({c + rt::Vec2{0, r}, c + rt::Vec2{r * 0.8f, 0}, c + rt::Vec2{0, -r}, c + rt::Vec2{-r * 0.8f, 0}});
      });
      break;
    case PlateMark::Crosses:
      m.Staggered(kCell, [&](rt::Vec2 c) {
        const float a = 0.07f, w = 0.022f;
        m.Fill({c + rt::Vec2{-w, a}, c + rt::Vec2{w, a}, c + rt::Vec2{w, w}, c + rt::Vec2{a, w}, c + rt::Vec2{a, -w},
                c + rt::Vec2{w, -w}, c + rt::Vec2{w, -a}, c + rt::Vec2{-w, -a}, c + rt::Vec2{-w, -w},
                c + rt::Vec2{-a, -w}, c + rt::Vec2{-a, w}, c + rt::Vec2{-w, w}});
      });
      break;
    case PlateMark::Checks: {
      const float s = kCell / 2;
      for (float j = std::floor(m.minY / s); j * s <= m.maxY; ++j)
        for (float i = std::floor(m.minX / s); i * s <= m.maxX; ++i)
          if ((int(i) + int(j)) % 2 == 0 && m.Touches({(i + 0.5f) * s, (j + 0.5f) * s}, s * 0.75f))
            m.Fill({{i * s, j * s}, {(i + 1) * s, j * s}, {(i + 1) * s, (j + 1) * s}, {i * s, (j + 1) * s}});
      break;
    }
    case PlateMark::Chevrons:
      m.Bands(kCell, kCell / 2, 0.04f, [](float i) { return int(i) % 2 ? kCell * 0.22f : -kCell * 0.22f; });
      break;
    case PlateMark::Waves:
      m.Bands(kCell, kCell / 8, 0.028f, [](float i) { return 0.05f * std::sin(i * float(2 * M_PI) / 12); });
      break;
    case PlateMark::Plain: break;
  }
}

}  // namespace

void PaintPlateMark(rt::ArtImage& image, const rt::Shape& area, const puzzle::PlateData& plate, const rt::Affine2& toPixels) {
  const PlateMark mark = puzzle::PlateMarkOf(plate.color);
  if (mark == PlateMark::Plain) return;
  // The mark is one shape, so crossing lines do not darken twice, cut to the plate and laid on
  // at the ink's opacity.
  const puzzle::Polygon outline = puzzle::PlateOutline(plate);
  const puzzle::Extent extent = puzzle::ExtentOf(outline, {});
  Marker m{toPixels,
           std::sqrt(std::fabs(toPixels.a * toPixels.d - toPixels.b * toPixels.c)),
           outline,
           extent.minX - kCell,
           extent.maxX + kCell,
           extent.minY - kCell,
           extent.maxY + kCell,
           {}};
  PaintMark(m, mark);
  if (m.marks)
    image.Fill(m.marks->Intersect(area),
               rt::Color{plate.color.r * kInkTone, plate.color.g * kInkTone, plate.color.b * kInkTone, 1}, kInkOpacity);
}

}  // namespace boltfall
