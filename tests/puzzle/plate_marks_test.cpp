// Plates stay apart for colour-blind players: palette colours that look alike under a simulated
// colour blindness (protanopia, deuteranopia, tritanopia) carry marks of different kinds, and the
// drawn plates of such colours still differ once the simulation has taken their hues away.
#include "puzzle/plate_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "puzzle/board_art.h"
#include "puzzle/level_data.h"
#include "puzzle/plate_palette.h"

namespace {

using puzzle::PlateMark;
using Matrix = std::array<std::array<double, 3>, 3>;

// Full-severity simulations on linear RGB (Machado, Oliveira and Fernandes, 2009).
const std::map<std::string, Matrix>& Simulations() {
  static const std::map<std::string, Matrix> m = {
      {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
      {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
      {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
  };
  return m;
}

// Colours closer than this (CIE 1976 delta E) count as looking alike.
constexpr double kAlike = 20;

using Lab = std::array<double, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The colour (0..1 sRGB) as the simulated eye sees it, in CIE L*a*b*.
Lab SeenAs(const Matrix& m, double r, double g, double b) {
  const double in[3] = {Linear(r), Linear(g), Linear(b)};
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
  const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
  const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

Lab SeenAs(const Matrix& m, unsigned rgb) {
  return SeenAs(m, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

double Distance(const Lab& a, const Lab& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// What a mark is made of, as the eye first reads it.
enum class MarkKind { None, Lines, Spots, Tiles };
MarkKind KindOf(PlateMark mark) {
  switch (mark) {
    case PlateMark::Plain: return MarkKind::None;
    case PlateMark::Stripes:
    case PlateMark::Chevrons:
    case PlateMark::Waves: return MarkKind::Lines;
    case PlateMark::Dots:
    case PlateMark::Rings:
    case PlateMark::Diamonds:
    case PlateMark::Crosses: return MarkKind::Spots;
    case PlateMark::Grid:
    case PlateMark::Checks: return MarkKind::Tiles;
  }
  return MarkKind::None;
}

struct AlikePair {
  std::string eye;
  puzzle::PlateColour a, b;
  double distance;
};

std::vector<AlikePair> AlikePairs() {
  std::vector<AlikePair> out;
  const auto palette = puzzle::PlatePalette();
  for (const auto& [eye, m] : Simulations())
    for (size_t i = 0; i < palette.size(); ++i)
      for (size_t j = i + 1; j < palette.size(); ++j) {
        const double d = Distance(SeenAs(m, palette[i].rgb), SeenAs(m, palette[j].rgb));
        if (d < kAlike) out.push_back({eye, palette[i], palette[j], d});
      }
  return out;
}

std::string Name(unsigned rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", rgb);
  return buf;
}

TEST(PlateMarks, ColoursThatLookAlikeCarryMarksOfDifferentKinds) {
  const std::vector<AlikePair> pairs = AlikePairs();
  // The palette has such pairs (the simulations are doing something) ...
  ASSERT_FALSE(pairs.empty());
  // ... and each is told apart by its marks.
  for (const AlikePair& p : pairs)
    EXPECT_NE(KindOf(p.a.mark), KindOf(p.b.mark))
        << Name(p.a.rgb) << " and " << Name(p.b.rgb) << " look alike under " << p.eye << " (delta E " << p.distance << ")";
}

puzzle::PlateData Capsule(unsigned rgb) {
  puzzle::PlateData p;
  p.shape.kind = puzzle::ShapeKind::Capsule;
  p.shape.length = 2.4f, p.shape.radius = 0.35f;
  p.color = rt::Color::Rgb(rgb);
  p.holes = {{-0.9f, 0}, {0.9f, 0}};
  return p;
}

// The plate's picture as the simulated eye sees it: lightness per pixel, less the plate's mean
// lightness (a plate a little lighter all over does not make a mark), where the plate is opaque.
std::vector<double> SeenPattern(const Matrix& m, unsigned rgb) {
  const rt::SpritePtr picture = boltfall::DrawPlateSprite(Capsule(rgb));
  const rt::Texture& tex = *picture->texture;
  std::vector<double> lightness(size_t(tex.width) * tex.height, NAN);
  double sum = 0;
  int n = 0;
  for (size_t i = 0; i < lightness.size(); ++i) {
    const uint8_t* px = &tex.rgba[i * 4];
    if (px[3] < 200) continue;
    lightness[i] = SeenAs(m, px[0] / 255.0, px[1] / 255.0, px[2] / 255.0)[0];
    sum += lightness[i], ++n;
  }
  for (double& l : lightness) l -= sum / n;
  return lightness;
}

// Mean lightness difference between two plates' patterns over the pixels both cover.
double PatternDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (!std::isnan(a[i]) && !std::isnan(b[i])) sum += std::fabs(a[i] - b[i]), ++n;
  return sum / n;
}

TEST(PlateMarks, DrawnPlatesOfColoursThatLookAlikeStillDiffer) {
  // Lightness levels (0..100) the patterns of two plates must differ by on average, as drawn.
  constexpr double kVisible = 2.0;
  for (const AlikePair& p : AlikePairs()) {
    SCOPED_TRACE(Name(p.a.rgb) + " and " + Name(p.b.rgb) + " under " + p.eye);
    const Matrix& m = Simulations().at(p.eye);
    EXPECT_GT(PatternDifference(SeenPattern(m, p.a.rgb), SeenPattern(m, p.b.rgb)), kVisible);
    // The same colours a step off the palette draw no mark, and their plates do look alike:
    // the difference above is the marks'.
    EXPECT_LT(PatternDifference(SeenPattern(m, p.a.rgb + 1), SeenPattern(m, p.b.rgb + 1)), kVisible);
  }
}

TEST(PlateMarks, AMarkStaysOnThePlateAndLeavesItsHolesClear) {
  for (const puzzle::PlateColour& colour : puzzle::PlatePalette()) {
    SCOPED_TRACE(Name(colour.rgb));
    const rt::SpritePtr marked = boltfall::DrawPlateSprite(Capsule(colour.rgb));
    const rt::SpritePtr plain = boltfall::DrawPlateSprite(Capsule(colour.rgb + 1));  // off the palette: no mark
    const std::vector<uint8_t>& a = marked->texture->rgba;
    const std::vector<uint8_t>& b = plain->texture->rgba;
    ASSERT_EQ(a.size(), b.size());
    // Where the plate is not (its holes, its shadow, around it), a pixel away from its edge, the
    // pictures are the same.
    const int w = marked->texture->width, h = marked->texture->height;
    auto offPlate = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
          if (b[(size_t(ny) * w + nx) * 4 + 3] >= 128) return false;
        }
      return true;
    };
    int off = 0, worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = (size_t(y) * w + x) * 4 + 3;
        if (offPlate(x, y)) ++off, worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
      }
    EXPECT_GT(off, 0);
    EXPECT_LE(worst, 1);
    // A plate hole's middle stays clear.
    const rt::Sprite& s = *marked;
    const int x = int(s.pivot.x * s.rect.w - 0.9f * s.pixelsPerUnit), y = int((1 - s.pivot.y) * s.rect.h);
    EXPECT_EQ(a[(size_t(y) * w + x) * 4 + 3], 0);
  }
}

}  // namespace
