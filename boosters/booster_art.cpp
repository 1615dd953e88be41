/*
 * Paints the tutorial pictures in code instead of loading them. Each function draws on its first
 * call and keeps the result in a local static, so later calls hand back the same sprite.
 */
#include "boosters/booster_art.h"

#include <utility>

#include "runtime/render/art_image.h"
#include "screens/ui_kit_art.h"

namespace boltfall {

namespace {
constexpr int kSpotSize = 256;  // texture pixels
}

rt::SpritePtr SpotlightSprite() {
  static rt::SpritePtr sprite = [] {
    rt::ArtImage image(kSpotSize, kSpotSize);
    const float c = kSpotSize / 2.f;
    image.Fill(rt::Shape::Circle({c, c}, c - 4), rt::Color::White());
    // The tutorial's stencil mask: the cut-out reads its shape from these pixels.
    return std::move(image).ToReadSprite("spotlight");
  }();
  return sprite;
}

rt::SpritePtr SpotRingSprite() {
  static rt::SpritePtr sprite = [] {
    rt::ArtImage image(kSpotSize + 48, kSpotSize + 48);
    // The canvas is 304 pixels wide, so c is 152 and r is 126. That puts the ring 2 pixels outside
    // the spotlight disc's radius of 124 and leaves 26 pixels beyond r for the ring's thickness
    // and glow.
    const float c = (kSpotSize + 48) / 2.f, r = kSpotSize / 2.f - 2;
    image.Shadow(rt::Shape::Ring({c, c}, r, 10), {0, 0}, 14, kit::palette::kGold.WithAlpha(0.8f));
    image.Fill(rt::Shape::Ring({c, c}, r, 12),
               rt::Paint::Linear({0, c - r}, {0, c + r}, rt::Color::Rgb(0xFFF1A8), kit::palette::kGoldDark));
    image.Stroke(rt::Shape::Ring({c, c}, r, 12), 2, kit::palette::kOutline.WithAlpha(0.6f));
    return std::move(image).ToSprite("spot_ring");
  }();
  return sprite;
}

rt::SpritePtr TutArrowSprite() {
  static rt::SpritePtr sprite = [] {
    rt::ArtImage image(160, 200);
    const rt::Shape arrow = rt::Shape::Polygon({{52, 14}, {108, 14}, {108, 92}, {146, 92}, {80, 186}, {14, 92}, {52, 92}})
                                .Offset(-6)
                                .Offset(6);  // rounded corners
    image.Shadow(arrow, {0, 8}, 10, rt::Color(0, 0, 0, 0.45f));
    // Painted before the fill: the same arrow grown by 7 pixels, so a dark rim stays visible
    // around the yellow one.
    image.Fill(arrow.Offset(7), kit::palette::kOutline);
    image.Fill(arrow, rt::Paint::Linear({0, 14}, {0, 186}, rt::Color::Rgb(0xFFF07A), kit::palette::kGold));
    image.Highlight(arrow, 6, 22, rt::Color(1, 1, 1, 0.5f));
    return std::move(image).ToSprite("tut_arrow");
  }();
  return sprite;
}

}  // namespace boltfall
