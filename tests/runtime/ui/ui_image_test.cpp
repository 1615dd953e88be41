/*
 * Builds a canvas holding one image, turns it into a draw list and measures the vertices that come
 * out. The ImageFill fixture keeps a plain square image whose fill fields each test sets before
 * asking for a fresh list; the other tests set up their own engine because they need sprites with
 * borders or another size. Expected numbers are screen pixels on a 1080 x 2340 screen, where y
 * runs down, while images are placed in canvas pixels with y up. A canvas y of 500 is therefore a
 * screen y of 1840.
 */
#include "runtime/ui/ui_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/render/art_image.h"
#include "runtime/ui/draw_list_builder.h"
#include "tests/runtime/ui/ui_test_scene.h"

namespace {

// Sums half the absolute cross product of two sides of each triangle, so winding does not matter,
// but overlapping triangles count twice. A 200 x 200 quad gives two triangles of 20000, or 40000
// in total.
double TriangleArea(const rt::DrawList& list) {
  double area = 0;
  for (const auto& cmd : list.commands)
    for (uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount + 0; i += 3) {
      // Indices are used as positions in the whole vertex array, with no offset added per command.
      rt::Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
               c = list.vertices[list.indices[i + 2]].position;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
  return area;
}

class ImageFill : public ::testing::Test {
 protected:
  rt::Engine engine{1080, 2340};
  rt::Image* image = nullptr;
  void SetUp() override {
    rt::Canvas* canvas = uitest::MakeCanvas(engine);
    image = uitest::MakeImage(engine, &canvas->transform(), "bar", {500, 500}, {200, 200});
    rt::ArtImage art(16, 16);
    // A corner radius of 0 paints the full 16 x 16 square, and the sprite is given no borders, so
    // the fill tests work on one plain piece.
    art.Fill(rt::Shape::RoundedRect({0, 0, 16, 16}, 0), rt::Color::White());
    image->sprite = art.ToSprite("white");
    image->type = rt::Image::Type::Filled;
  }
  // Builds a new list from the image's present fields on each call, so a test can change the fill
  // and draw again without old vertices mixing in.
  rt::DrawList Draw() {
    rt::DrawList list;
    rt::BuildDrawList(engine, list);
    return list;
  }
};

// The image spans x 400..600 and screen y 1740..1940. A quarter from the left ends at 400 + 0.25 *
// 200 = 450, and a quarter from the right begins at 600 - 50 = 550. Half from the bottom is screen
// y 1840..1940, the larger values, because screen y runs down.
TEST_F(ImageFill, LinearFillsCoverTheFractionFromTheirOrigin) {
  struct Case {
    rt::Image::FillMethod method;
    rt::Image::FillOrigin origin;
    float amount;
    float minX, maxX, minY, maxY;  // expected screen extent
    // The texture is cut along with the shape instead of being squeezed into it: a quarter from
    // the right shows u 0.75..1.
    float minU, maxU;
  } cases[] = {
      {rt::Image::FillMethod::Horizontal, rt::Image::FillOrigin::Left, 0.25f, 400, 450, 1740, 1940, 0, 0.25f},
      {rt::Image::FillMethod::Horizontal, rt::Image::FillOrigin::Right, 0.25f, 550, 600, 1740, 1940, 0.75f, 1},
      {rt::Image::FillMethod::Vertical, rt::Image::FillOrigin::Bottom, 0.5f, 400, 600, 1840, 1940, 0, 1},
      {rt::Image::FillMethod::Vertical, rt::Image::FillOrigin::Top, 0.5f, 400, 600, 1740, 1840, 0, 1},
      {rt::Image::FillMethod::Horizontal, rt::Image::FillOrigin::Left, 1.5f, 400, 600, 1740, 1940, 0, 1},  // clamped
  };
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    rt::DrawList list = Draw();
    // Stops the test here if the fill is not a single quad, since the extents below could look
    // right for several pieces too.
    ASSERT_EQ(list.vertices.size(), 4u);
    float x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9, u0 = 1e9, u1 = -1e9;
    for (const auto& v : list.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
      u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
    }
    EXPECT_NEAR(x0, c.minX, 1e-3);
    EXPECT_NEAR(x1, c.maxX, 1e-3);
    EXPECT_NEAR(y0, c.minY, 1e-3);
    EXPECT_NEAR(y1, c.maxY, 1e-3);
    EXPECT_NEAR(u0, c.minU, 1e-4);
    EXPECT_NEAR(u1, c.maxU, 1e-4);
  }
}

// A zero amount must give no vertices at all, not a quad of zero width.
TEST_F(ImageFill, EmptyFillDrawsNothing) {
  image->fillAmount = 0;
  EXPECT_TRUE(Draw().vertices.empty());
}

TEST_F(ImageFill, RadialFillSweepsItsShareOfTheSquare) {
  image->fillMethod = rt::Image::FillMethod::Radial360;
  // On a square, multiples of an eighth end on a corner or an edge middle: area is exact.
  for (auto origin : {rt::Image::FillOrigin::Top, rt::Image::FillOrigin::Bottom, rt::Image::FillOrigin::Left})
    for (bool clockwise : {true, false})
      for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.f}) {
        image->fillOrigin = origin;
        image->fillClockwise = clockwise;
        image->fillAmount = amount;
        // An eighth starting at an edge middle is the triangle from the centre to that middle and
        // the next corner: 100 * 100 / 2 = 5000, which is 40000 * 0.125. The sum ignores winding,
        // so both directions are held to the same figure.
        EXPECT_NEAR(TriangleArea(Draw()), 200.0 * 200.0 * amount, 1.0) << "amount " << amount;
      }
}

// Leaves fillClockwise at its default, so the expected quarter also depends on that default being
// clockwise. The square's centre is (500, 1840) on screen, which gives both limits below.
TEST_F(ImageFill, RadialFillFromTopClockwiseCoversTheTopRightFirst) {
  image->fillMethod = rt::Image::FillMethod::Radial360;
  image->fillOrigin = rt::Image::FillOrigin::Top;
  image->fillAmount = 0.25f;
  // The range binds to a member of the temporary list, which keeps the whole list alive until the
  // loop ends.
  for (const auto& v : Draw().vertices) {
    EXPECT_GE(v.position.x, 500 - 1e-3);  // right half
    EXPECT_LE(v.position.y, 1840 + 1e-3);  // upper half (screen y down)
  }
}

TEST(ImageSliced, BordersKeepTheirSizeAndCornersTheirTexels) {
  rt::Engine engine(1080, 2340);
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  rt::Image* panel = uitest::MakeImage(engine, &canvas->transform(), "panel", {500, 500}, {400, 200});
  rt::ArtImage art(40, 40);
  art.Fill(rt::Shape::RoundedRect({0, 0, 40, 40}, 10), rt::Color::White());
  // Borders of 10 on a 40 x 40 texture split it into nine cells, each drawn as its own quad of 4
  // vertices, 36 in all.
  panel->sprite = art.ToSprite("panel", 100, {0.5f, 0.5f}, {10, 10, 10, 10});
  panel->type = rt::Image::Type::Sliced;
  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  ASSERT_EQ(list.vertices.size(), 9u * 4);
  // Bottom-left cell: 10 x 10 reference pixels at the rect's corner, the texture's corner texels.
  const auto& v = list.vertices;
  // Vertices 0 and 2 are opposite corners of a cell. The rect's lower left corner is canvas (300,
  // 400), which is screen (300, 1940), and 10 pixels inwards is (310, 1930). In the texture that
  // point is u 10 / 40 = 0.25 and v 1 - 10 / 40 = 0.75, as v is counted from the top.
  EXPECT_NEAR(v[0].position.x, 300, 1e-3);
  EXPECT_NEAR(v[2].position.x, 310, 1e-3);
  EXPECT_NEAR(v[0].position.y, 1940, 1e-3);
  EXPECT_NEAR(v[2].position.y, 1930, 1e-3);
  EXPECT_NEAR(v[2].uv.x, 0.25f, 1e-4);
  EXPECT_NEAR(v[2].uv.y, 0.75f, 1e-4);
  // Middle cell stretches over the rest.
  EXPECT_NEAR(v[4 * 4 + 2].position.x - v[4 * 4].position.x, 380, 1e-3);
}

// A horizontal fill of a bar with round ends (a sprite with side borders) draws the whole bar,
// ends and all, over the filled part; a tiny amount still shows a round end, not a sliver.
TEST(ImageSliced, HorizontalFillOfABarKeepsBothEndsRound) {
  rt::Engine engine(1080, 2340);
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  rt::Image* bar = uitest::MakeImage(engine, &canvas->transform(), "bar", {500, 500}, {400, 100});
  rt::ArtImage art(400, 100);
  art.Fill(rt::Shape::RoundedRect({0, 0, 400, 100}, 50), rt::Color::White());
  // Only the left and right borders are set, 50 each, so the two round ends together need a width
  // of 100.
  bar->sprite = art.ToSprite("bar", 100, {0.5f, 0.5f}, {50, 0, 50, 0});
  bar->type = rt::Image::Type::Filled;
  struct Case {
    // The bar starts at 300 and is 400 wide, so half ends at 300 + 200 = 500. At 0.1 the plain
    // width would be 40, less than the two ends need, so the fill stays at 100 and ends at 400;
    // 0.01 gives the same.
    float amount, right;  // the fill's right end on screen
  } cases[] = {{0.5f, 500}, {1, 700}, {0.1f, 400}, {0.01f, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    bar->fillAmount = c.amount;
    rt::DrawList list;
    rt::BuildDrawList(engine, list);
    ASSERT_FALSE(list.vertices.empty());
    // The u values start outside 0..1, so an edge where no vertex was found fails the checks
    // below.
    float minX = 1e9f, maxX = -1e9f, uAtRight = -1, uAtLeft = 2;
    for (const rt::DrawVertex& v : list.vertices) {
      minX = std::min(minX, v.position.x);
      maxX = std::max(maxX, v.position.x);
    }
    // Needs its own pass, because the outer edges are known only once all vertices have been seen.
    for (const rt::DrawVertex& v : list.vertices) {
      if (std::abs(v.position.x - maxX) < 1e-3f) uAtRight = std::max(uAtRight, v.uv.x);
      if (std::abs(v.position.x - minX) < 1e-3f) uAtLeft = std::min(uAtLeft, v.uv.x);
    }
    EXPECT_NEAR(minX, 300, 1e-3);
    EXPECT_NEAR(maxX, c.right, 1e-3);
    EXPECT_NEAR(uAtLeft, 0, 1e-4) << "the left end is not the bar's own";
    EXPECT_NEAR(uAtRight, 1, 1e-4) << "the right end is cut, not the bar's round end";
  }
}

TEST(ImageNativeSize, SizesTheRectToTheSpritePixels) {
  rt::Engine engine(1080, 2340);
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  rt::Image* icon = uitest::MakeImage(engine, &canvas->transform(), "icon", {0, 0}, {10, 10});
  // The art is left unpainted, since only its dimensions and the 50 pixels per unit count here: 64
  // * 100 / 50 = 128 and 32 * 2 = 64.
  icon->sprite = rt::ArtImage(64, 32).ToSprite("icon", 50);
  icon->SetNativeSize();
  rt::Rect r = icon->rectTransform()->rect();
  EXPECT_FLOAT_EQ(r.w, 128);  // 50 pixels per unit show at twice the reference scale
  EXPECT_FLOAT_EQ(r.h, 64);
}

}  // namespace
