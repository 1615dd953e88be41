/*
 * Checks how a material changes what is drawn: integer properties set by name, a pattern baked
 * into a sprite, stencil marks and comparisons, and a texture offset. The pattern tests call Apply
 * directly and look at the sprite it returns. The stencil and scroll tests build a scene, pass it
 * through BuildDrawList, and then count the quads over a screen point or read textures and
 * vertices from the list. For the stencil tests a shared fixture puts a marking mask and a dimming
 * overlay on one canvas.
 */
#include "runtime/render/material.h"

#include <gtest/gtest.h>

#include "runtime/core/log.h"
#include "runtime/render/art_image.h"
#include "runtime/ui/draw_list_builder.h"
#include "tests/runtime/ui/ui_test_scene.h"

namespace {

// The corner radius is 0, so the fill reaches all w x h pixels and no edge is left clear.
rt::SpritePtr Solid(int w, int h, rt::Color c, const char* name) {
  rt::ArtImage img(w, h);
  img.Fill(rt::Shape::RoundedRect({0, 0, float(w), float(h)}, 0), c);
  return img.ToSprite(name);
}

TEST(MaterialProperties, StencilComparisonByPropertyName) {
  rt::Material m("cutout");
  m.SetInt("_StencilComp", 6);
  EXPECT_EQ(m.stencilComp, rt::StencilCompare::NotEqual);
  m.SetInt("_Stencil", 3);
  EXPECT_EQ(m.GetInt("_Stencil"), 3);
  EXPECT_THROW(m.SetInt("_Color", 1), std::invalid_argument);
  // 8 is accepted on the clone below and 9 is refused here, so a number past the known comparisons
  // throws instead of being stored.
  EXPECT_THROW(m.SetInt("_StencilComp", 9), std::out_of_range);
  // A clone is independent of its source.
  auto copy = m.Clone();
  copy->SetInt("_StencilComp", 8);
  EXPECT_EQ(m.stencilComp, rt::StencilCompare::NotEqual);
}

TEST(MaterialPattern, BakesInsideTheSpriteAlphaAndCaches) {
  rt::ArtImage art(4, 4);
  art.Fill(rt::Shape::RoundedRect({0, 0, 2, 4}, 0), rt::Color::White());  // left half opaque
  rt::SpritePtr sprite = art.ToSprite("half");
  rt::Material m("striped");
  // A 1 x 1 pattern gives the same red wherever it is sampled, so the expected pixels do not
  // depend on how the pattern is tiled.
  m.pattern = Solid(1, 1, rt::Color(1, 0, 0, 1), "red")->texture;
  m.patternColor = rt::Color(1, 1, 1, 0.5f);  // half strength
  rt::SpritePtr baked = m.Apply(sprite);
  ASSERT_NE(baked, sprite);
  const auto& px = baked->texture->rgba;
  EXPECT_EQ(px[0], 255);          // red kept
  // White has green 255 and the pattern has green 0; mixed at strength 0.5 that is 127.5, hence
  // the tolerance of 1 for rounding.
  EXPECT_NEAR(px[1], 128, 1);     // green halved by the half-strength red pattern
  EXPECT_EQ(px[3], 255);
  // Byte 15 is the alpha of the fourth pixel in the first row, which lies in the half that was
  // never filled. The opaque pattern must not add coverage there.
  EXPECT_EQ(px[(3) * 4 + 3], 0);  // the clear half stays clear
  EXPECT_EQ(m.Apply(sprite), baked) << "cached";
  m.patternColor = rt::Color(1, 1, 1, 1);
  // Only the strength changed, from 0.5 to 1, with the same pattern texture and sprite. A cache
  // keyed on the textures alone would hand back the old bake here.
  EXPECT_NE(m.Apply(sprite), baked) << "a changed pattern re-bakes";
  EXPECT_EQ(rt::Material().Apply(sprite), sprite) << "no pattern: the sprite itself";
}

// A window's renderer lets go of a shown-only texture's pixels: the bake then shows the sprite as
// it is and says why, whichever of the two lost them.
TEST(MaterialPattern, WithoutPixelsToReadTheSpriteIsShownAsItIs) {
  for (bool spriteLost : {true, false}) {
    SCOPED_TRACE(spriteLost ? "the sprite's pixels gone" : "the pattern's pixels gone");
    rt::LogCapture log;
    rt::SpritePtr sprite = Solid(4, 4, rt::Color::White(), "plate");
    rt::Material m("striped");
    m.pattern = Solid(1, 1, rt::Color(1, 0, 0, 1), "red")->texture;
    // Swapping with an empty temporary frees the storage as well as emptying the vector; the
    // texture object itself stays, so Apply still gets a texture but finds nothing to read.
    std::vector<uint8_t>().swap((spriteLost ? sprite->texture : m.pattern)->rgba);
    EXPECT_EQ(m.Apply(sprite), sprite);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("no pixels"), std::string::npos) << log.lines()[0].text;
  }
}

// Art's sprites are only shown (their pixels may go once on the screen); a read sprite keeps them.
TEST(ArtSprites, OnlyReadSpritesKeepTheirPixelsForReaders) {
  auto image = [] {
    rt::ArtImage art(8, 8);
    art.Fill(rt::Shape::Circle({4, 4}, 3), rt::Color::White());
    return art;
  };
  // A const image has to be copied from, while the temporary on the next check can give up its
  // pixels. Both ways of making a sprite must set the same flag.
  const rt::ArtImage kept = image();
  EXPECT_TRUE(kept.ToSprite("copied")->texture->shownOnly);
  EXPECT_TRUE(image().ToSprite("moved")->texture->shownOnly);
  rt::SpritePtr read = image().ToReadSprite("mask", 50, {0, 1});
  EXPECT_FALSE(read->texture->shownOnly);
  EXPECT_TRUE(read->texture->hasPixels());
  EXPECT_EQ(read->pixelsPerUnit, 50);
  EXPECT_EQ(read->pivot.y, 1);
}

// The members are initialised in the order they are declared, and each uses an earlier one: the
// canvas needs the engine, the images need the canvas. Keep that order. The mask is also created
// before the overlay, so its mark comes first among the siblings. It covers 400 to 600 on both
// axes, while the overlay fills the whole canvas.
class CutOut : public ::testing::Test {
 protected:
  rt::Engine engine{1080, 2340};
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  rt::Image* mask = uitest::MakeImage(engine, &canvas->transform(), "mask", {500, 500}, {200, 200});
  rt::Image* overlay = uitest::MakeImage(engine, &canvas->transform(), "overlay", {540, 1170}, {1080, 2340});
  void SetUp() override {
    mask->material = std::make_shared<rt::Material>("mask");
    mask->material->stencilWrite = true;
    mask->material->stencilRef = 1;
    mask->color = rt::Color(1, 1, 1, 0);  // marks without showing
    overlay->color = rt::Color(0, 0, 0, 0.7f);
    overlay->material = std::make_shared<rt::Material>("dim");
    // The overlay compares against the same number the mask writes, 1. With NotEqual it is kept
    // where that mark is absent.
    overlay->material->SetInt("_Stencil", 1);
    overlay->material->SetInt("_StencilComp", int(rt::StencilCompare::NotEqual));
  }
  rt::DrawList Draw() {
    rt::DrawList list;
    rt::BuildDrawList(engine, list);
    return list;
  }
};

TEST_F(CutOut, NotEqualLeavesAHoleWhereTheMaskIs) {
  rt::DrawList list = Draw();
  // Zero means that the overlay is cut away and that the transparent mask adds no quad of its own.
  // The next point, x = 300, lies outside the mask's 400 to 600.
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({500, 500})), 0);
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({300, 500})), 1);
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({500, 1500})), 1);
  // Without the comparison the overlay covers everything.
  overlay->material->SetInt("_StencilComp", int(rt::StencilCompare::Always));
  EXPECT_EQ(uitest::QuadsCovering(Draw(), uitest::Screen({500, 500})), 1);
}

// With a sprite on the mask the hole is no longer a plain rectangle, so the overlay does put a
// quad over the mask's area, textured with the mask's alpha inverted: clear where the circle is,
// opaque around it.
TEST_F(CutOut, MaskSpriteShapesTheHoleThroughInvertedAlpha) {
  rt::ArtImage round(64, 64);
  round.Fill(rt::Shape::Circle({32, 32}, 30), rt::Color::White());
  mask->sprite = round.ToSprite("round");
  rt::DrawList list = Draw();
  ASSERT_EQ(uitest::QuadsCovering(list, uitest::Screen({500, 500})), 1);
  const rt::DrawCommand* hole = nullptr;
  // The hole's texture is made during the build, so it is recognised as one that is set but is not
  // the mask's own. The pointer leads into the list's commands, so the list must outlive it.
  for (const auto& cmd : list.commands)
    if (cmd.texture && cmd.texture != mask->sprite->texture) hole = &cmd;
  ASSERT_NE(hole, nullptr);
  // Four bytes a pixel: row 32, column 32 of a 64-pixel row, then 3 for alpha. The plain index 3
  // below is the alpha of the first corner pixel, outside the circle of radius 30.
  EXPECT_EQ(hole->texture->rgba[(32 * 64 + 32) * 4 + 3], 0) << "clear in the middle of the mask";
  EXPECT_EQ(hole->texture->rgba[3], 255) << "opaque in the mask's corners";
}

// A mask whose pixels are gone cannot shape the hole: its whole rectangle is left out, with a
// warning, rather than read from nothing.
TEST_F(CutOut, AMaskWithoutPixelsLeavesItsWholeRectangleOut) {
  rt::LogCapture log;
  rt::ArtImage round(64, 64);
  round.Fill(rt::Shape::Circle({32, 32}, 30), rt::Color::White());
  mask->sprite = round.ToSprite("round");
  std::vector<uint8_t>().swap(mask->sprite->texture->rgba);
  rt::DrawList list = Draw();
  // The same point held one textured quad in the test above; here the fallback leaves none.
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({500, 500})), 0);
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({300, 500})), 1);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines()[0].text.find("no pixels"), std::string::npos) << log.lines()[0].text;
}

TEST_F(CutOut, EqualDrawsOnlyInsideTheMask) {
  overlay->material->SetInt("_StencilComp", int(rt::StencilCompare::Equal));
  rt::DrawList list = Draw();
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({500, 500})), 1);
  EXPECT_EQ(uitest::QuadsCovering(list, uitest::Screen({300, 500})), 0);
  mask->gameObject().SetActive(false);  // no mark: nothing passes
  EXPECT_EQ(uitest::QuadsCovering(Draw(), uitest::Screen({500, 500})), 0);
}

// The band is 400 wide around x = 500, so it runs from 300 to 700. Starting at u = 0.25, the
// texture reaches u = 1 after 0.75 x 400 = 300 pixels, at x = 600. The quad is cut there and the
// second one starts again from u = 0.
TEST(MaterialScroll, OffsetWrapsTheTextureAcrossTheImage) {
  rt::Engine engine(1080, 2340);
  rt::Canvas* canvas = uitest::MakeCanvas(engine);
  rt::Image* band = uitest::MakeImage(engine, &canvas->transform(), "band", {500, 500}, {400, 100});
  band->sprite = Solid(8, 8, rt::Color::White(), "tile");
  band->material = std::make_shared<rt::Material>("scroll");
  band->material->mainTextureOffset = {0.25f, 0};
  rt::DrawList list;
  rt::BuildDrawList(engine, list);
  ASSERT_EQ(list.vertices.size(), 8u) << "split at the seam into two quads";
  // First part: u 0.25..1 over the left three quarters; second: u 0..0.25 over the rest.
  EXPECT_NEAR(list.vertices[0].uv.x, 0.25f, 1e-5);
  // Vertices 0 to 3 belong to the first quad and 4 to 7 to the second; within each, the first two
  // are its left and right ends.
  EXPECT_NEAR(list.vertices[1].uv.x, 1.f, 1e-5);
  EXPECT_NEAR(list.vertices[1].position.x, 300 + 300, 1e-3);
  EXPECT_NEAR(list.vertices[4].uv.x, 0.f, 1e-5);
  EXPECT_NEAR(list.vertices[5].uv.x, 0.25f, 1e-5);
  EXPECT_NEAR(list.vertices[5].position.x, 700, 1e-3);
}

}  // namespace
