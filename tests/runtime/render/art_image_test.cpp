#include "runtime/render/art_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

#include "runtime/render/art_pixels.h"

namespace {

TEST(ArtRaster, CircleCoverageIsFullInsideClearOutsideAndRampedAtTheEdge) {
  rt::ArtImage img(16, 16);
  img.Fill(rt::Shape::Circle({8, 8}, 5), rt::Color::White());
  auto tex = img.ToTexture();
  auto alpha = [&](int x, int y) { return tex->rgba[(size_t(y) * 16 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(7, 7), 255);
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(15, 8), 0);
  // Pixel (12, 7) is inside but for the sliver beyond x = 8 + sqrt(25 - (8 - y)^2), of area
  // 1/30: coverage 0.967 (within two 8-bit levels).
  EXPECT_NEAR(alpha(12, 7), 0.967 * 255, 2.0);
  // Pixel (13, 7): centre 5.52 away, 0.52 outside: nothing.
  EXPECT_EQ(alpha(13, 7), 0);
  // Pixel (11, 3): centre (11.5, 3.5) is 5.70 away -> clear; (11, 4) centre 4.95 -> 0.55.
  EXPECT_NEAR(alpha(11, 4), 0.55 * 255, 3.0);
  // The summed coverage is the disc's area.
  double sum = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) sum += alpha(x, y) / 255.0;
  EXPECT_NEAR(sum, 3.14159265 * 25, 0.5);
}

TEST(ArtRaster, ShapesCoverTheirArea) {
  struct Case {
    const char* name;
    rt::Shape shape;
    double area;
  } cases[] = {
      {"square", rt::Shape::RoundedRect({4, 4, 20, 10}, 0), 200},
      {"rounded", rt::Shape::RoundedRect({4, 4, 20, 10}, 3), 200 - (4 - 3.14159265) * 9},
      {"capsule", rt::Shape::Capsule({8, 16}, {24, 16}, 4), 16 * 8 + 3.14159265 * 16},
      {"ring", rt::Shape::Ring({16, 16}, 8, 4), 3.14159265 * (100 - 36)},
      {"polygon with hole",
       rt::Shape::Polygon({{2, 2}, {30, 2}, {30, 30}, {2, 30}}, {{{10, 10}, {22, 10}, {22, 22}, {10, 22}}}), 784 - 144},
      {"triangle", rt::Shape::Polygon({{2, 2}, {30, 2}, {2, 30}}), 392},
      {"subtract", rt::Shape::RoundedRect({0, 0, 32, 32}, 0).Subtract(rt::Shape::RoundedRect({0, 0, 16, 32}, 0)), 512},
      {"square moved in", rt::Shape::Polygon({{6, 6}, {26, 6}, {26, 26}, {6, 26}}).Offset(-3), 14 * 14},
      {"square moved out", rt::Shape::Polygon({{6, 6}, {26, 26}, {6, 26}}).Offset(2),
       200 + (20 + 20 + 20 * 1.41421356) * 2 + 3.14159265 * 4},
      {"L moved in", rt::Shape::Polygon({{4, 4}, {28, 4}, {28, 12}, {12, 12}, {12, 28}, {4, 28}}).Offset(-2),
       20 * 4 + 20 * 4 - 4 * 4},
      // The strips along the two edges at the inner corner overlap in a square.
      {"L moved out", rt::Shape::Polygon({{4, 4}, {28, 4}, {28, 12}, {12, 12}, {12, 28}, {4, 28}}).Offset(2),
       320 + 96 * 2 + 5 * 3.14159265 - 4},
      {"polygon less circles",
       rt::Shape::Polygon({{2, 2}, {30, 2}, {30, 30}, {2, 30}})
           .Subtract(rt::Shape::Circle({10, 10}, 4))
           .Subtract(rt::Shape::Circle({22, 22}, 4)),
       784 - 2 * 3.14159265 * 16},
      // Grown: the square grows by 2 and the hole shrinks by 2.
      {"polygon less a circle moved out",
       rt::Shape::Polygon({{6, 6}, {26, 6}, {26, 26}, {6, 26}}).Subtract(rt::Shape::Circle({16, 16}, 4)).Offset(2),
       400 + 80 * 2 + 3.14159265 * 4 - 3.14159265 * 4},
      {"polygon less overlapping circles",
       rt::Shape::Polygon({{2, 2}, {30, 2}, {30, 30}, {2, 30}})
           .Subtract(rt::Shape::Circle({14, 16}, 4))
           .Subtract(rt::Shape::Circle({18, 16}, 4)),
       784 - (2 * 3.14159265 * 16 - (2 * 16 * std::acos(0.5) - 2 * std::sqrt(64 - 16)))},  // less their lens
      {"rounded moved out", rt::Shape::RoundedRect({8, 8, 16, 10}, 2).Offset(3), 22 * 16 - (4 - 3.14159265) * 25},
  };
  for (const auto& c : cases) {
    rt::ArtImage img(32, 32);
    img.Fill(c.shape, rt::Color::White());
    double sum = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) sum += img.Pixel(x, y).a;
    EXPECT_NEAR(sum, c.area, c.area * 0.01 + 0.5) << c.name;
  }
}

// Coarse edges are antialiased on a coarser grid: the same shapes, areas and soft edges.
TEST(ArtRaster, CoarseEdgesCoverTheSameArea) {
  struct Case {
    const char* name;
    rt::Shape shape;
    double area;
  } cases[] = {
      {"circle", rt::Shape::Circle({16, 16}, 9.3f), 3.14159265 * 9.3 * 9.3},
      {"plate with a hole", rt::Shape::Polygon({{3, 5}, {29, 3}, {27, 29}, {5, 27}}).Subtract(rt::Shape::Circle({16, 16}, 4)),
       (26 * 26 - 2 * (26 * 2 / 2.0) - 2 * (26 * 2 / 2.0) + 4) - 3.14159265 * 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::ArtImage fine(32, 32), coarse(32, 32, rt::ArtImage::Edges::Coarse);
    fine.Fill(c.shape, rt::Color::White());
    coarse.Fill(c.shape, rt::Color::White());
    double sum = 0, partial = 0, apart = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float a = coarse.Pixel(x, y).a;
        sum += a;
        partial += a > 0.05f && a < 0.95f;
        apart = std::max(apart, double(std::fabs(a - fine.Pixel(x, y).a)));
      }
    EXPECT_NEAR(sum, c.area, c.area * 0.01 + 1);
    EXPECT_GT(partial, 20) << "edges stay soft";
    // A pixel that edges cross is sampled on a 4 x 4 grid: within about a third of the fine value
    // (an edge without antialiasing would be off by up to a whole pixel's coverage).
    EXPECT_LT(apart, 0.4) << "no pixel far from the finely drawn one";
  }
}

TEST(ArtRaster, CapsulesKeepTheirShapeAtEveryAngle) {
  const rt::Vec2 c{32, 32};
  const float half = 16, radius = 5;
  for (float degrees : {0.f, 30.f, 45.f, 90.f, -90.f, 135.f, 180.f}) {
    SCOPED_TRACE(degrees);
    const rt::Vec2 dir = rt::Vec2(1, 0).Rotated(degrees), side{-dir.y, dir.x};
    rt::ArtImage img(64, 64);
    img.Fill(rt::Shape::Capsule(c - dir * half, c + dir * half, radius), rt::Color::White());
    double sum = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) sum += img.Pixel(x, y).a;
    EXPECT_NEAR(sum, 2 * half * 2 * radius + 3.14159265 * radius * radius, 3);
    auto alphaAt = [&](rt::Vec2 p) { return img.Pixel(int(std::floor(p.x)), int(std::floor(p.y))).a; };
    for (float end : {-1.f, 1.f}) {
      EXPECT_GT(alphaAt(c + dir * (end * (half + radius - 1.5f))), 0.9) << "round end";
      EXPECT_EQ(alphaAt(c + dir * (end * (half + radius + 1.5f))), 0) << "beyond the end";
    }
    EXPECT_GT(alphaAt(c + side * (radius - 1.5f)), 0.9) << "side";
    EXPECT_EQ(alphaAt(c + side * (radius + 1.5f)), 0) << "beyond the side";
    // Where a square end would have its corner, a round end leaves (nearly) nothing.
    EXPECT_LT(alphaAt(c + (dir + side) * (0.85f * radius) + dir * half), 0.1) << "no corner at the end";
  }
}

TEST(ArtRaster, PolygonHoleIsClear) {
  rt::ArtImage img(32, 32);
  img.Fill(rt::Shape::Polygon({{2, 2}, {30, 2}, {30, 30}, {2, 30}}, {{{10, 10}, {22, 10}, {22, 22}, {10, 22}}}),
           rt::Color::White());
  EXPECT_FLOAT_EQ(img.Pixel(16, 16).a, 0);
  EXPECT_FLOAT_EQ(img.Pixel(5, 16).a, 1);
}

TEST(ArtRaster, GradientsRunBetweenTheirEnds) {
  rt::ArtImage img(64, 4);
  rt::Color a = rt::Color::Rgb(0xFF0000), b = rt::Color::Rgb(0x0000FF);
  img.Fill(rt::Shape::RoundedRect({0, 0, 64, 4}, 0), rt::Paint::Linear({0, 0}, {64, 0}, a, b));
  EXPECT_NEAR(img.Pixel(0, 1).r, 1, 0.02);
  EXPECT_NEAR(img.Pixel(63, 1).b, 1, 0.02);
  EXPECT_NEAR(img.Pixel(31, 1).r, 0.5, 0.02);
  rt::ArtImage disc(33, 33);
  disc.Fill(rt::Shape::Circle({16.5f, 16.5f}, 16), rt::Paint::Radial({16.5f, 16.5f}, 16, a, b));
  EXPECT_GT(disc.Pixel(16, 16).r, 0.95);
  EXPECT_GT(disc.Pixel(16, 1).b, 0.85);
}

// A vertical gradient wider than the strip it is worked out in is the same in every column, and
// its colours and alpha are interpolated as straight values (a fade to clear keeps its colour).
TEST(ArtRaster, AVerticalGradientIsTheSameAcrossItsWholeWidth) {
  rt::ArtImage img(300, 40);
  const rt::Color top = rt::Color::Rgb(0xFF0000), bottom = rt::Color::Rgb(0x0000FF, 0);
  img.Fill(rt::Shape::RoundedRect({0, 0, 300, 40}, 0), rt::Paint::Linear({0, 0}, {0, 40}, top, bottom));
  for (int y : {0, 10, 19, 30, 39}) {
    SCOPED_TRACE(y);
    const float t = (float(y) + 0.5f) / 40;
    const rt::Color first = img.Pixel(0, y);
    EXPECT_NEAR(first.a, 1 - t, 1.5 / 255);
    if (y < 39) {
      EXPECT_NEAR(first.r, 1 - t, 2.5 / 255) << "straight red";
    }
    for (int x : {63, 64, 65, 150, 299}) {
      const rt::Color p = img.Pixel(x, y);
      EXPECT_EQ(p.a, first.a) << x;
      EXPECT_EQ(p.r, first.r) << x;
    }
  }
}

// Shapes united are filled as one area: where they overlap, a see-through colour is laid once.
TEST(ArtRaster, AUnionIsPaintedOnceWhereItsPartsOverlap) {
  struct Case {
    const char* name;
    rt::Shape shape;
    int x, y;  // a pixel inside both parts
  } cases[] = {
      {"two circles", rt::Shape::Circle({20, 20}, 10).Union(rt::Shape::Circle({28, 20}, 10)), 24, 20},
      {"capsule and triangle", rt::Shape::Capsule({6, 20}, {30, 20}, 4).Union(rt::Shape::Polygon({{40, 20}, {24, 8}, {24, 32}})), 27, 20},
      {"grown", rt::Shape::Circle({20, 20}, 8).Union(rt::Shape::RoundedRect({22, 12, 16, 16}, 2)).Offset(2), 25, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::ArtImage img(48, 40);
    img.Fill(c.shape, rt::Color(1, 1, 1, 0.5f));
    EXPECT_NEAR(img.Pixel(c.x, c.y).a, 0.5, 1.0 / 255);
  }
}

// A rim is the band just inside the edge, whatever the shape: round holes get a ring of their
// own, and an outline moved in (not convex) a frame inside the outline.
TEST(ArtRaster, RimsLieJustInsideEveryEdge) {
  const rt::Shape square = rt::Shape::Polygon({{4, 4}, {60, 4}, {60, 60}, {4, 60}});
  const rt::Shape ell = rt::Shape::Polygon({{4, 4}, {60, 4}, {60, 24}, {24, 24}, {24, 60}, {4, 60}});
  struct Case {
    const char* name;
    rt::Shape shape;
    float width;
    std::vector<rt::Vec2> painted, clear;
  } cases[] = {
      {"a plate with a hole", square.Subtract(rt::Shape::Circle({32, 32}, 8)), 3,
       {{5.5f, 32}, {58.5f, 20}, {32, 22.5f}, {41.5f, 32}},
       {{32, 32}, {15, 32}, {32, 15}, {1, 1}}},
      {"an L moved in", ell.Offset(-6), 3,
       {{11.5f, 40}, {40, 11.5f}, {40, 16.5f}, {16.5f, 40}},
       {{7, 40}, {40, 7}, {14, 14}, {40, 21.5f}, {30, 40}, {1, 1}}},
      {"an L", ell, 3, {{5.5f, 40}, {22.5f, 40}, {40, 22.5f}}, {{14, 40}, {40, 14}, {40, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::ArtImage img(64, 64);
    img.Rim(c.shape, c.width, rt::Color::White());
    auto alpha = [&](rt::Vec2 p) { return img.Pixel(int(p.x), int(p.y)).a; };
    for (rt::Vec2 p : c.painted) EXPECT_GT(alpha(p), 0.9) << "painted at " << p.x << ", " << p.y;
    for (rt::Vec2 p : c.clear) EXPECT_EQ(alpha(p), 0) << "clear at " << p.x << ", " << p.y;
  }
}

// The gloss is a crescent along the top of the shape: nothing lower down, nothing outside.
TEST(ArtRaster, HighlightIsACrescentAlongTheTop) {
  const rt::Shape disc = rt::Shape::Circle({32, 32}, 20);
  const rt::Shape ell = rt::Shape::Polygon({{12, 12}, {52, 12}, {52, 28}, {28, 28}, {28, 52}, {12, 52}});
  struct Case {
    const char* name;
    rt::Shape shape;
    rt::Vec2 top;
    std::vector<rt::Vec2> clear;
  } cases[] = {
      {"a disc", disc, {32, 14.5f}, {{32, 32}, {32, 48}, {32, 10}}},
      {"a plate with a hole", disc.Subtract(rt::Shape::Circle({32, 34}, 5)), {32, 14.5f}, {{32, 34}, {32, 48}}},
      {"an L", ell, {40, 14.5f}, {{40, 24}, {20, 40}, {40, 40}, {40, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::ArtImage img(64, 64);
    img.Highlight(c.shape, 2, 8, rt::Color::White());
    EXPECT_GT(img.Pixel(int(c.top.x), int(c.top.y)).a, 0.5) << "at the top";
    for (rt::Vec2 p : c.clear) EXPECT_EQ(img.Pixel(int(p.x), int(p.y)).a, 0) << p.x << ", " << p.y;
  }
}

TEST(ArtRaster, LayersComposeSourceOverAndStraightAlphaComesOut) {
  rt::ArtImage img(8, 8);
  rt::Shape all = rt::Shape::RoundedRect({0, 0, 8, 8}, 0);
  img.Fill(all, rt::Color::Rgb(0x0000FF));
  img.Fill(all, rt::Color::Rgb(0xFF0000), 0.5f);
  rt::Color p = img.Pixel(3, 3);
  // Within one level of the 8-bit pixels.
  EXPECT_NEAR(p.r, 0.5, 1 / 255.0);
  EXPECT_NEAR(p.b, 0.5, 1 / 255.0);
  EXPECT_NEAR(p.a, 1, 1 / 255.0);
  // Half-transparent red alone keeps its colour in straight alpha.
  rt::ArtImage half(8, 8);
  half.Fill(all, rt::Color::Rgb(0xFF0000, 0.5f));
  auto tex = half.ToTexture();
  EXPECT_EQ(tex->rgba[0], 255);
  EXPECT_EQ(tex->rgba[3], 128);
}

// Clear pixels beside painted ones carry their colour (alpha still 0) so that filtering does not
// darken edges; clear pixels away from any painting, and painted ones, stay as they are.
TEST(ArtRaster, TextureCarriesEdgeColoursIntoClearNeighbours) {
  rt::ArtImage img(24, 16);
  img.Fill(rt::Shape::RoundedRect({4, 4, 4, 4}, 0), rt::Color::Rgb(0xFF0000));
  img.Fill(rt::Shape::RoundedRect({16, 4, 4, 4}, 0), rt::Color::Rgb(0x0000FF));
  auto tex = img.ToTexture();
  auto at = [&](int x, int y) { return &tex->rgba[(size_t(y) * 24 + x) * 4]; };
  struct Case {
    const char* name;
    int x, y;
    uint8_t r, b, a;
  } cases[] = {
      {"painted red", 5, 5, 255, 0, 255},       {"left of red", 3, 5, 255, 0, 0},
      {"diagonal of red", 8, 8, 255, 0, 0},     {"right of blue", 20, 7, 0, 255, 0},
      {"above blue", 17, 3, 0, 255, 0},         {"between, far from both", 12, 6, 0, 0, 0},
      {"two rows below red", 5, 10, 0, 0, 0},   {"corner far away", 23, 15, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t* p = at(c.x, c.y);
    EXPECT_EQ(p[0], c.r);
    EXPECT_EQ(p[2], c.b);
    EXPECT_EQ(p[3], c.a);
  }
}

TEST(ArtRaster, ShadowIsSoftAndOffset) {
  rt::ArtImage img(48, 48);
  img.Shadow(rt::Shape::Circle({20, 20}, 10), {4, 4}, 4, rt::Color(0, 0, 0, 0.5f));
  EXPECT_NEAR(img.Pixel(24, 24).a, 0.5, 0.01);  // centre of the moved disc
  float edge = img.Pixel(24, 34).a;             // on the moved rim
  EXPECT_GT(edge, 0.1);
  EXPECT_LT(edge, 0.4);
  EXPECT_FLOAT_EQ(img.Pixel(2, 2).a, 0);
}

// A shape that is not convex: its shrunk levels are no single outline, their coverage is drawn
// another way. The shadow keeps the shape's area, is full deep inside and clear away from it.
TEST(ArtRaster, ShadowOfAShapeNotConvexKeepsItsArea) {
  const float blur = 3;
  rt::ArtImage img(40, 40);
  img.Shadow(rt::Shape::Polygon({{4, 4}, {28, 4}, {28, 12}, {12, 12}, {12, 28}, {4, 28}}), {2, 2}, blur, rt::Color(0, 0, 0, 0.5f));
  EXPECT_NEAR(img.Pixel(10, 20).a, 0.5, 0.01);  // in the middle of the moved upright arm
  EXPECT_NEAR(img.Pixel(20, 10).a, 0.5, 0.01);  // and of the moved arm across
  EXPECT_FLOAT_EQ(img.Pixel(24, 24).a, 0);      // beside the inner corner, beyond the blur
  EXPECT_FLOAT_EQ(img.Pixel(38, 38).a, 0);
  double sum = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) sum += img.Pixel(x, y).a;
  EXPECT_NEAR(sum, 0.5 * 320, 0.5 * 320 * 0.04);
}

// A wide soft shadow, drawn on a reduced mask: full well inside, half on the moved edge, fading
// outwards, clear beyond its reach, and the shape's area in all.
TEST(ArtRaster, AWideShadowRampsAcrossTheEdgeAndKeepsTheArea) {
  const float blur = 20;
  rt::ArtImage img(160, 160);
  img.Shadow(rt::Shape::RoundedRect({40, 40, 80, 80}, 0), {0, 4}, blur, rt::Color(0, 0, 0, 0.5f));
  EXPECT_NEAR(img.Pixel(80, 84).a, 0.5, 0.01) << "well inside";
  EXPECT_NEAR(img.Pixel(80, 124).a, 0.25, 0.03) << "on the moved bottom edge";
  float last = 1;
  for (int y = 104; y <= 144; y += 4) {
    const float a = img.Pixel(80, y).a;
    EXPECT_LE(a, last) << y;
    last = a;
  }
  EXPECT_EQ(img.Pixel(80, 148).a, 0) << "beyond the blur";
  EXPECT_EQ(img.Pixel(2, 2).a, 0);
  double sum = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x) sum += img.Pixel(x, y).a;
  EXPECT_NEAR(sum, 0.5 * 6400, 0.5 * 6400 * 0.03);
}

TEST(ArtRaster, StrokeAndEraseWorkOnTheEdge) {
  rt::ArtImage img(32, 32);
  rt::Shape disc = rt::Shape::Circle({16, 16}, 10);
  img.Stroke(disc, 2, rt::Color::White());
  EXPECT_FLOAT_EQ(img.Pixel(16, 16).a, 0);
  EXPECT_GT(img.Pixel(25, 16).a, 0.9);  // centre at 9.5 from the middle: on the band
  img.Erase(rt::Shape::Circle({26, 16}, 3));
  EXPECT_FLOAT_EQ(img.Pixel(25, 16).a, 0);
}

TEST(ArtRaster, KeepClearsEverythingOutsideTheShape) {
  struct Case {
    const char* name;
    rt::Shape shape;
  } cases[] = {
      {"an outline", rt::Shape::Circle({16, 16}, 10.5f)},
      {"a combination", rt::Shape::Circle({16, 16}, 10.5f).Subtract(rt::Shape::Circle({16, 16}, 4))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::ArtImage img(40, 32);
    img.Fill(rt::Shape::RoundedRect({0, 0, 40, 32}, 0), rt::Color::White());
    img.Keep(c.shape);
    EXPECT_FLOAT_EQ(img.Pixel(23, 16).a, 1) << "inside";
    EXPECT_FLOAT_EQ(img.Pixel(1, 1).a, 0) << "outside, near the shape";
    EXPECT_FLOAT_EQ(img.Pixel(38, 30).a, 0) << "outside, far from the shape";
    const float edge = img.Pixel(26, 16).a;  // the edge runs through the pixel's middle
    EXPECT_GT(edge, 0.2);
    EXPECT_LT(edge, 0.8);
  }
  rt::ArtImage img(32, 32);
  img.Fill(rt::Shape::RoundedRect({0, 0, 32, 32}, 0), rt::Color::White());
  img.Keep(rt::Shape::Circle({16, 16}, 10).Subtract(rt::Shape::Circle({16, 16}, 4)));
  EXPECT_FLOAT_EQ(img.Pixel(16, 16).a, 0) << "the cut-out goes too";
}

TEST(ArtRaster, SpriteKeepsSizePivotAndScale) {
  rt::ArtImage img(64, 32);
  rt::SpritePtr s = img.ToSprite("plate", 100, {0.5f, 0}, {4, 4, 4, 4});
  EXPECT_EQ(s->name, "plate");
  EXPECT_FLOAT_EQ(s->worldSize().x, 0.64f);
  EXPECT_FLOAT_EQ(s->worldSize().y, 0.32f);
  EXPECT_FLOAT_EQ(s->pivot.y, 0);
  EXPECT_FLOAT_EQ(s->border.left, 4);
  EXPECT_THROW(rt::ArtImage(0, 4), std::invalid_argument);
}

// An image about to go hands its memory to its texture: the same pixels as a copy would have.
TEST(ArtRaster, AnImageAboutToGoBecomesItsTexture) {
  auto draw = [] {
    rt::ArtImage img(200, 120);
    img.Shadow(rt::Shape::Circle({100, 60}, 30), {0, 4}, 12, rt::Color(0, 0, 0, 0.4f));
    img.Fill(rt::Shape::Circle({100, 60}, 30), rt::Paint::Radial({90, 50}, 40, rt::Color::Rgb(0xFFFFFF), rt::Color::Rgb(0x3A8EE6)));
    img.Fill(rt::Shape::RoundedRect({10, 10, 60, 20}, 4), rt::Paint::Linear({0, 10}, {0, 30}, rt::Color::Rgb(0xE2453C, 0.6f),
                                                                               rt::Color::Rgb(0x5BC25A, 0.2f)));
    return img;
  };
  const rt::ArtImage kept = draw();
  const std::shared_ptr<rt::Texture> copied = kept.ToTexture();
  rt::ArtImage going = draw();
  const std::shared_ptr<rt::Texture> taken = std::move(going).ToTexture();
  ASSERT_EQ(taken->width, 200);
  ASSERT_EQ(taken->height, 120);
  EXPECT_TRUE(taken->rgba == copied->rgba);
  EXPECT_THROW(rt::Texture(4, 4, std::vector<uint8_t>(60)), std::invalid_argument);
}

}  // namespace

// Big images hand their memory to the next one that fits: it comes back cleared, and the keep
// stays bounded however many pictures are drawn.
TEST(ArtRaster, ReusedPixelMemoryStartsClearAndTheKeepIsBounded) {
  constexpr int kSide = 400;  // 640 kB: kept on release
  const rt::Shape square = rt::Shape::RoundedRect({0, 0, float(kSide), float(kSide)}, 0);
  size_t keptBefore = 0;
  {
    rt::ArtImage painted(kSide, kSide);
    painted.Fill(square, rt::Color::Rgb(0xFF0000));
    painted.Shadow(square, {4, 4}, 12, rt::Color(0, 0, 0, 0.5f));  // a mask of its own, kept as well
    ASSERT_EQ(painted.Pixel(kSide / 2, kSide / 2).a, 1.f);
    keptBefore = rt::KeptArtBytes();
  }
  EXPECT_GT(rt::KeptArtBytes(), keptBefore) << "the picture's memory is kept";
  const size_t keptAfterRelease = rt::KeptArtBytes();
  rt::ArtImage fresh(kSide, kSide);
  EXPECT_LT(rt::KeptArtBytes(), keptAfterRelease) << "and taken by the next picture of its size";
  for (int y = 0; y < kSide; y += 37)
    for (int x = 0; x < kSide; x += 41) ASSERT_EQ(fresh.Pixel(x, y).a, 0.f) << x << ", " << y;

  std::vector<rt::ArtImage> many;
  for (int i = 0; i < 40; ++i) many.emplace_back(kSide + i, kSide);
  many.clear();
  EXPECT_LE(rt::KeptArtBytes(), size_t(4) << 20);
  EXPECT_GT(rt::KeptArtBytes(), 0u);
  rt::ReleaseKeptArt();
  EXPECT_EQ(rt::KeptArtBytes(), 0u);
}

namespace {

// Painting off is for the rest of a process: the child of a death test turns it off, and its exit
// status says whether every kind of layer left the image clear at its size.
TEST(ArtPaintingOff, AnImageKeepsItsSizeAndStaysClear) {
  EXPECT_TRUE(rt::PaintsArt());
  EXPECT_EXIT(
      {
        rt::StopPaintingArt();
        rt::ArtImage layer(20, 10);
        layer.Fill(rt::Shape::RoundedRect({0, 0, 20, 10}, 2), rt::Color::White());
        rt::ArtImage img(40, 30);
        const rt::Shape disc = rt::Shape::Circle({20, 15}, 10);
        img.Shadow(disc, {1, 2}, 4, rt::Color(0, 0, 0, 0.5f));
        img.Fill(disc, rt::Paint::Linear({0, 0}, {0, 30}, rt::Color::White(), rt::Color(1, 0, 0, 1)));
        img.Rim(disc, 2, rt::Color(0, 0, 1, 1));
        img.Stroke(disc, 1, rt::Color::White());
        img.Highlight(disc, 1, 3, rt::Color::White());
        img.Draw(layer, 5, 5);
        const rt::SpritePtr sprite = rt::ArtImage(img).ToSprite("clear", 10);
        const std::shared_ptr<rt::Texture> copy = img.ToTexture();
        bool clear = sprite->texture->width == 40 && sprite->texture->height == 30 && sprite->rect.w == 40 &&
                     copy->rgba.size() == sprite->texture->rgba.size();
        for (size_t i = 3; i < copy->rgba.size(); i += 4)
          clear = clear && sprite->texture->rgba[i] == 0 && copy->rgba[i] == 0;
        std::exit(clear && !rt::PaintsArt() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(rt::PaintsArt()) << "turned off outside the child";
}

}  // namespace
