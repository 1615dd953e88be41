/*
 * Paints the interface's buttons, panels, bars, icons and card previews in code and hands them out
 * as shared sprites. Each public function builds a text key from its inputs and gives Cached a
 * lambda that draws the picture. The lambda paints an ArtImage from back to front, then gives it
 * up to ToSprite, in several cases with the slice borders that let it stretch. The cache is the
 * only state the functions share, so a key has to cover whatever its lambda reads. Coordinates are
 * texture pixels with y growing downwards, and rectangles are x, y, width, height.
 */
#include "screens/ui_kit_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "runtime/render/art_image.h"
#include "runtime/render/sprite_cache.h"

namespace boltfall::kit {

namespace {

using rt::Color;
using rt::Paint;
using rt::Shape;
using rt::Vec2;

// The icon shapes below use literal coordinates on a 160-pixel square, so changing this value
// resizes the canvas and moves what is built on kC, but does not scale the drawings.
constexpr int kIconSize = 160;  // texture pixels of every icon
constexpr float kC = kIconSize / 2.f;
const Color kWhite = Color::White();
const Color kShadow{0, 0, 0, 0.30f};
const Color kGloss{1, 1, 1, 0.40f};
const Color kSilverLight = Color::Rgb(0xF2F5F9), kSilverDark = Color::Rgb(0x8E9AAC);
const Color kSlot = Color::Rgb(0x37414F);

// One button style's colours: top and bottom are the ends of the face's vertical gradient, and lip
// is the flat colour of the edge below it.
struct FaceColours {
  Color top, bottom, lip;
};

// The switch has no default, so a style without a case falls through to the plain white set at the
// end. A new ButtonStyle needs its three colours here.
FaceColours Face(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return {Color::Rgb(0x7BE05A), Color::Rgb(0x34B43E), Color::Rgb(0x1E7A2E)};
    case ButtonStyle::Secondary: return {Color::Rgb(0x5CC2FF), Color::Rgb(0x2A7FE0), Color::Rgb(0x1A4F9C)};
    case ButtonStyle::Ads: return {Color::Rgb(0xC28BFF), Color::Rgb(0x8A4BE6), Color::Rgb(0x5A2AA3)};
    case ButtonStyle::Warning: return {Color::Rgb(0xFFC35A), Color::Rgb(0xF58A1F), Color::Rgb(0xB45A10)};
    case ButtonStyle::Danger: return {Color::Rgb(0xFF7A6E), Color::Rgb(0xE23B3B), Color::Rgb(0x9C1F26)};
    case ButtonStyle::Grey: return {Color::Rgb(0xD5DBE4), Color::Rgb(0xA3ADBC), Color::Rgb(0x6C7688)};
  }
  return {kWhite, kWhite, kWhite};
}

// Keys are kept apart from other files' sprites by a prefix.
template <class Make>
rt::SpritePtr Cached(const std::string& key, Make make) {
  // The maker's inputs are invisible to the cache: two calls with the same key share one picture,
  // even if their lambdas would draw different things. Anything that changes the drawing must
  // therefore be part of the key.
  return rt::CachedSprite("ui/" + key, make);
}

Shape Poly(std::initializer_list<Vec2> points) { return Shape::Polygon(std::vector<Vec2>(points)); }

// A regular star with its first point up.
Shape StarShape(Vec2 centre, float outer, float inner) {
  std::vector<Vec2> points;
  // Ten corners, 36 degrees apart, alternate between the outer and inner radius. Corner 0 is an
  // outer one straight above the centre: with centre (80, 78) and outer 40 it lands on (80, 38).
  for (int i = 0; i < 10; ++i) {
    float radius = i % 2 == 0 ? outer : inner;
    Vec2 d = Vec2(0, -radius).Rotated(i * 36.f);
    points.push_back(centre + d);
  }
  return Shape::Polygon(points);
}

// Two lobes of radius 32 overlap between x 72 and 88, and a triangle carries them down to the tip
// at y 138. Joining them into one shape lets shadow, gradient, gloss and rim follow the common
// outline instead of each part's own edge.
Shape HeartShape() {
  return Shape::Circle({56, 60}, 32)
      .Union(Shape::Circle({104, 60}, 32))
      .Union(Poly({{26, 70}, {134, 70}, {80, 138}}))
      .Union(Shape::Circle({80, 70}, 20));
}

// A face with a lip: the lip shows below the face by `lipDepth` pixels.
void PaintFace(rt::ArtImage& image, const Shape& face, const Shape& lip, float top, float bottom, FaceColours c) {
  // The order matters, since each call paints over the one before. The shadow is cast from the
  // lip, the lower of the two shapes; the face then covers the lip except for its bottom strip,
  // and the rim goes on last so that no fill hides it.
  image.Shadow(lip, {0, 5}, 8, kShadow);
  image.Fill(lip, c.lip);
  image.Fill(face, Paint::Linear({0, top}, {0, bottom}, c.top, c.bottom));
  image.Highlight(face, 6, 16, kGloss);
  image.Rim(lip, 3, Color(0, 0, 0, 0.25f));
}

rt::ArtImage Blank() { return rt::ArtImage(kIconSize, kIconSize); }

// Draws one icon on a clear square. Coloured icons go from shadow to fills to gloss or rim; white
// glyphs get none of those extras, so a tint colours them evenly. There is no default case: an
// Icon value without one comes out as an empty square.
rt::SpritePtr MakeIcon(Icon icon) {
  rt::ArtImage img = Blank();
  const Color gold = palette::kGold, goldDark = palette::kGoldDark;
  switch (icon) {
    case Icon::Coin: {
      // The dark disc spans y 10 to 150 and the lighter face y 10 to 142. Their tops meet and 8
      // pixels of dark gold remain below, which gives the coin its thickness.
      Shape coin = Shape::Circle({kC, kC}, 70);
      img.Shadow(coin, {0, 5}, 6, kShadow);
      img.Fill(coin, goldDark);
      Shape face = Shape::Circle({kC, kC - 4}, 66);
      img.Fill(face, Paint::Radial({kC - 24, kC - 30}, 100, Color::Rgb(0xFFF0A0), gold));
      img.Stroke(Shape::Circle({kC, kC - 4}, 50), 5, goldDark.WithAlpha(0.7f));
      // The same star is painted twice, first dark and 3 pixels lower, so the light one on top
      // looks raised.
      Shape star = StarShape({kC, kC - 2}, 40, 17).Offset(2);
      img.Fill(star.Translated({0, 3}), goldDark.WithAlpha(0.8f));
      img.Fill(star, Color::Rgb(0xFFF3B8));
      img.Highlight(face, 6, 14, Color(1, 1, 1, 0.55f));
      break;
    }
    case Icon::Ad: {
      Shape box = Shape::RoundedRect({14, 36, 132, 88}, 20);
      img.Fill(box, kWhite);
      // The play mark is a hole, not a second colour, so whatever lies behind the icon shows
      // through under any tint. It has to be cut after the box is filled.
      img.Erase(Poly({{64, 56}, {64, 104}, {104, 80}}));
      break;
    }
    case Icon::Drill: {
      Shape body = Shape::RoundedRect({36, 14, 88, 62}, 18);
      Shape handle = Shape::RoundedRect({92, 40, 30, 64}, 12);
      img.Shadow(body.Union(handle), {0, 4}, 6, kShadow);
      img.Fill(handle, Paint::Linear({0, 40}, {0, 104}, Color::Rgb(0x4A5568), Color::Rgb(0x2A3242)));
      img.Fill(body, Paint::Linear({0, 14}, {0, 76}, Color::Rgb(0xFFB84D), Color::Rgb(0xF07A1A)));
      img.Highlight(body, 5, 12, kGloss);
      // Body, chuck and bit overlap by 2 pixels at each joint (76 over 74, 94 over 92), so no gap
      // opens between them. The gradients of chuck and bit run sideways, which makes the metal
      // look round.
      Shape chuck = Shape::RoundedRect({50, 74, 36, 20}, 5);
      img.Fill(chuck, Paint::Linear({50, 0}, {86, 0}, kSilverLight, kSilverDark));
      Shape bit = Poly({{56, 92}, {80, 92}, {68, 150}});
      img.Fill(bit, Paint::Linear({56, 0}, {80, 0}, kSilverLight, kSilverDark));
      for (float y : {102.f, 116.f, 130.f})
        img.Fill(Shape::Capsule({58, y + 6}, {78, y - 2}, 2.2f).Intersect(bit), kSlot.WithAlpha(0.7f));
      break;
    }
    case Icon::Screw: {
      // The straight part ends at y 130 and the point starts at y 126, so the two overlap and join
      // without a seam.
      Shape shaft = Shape::RoundedRect({66, 60, 28, 70}, 6).Union(Poly({{66, 126}, {94, 126}, {80, 152}}));
      Shape head = Shape::Circle({kC, 50}, 38);
      img.Shadow(head.Union(shaft), {0, 4}, 6, kShadow);
      img.Fill(shaft, Paint::Linear({66, 0}, {94, 0}, kSilverLight, kSilverDark));
      // The threads are clipped to the shaft grown by 2 pixels, not to the shaft itself, so they
      // stand out slightly at its edges like real threads.
      for (float y : {74.f, 90.f, 106.f, 122.f})
        img.Fill(Shape::Capsule({64, y + 7}, {96, y - 3}, 2.5f).Intersect(shaft.Offset(2)), kSlot.WithAlpha(0.6f));
      // Painted after the shaft to cover its upper end: the shaft starts at y 60, while the head
      // reaches down to y 88.
      img.Fill(head, Paint::Radial({kC - 14, 36}, 60, kSilverLight, kSilverDark));
      img.Highlight(head, 6, 12, kGloss);
      img.Rim(head, 3, Color(0, 0, 0, 0.25f));
      img.Fill(Shape::Capsule({kC - 20, 50}, {kC + 20, 50}, 6), kSlot);
      img.Fill(Shape::Capsule({kC, 30}, {kC, 70}, 6), kSlot);
      break;
    }
    case Icon::Hint: {
      Shape bulb = Shape::Circle({kC, 62}, 46).Union(Poly({{52, 80}, {108, 80}, {96, 112}, {64, 112}}));
      Shape base = Shape::RoundedRect({60, 110, 40, 32}, 8);
      img.Shadow(bulb.Union(base), {0, 4}, 6, kShadow);
      img.Fill(bulb, Paint::Radial({kC - 16, 46}, 80, Color::Rgb(0xFFF6B0), Color::Rgb(0xFFC21F)));
      img.Highlight(bulb, 6, 14, Color(1, 1, 1, 0.6f));
      img.Rim(bulb, 3, Color::Rgb(0xD9900F).WithAlpha(0.6f));
      img.Fill(base, Paint::Linear({60, 0}, {100, 0}, kSilverLight, kSilverDark));
      img.Fill(Shape::Capsule({62, 122}, {98, 122}, 2), kSlot.WithAlpha(0.6f));
      img.Fill(Shape::Capsule({62, 132}, {98, 132}, 2), kSlot.WithAlpha(0.6f));
      img.Stroke(Shape::Capsule({70, 66}, {90, 66}, 8), 4, Color::Rgb(0xE89B10));
      break;
    }
    case Icon::Shop: {
      // The ring is cut off at y 60, where the bag's top edge lies, which leaves an arch as the
      // handle. The two eyelets are erased after the bag is filled, so they are real holes.
      img.Fill(Shape::Ring({kC, 56}, 26, 10).Subtract(Shape::RoundedRect({0, 60, 160, 100}, 0)), kWhite);
      Shape bag = Poly({{30, 60}, {130, 60}, {138, 144}, {22, 144}});
      img.Fill(bag.Offset(0), kWhite);
      img.Erase(Shape::Circle({60, 82}, 7));
      img.Erase(Shape::Circle({100, 82}, 7));
      break;
    }
    case Icon::Settings: {
      Shape gear = Shape::Circle({kC, kC}, 48);
      // Adds a tooth every 45 degrees, with d pointing outwards and n sideways. A tooth spans
      // radius 42 to 70, is 28 pixels wide at the tip and 34 at the root. The root corners lie
      // about 45 pixels from the centre, inside the disc of radius 48, so no notch shows where
      // they join.
      for (int i = 0; i < 8; ++i) {
        float a = i * 45.f;
        Vec2 d = Vec2(0, -1).Rotated(a), n = Vec2(1, 0).Rotated(a);
        Vec2 c = Vec2(kC, kC) + d * 56;
        gear = gear.Union(Shape::Polygon({c + n * 14 + d * 14, c - n * 14 + d * 14, c - n * 17 - d * 14,
                                          c + n * 17 - d * 14}));
      }
      img.Fill(gear.Subtract(Shape::Circle({kC, kC}, 20)), kWhite);
      break;
    }
    case Icon::Restart: {
      // The wedge starts at the ring's centre and opens the ring at the upper right. After its
      // shift, the arrowhead's base runs from y 12 to 64, centred on y 38, which is the ring's
      // centre height 84 minus its radius 46, so the arrow sits on the stroke's end.
      Shape ring = Shape::Ring({kC, 84}, 46, 17).Subtract(Poly({{kC, 84}, {kC + 10, 0}, {160, 0}, {160, 40}}));
      img.Fill(ring, kWhite);
      img.Fill(Poly({{kC + 6, 12}, {kC + 6, 64}, {kC + 46, 32}}).Translated({-4, 0}), kWhite);
      break;
    }
    case Icon::Skip: {
      // The first tip reaches x 78 past the second triangle's base at 76, and the second tip
      // reaches 132 into the bar at 128, so the three parts read as one glyph.
      img.Fill(Poly({{22, 36}, {22, 124}, {78, 80}}).Offset(2), kWhite);
      img.Fill(Poly({{76, 36}, {76, 124}, {132, 80}}).Offset(2), kWhite);
      img.Fill(Shape::RoundedRect({128, 36, 14, 88}, 6), kWhite);
      break;
    }
    case Icon::Back: {
      img.Fill(Poly({{20, 80}, {76, 28}, {76, 132}}).Offset(3), kWhite);
      img.Fill(Shape::Capsule({70, 80}, {136, 80}, 17), kWhite);
      break;
    }
    case Icon::Heart: {
      Shape heart = HeartShape();
      img.Shadow(heart, {0, 5}, 6, kShadow);
      img.Fill(heart, Paint::Radial({60, 48}, 110, Color::Rgb(0xFF7A8A), Color::Rgb(0xE02443)));
      img.Highlight(heart, 8, 16, Color(1, 1, 1, 0.5f));
      img.Rim(heart, 3, Color::Rgb(0x9C1030).WithAlpha(0.6f));
      break;
    }
    case Icon::HeartBroken: {
      Shape heart = HeartShape();
      // Both masks use the same zigzag edge, so the halves would fit together. The left one
      // shrinks by 3 pixels and the right by 1 + 3 = 4, which opens the crack; the shifts of 8
      // pixels to either side widen it, and the different drops of 6 and 10 make the halves hang
      // unevenly. The masks' outer edges lie clear of the heart, so only the crack side trims it.
      Shape left = Poly({{0, 0}, {84, 0}, {72, 50}, {92, 80}, {74, 110}, {84, 160}, {0, 160}});
      Shape right = Poly({{84, 0}, {160, 0}, {160, 160}, {84, 160}, {74, 110}, {92, 80}, {72, 50}}).Offset(-1);
      Paint paint = Paint::Radial({60, 48}, 110, Color::Rgb(0xB0707A), Color::Rgb(0x7A2A38));
      Shape l = heart.Intersect(left.Offset(-3)).Translated({-8, 6});
      Shape r = heart.Intersect(right.Offset(-3)).Translated({8, 10});
      img.Shadow(l.Union(r), {0, 5}, 6, kShadow);
      img.Fill(l, paint);
      img.Fill(r, paint);
      img.Rim(l, 3, Color(0, 0, 0, 0.25f));
      img.Rim(r, 3, Color(0, 0, 0, 0.25f));
      break;
    }
    case Icon::Clock: {
      img.Fill(Shape::Ring({kC, 88}, 50, 14), kWhite);
      img.Fill(Shape::RoundedRect({66, 14, 28, 16}, 5), kWhite);
      img.Fill(Shape::Capsule({kC, 28}, {kC, 40}, 6), kWhite);
      img.Fill(Shape::Capsule({kC, 88}, {kC, 58}, 6), kWhite);
      img.Fill(Shape::Capsule({kC, 88}, {102, 100}, 6), kWhite);
      break;
    }
    case Icon::Star:
    case Icon::StarOff: {
      // Both states share one set of shapes and differ in colour only, so swapping one for the
      // other never moves the star's outline. The face is smaller and 4 pixels higher than the
      // backing, which shows below it as an edge.
      bool on = icon == Icon::Star;
      Shape star = StarShape({kC, 86}, 72, 32).Offset(4);
      img.Shadow(star, {0, 5}, 6, kShadow);
      img.Fill(star, on ? goldDark : Color::Rgb(0x7D8797));
      Shape face = StarShape({kC, 82}, 66, 29).Offset(4);
      img.Fill(face, on ? Paint::Radial({kC - 14, 56}, 90, Color::Rgb(0xFFF0A0), gold)
                        : Paint::Radial({kC - 14, 56}, 90, Color::Rgb(0xD8DEE7), Color::Rgb(0xA9B2C0)));
      img.Highlight(face, 5, 12, Color(1, 1, 1, 0.5f));
      break;
    }
    case Icon::Plus: {
      img.Fill(Shape::Capsule({kC, 28}, {kC, 132}, 17), kWhite);
      img.Fill(Shape::Capsule({28, kC}, {132, kC}, 17), kWhite);
      break;
    }
    case Icon::Close: {
      img.Fill(Shape::Capsule({40, 40}, {120, 120}, 16), kWhite);
      img.Fill(Shape::Capsule({120, 40}, {40, 120}, 16), kWhite);
      break;
    }
    case Icon::Check: {
      img.Fill(Shape::Capsule({30, 84}, {64, 118}, 16), kWhite);
      img.Fill(Shape::Capsule({64, 118}, {130, 44}, 16), kWhite);
      break;
    }
    case Icon::Lock: {
      // Only the ring's upper part is kept, as the shackle. The legs stand at x 50 and 110, 30
      // pixels either side of the ring's centre, and their 6.5 is half the ring's 13, so they
      // continue the arch at equal width into the body at y 72.
      img.Fill(Shape::Ring({kC, 62}, 30, 13).Subtract(Shape::RoundedRect({0, 64, 160, 96}, 0)), kWhite);
      img.Fill(Shape::Capsule({50, 62}, {50, 78}, 6.5f), kWhite);
      img.Fill(Shape::Capsule({110, 62}, {110, 78}, 6.5f), kWhite);
      img.Fill(Shape::RoundedRect({32, 72, 96, 74}, 16), kWhite);
      img.Erase(Shape::Circle({kC, 100}, 10).Union(Shape::Capsule({kC, 100}, {kC, 124}, 5)));
      break;
    }
    case Icon::Gift: {
      Shape box = Shape::RoundedRect({30, 70, 100, 76}, 8);
      Shape lid = Shape::RoundedRect({22, 50, 116, 28}, 8);
      img.Shadow(box.Union(lid), {0, 5}, 6, kShadow);
      // One gradient runs from the lid's top at y 50 to the box's bottom at y 146, so both parts
      // are shaded as a single object. The dark line at y 78, the lid's lower edge (50 + 28), is
      // what separates them.
      Paint red = Paint::Linear({0, 50}, {0, 146}, Color::Rgb(0xFF6B6B), Color::Rgb(0xD42F45));
      img.Fill(box, red);
      img.Fill(lid, red);
      img.Fill(Shape::Capsule({22, 78}, {138, 78}, 3), Color(0, 0, 0, 0.2f));
      Paint ribbon = Paint::Linear({0, 0}, {0, 146}, Color::Rgb(0xFFE27A), gold);
      img.Fill(Shape::RoundedRect({70, 50, 20, 96}, 3), ribbon);
      img.Fill(Shape::Ellipse({60, 38}, {22, 14}).Subtract(Shape::Ellipse({62, 38}, {10, 5})), ribbon);
      img.Fill(Shape::Ellipse({100, 38}, {22, 14}).Subtract(Shape::Ellipse({98, 38}, {10, 5})), ribbon);
      // Covers the middle, where the two bows overlap between x 78 and 82, so it must follow them.
      img.Fill(Shape::Circle({kC, 46}, 10), goldDark);
      img.Highlight(lid, 4, 8, kGloss);
      break;
    }
    case Icon::Music: {
      // The right edges of the note heads, 52 + 24 = 76 and 112 + 24 = 136, match those of the
      // stems, so the stems rise flush from the heads.
      img.Fill(Shape::Ellipse({52, 122}, {24, 18}), kWhite);
      img.Fill(Shape::Ellipse({112, 108}, {24, 18}), kWhite);
      img.Fill(Shape::RoundedRect({64, 34, 12, 90}, 4), kWhite);
      img.Fill(Shape::RoundedRect({124, 20, 12, 90}, 4), kWhite);
      img.Fill(Poly({{64, 34}, {136, 20}, {136, 44}, {64, 58}}), kWhite);
      break;
    }
    case Icon::Sound: {
      img.Fill(Poly({{20, 58}, {52, 58}, {88, 26}, {88, 134}, {52, 102}, {20, 102}}).Offset(2), kWhite);
      // Keeps only what lies right of x 92, turning the full rings into sound waves and leaving a
      // small gap beside the speaker.
      Shape right = Shape::RoundedRect({92, 0, 68, 160}, 0);
      img.Fill(Shape::Ring({84, kC}, 26, 10).Intersect(right), kWhite);
      img.Fill(Shape::Ring({84, kC}, 52, 10).Intersect(right).Intersect(Shape::Circle({84, kC}, 60)), kWhite);
      break;
    }
    case Icon::Vibrate: {
      img.Fill(Shape::RoundedRect({52, 22, 56, 116}, 12).Subtract(Shape::RoundedRect({62, 36, 36, 80}, 4)), kWhite);
      img.Fill(Shape::Circle({kC, 126}, 5), kWhite);
      // Mirrors the shake marks about the centre: the long bars stand at x 34 and 126, the shorter
      // ones 18 pixels further out at x 16 and 144.
      for (float side : {-1.f, 1.f}) {
        float x = kC + side * 46;
        img.Fill(Shape::Capsule({x, 50}, {x, 110}, 5), kWhite);
        img.Fill(Shape::Capsule({x + side * 18, 62}, {x + side * 18, 98}, 5), kWhite);
      }
      break;
    }
    case Icon::Play: {
      img.Fill(Poly({{44, 24}, {44, 136}, {132, 80}}).Offset(4), kWhite);
      break;
    }
  }
  return std::move(img).ToSprite("kit_icon_" + std::to_string(int(icon)));
}

}  // namespace

rt::SpritePtr ButtonSprite(ButtonStyle style) {
  return Cached("button" + std::to_string(int(style)), [style] {
    // Face and lip start at the same top, but the lip is 12 pixels taller, and that strip is what
    // shows. Across the width, the inset of 4 plus the radius of 40 equals kButtonBorder, so the
    // round corners stay out of the middle column, which stretches. Change the inset or radius
    // only together with that border.
    const float w = 136, h = 144, lip = 12, r = 40;
    rt::ArtImage img{int(w), int(h)};
    Shape lipShape = Shape::RoundedRect({4, 4, w - 8, h - 12}, r);
    Shape face = Shape::RoundedRect({4, 4, w - 8, h - 12 - lip}, r);
    PaintFace(img, face, lipShape, 4, h - 12 - lip, Face(style));
    rt::SpriteBorder border{kButtonBorder, kButtonBorder, kButtonBorder, kButtonBorder};
    return std::move(img).ToSprite("kit_button", 100, {0.5f, 0.5f}, border);
  });
}

rt::SpritePtr RoundButtonSprite(ButtonStyle style) {
  return Cached("round" + std::to_string(int(style)), [style] {
    const float size = 168;
    rt::ArtImage img{int(size), int(size)};
    // The lip's circle ends at y 160 and the face's at y 152, so 8 pixels of lip show at the
    // bottom. No border is passed: a stretched middle would spoil the circle.
    Shape lipShape = Shape::Circle({size / 2, size / 2 + 2}, size / 2 - 10);
    Shape face = Shape::Circle({size / 2, size / 2 - 4}, size / 2 - 12);
    PaintFace(img, face, lipShape, 8, size - 20, Face(style));
    return std::move(img).ToSprite("kit_round_button");
  });
}

rt::SpritePtr PanelSprite() {
  return Cached("panel", [] {
    const float s = 192, r = 56;
    rt::ArtImage img{int(s), int(s)};
    Shape outer = Shape::RoundedRect({6, 6, s - 12, s - 14}, r);
    img.Shadow(outer, {0, 6}, 8, Color(0, 0, 0, 0.4f));
    img.Fill(outer, palette::kPanelRim);
    // The dark outer shape, already painted, shows round this face as the frame: 10 pixels at the
    // top and sides, 12 at the bottom. Its left and top edges use the public kPanelRim, so layouts
    // that rely on that constant follow the picture.
    Shape face = Shape::RoundedRect({kPanelRim, kPanelRim, s - 2 * kPanelRim, s - 36}, r - 10);
    img.Fill(face, Paint::Linear({0, 16}, {0, s - 20}, palette::kPanelTop, palette::kPanelBottom));
    img.Rim(face, 4, Color(1, 1, 1, 0.7f));
    rt::SpriteBorder border{kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder};
    return std::move(img).ToSprite("kit_panel", 100, {0.5f, 0.5f}, border);
  });
}

rt::SpritePtr WellSprite() {
  return Cached("well", [] {
    const float s = 96;
    rt::ArtImage img{int(s), int(s)};
    // The inset of 2 plus the radius of 24 makes 26, within kWellBorder's 30, so the corners keep
    // their shape when the well is stretched.
    Shape well = Shape::RoundedRect({2, 2, s - 4, s - 4}, 24);
    img.Fill(well, palette::kWell);
    img.Rim(well, 5, Color(0, 0, 0, 0.10f));
    rt::SpriteBorder border{kWellBorder, kWellBorder, kWellBorder, kWellBorder};
    return std::move(img).ToSprite("kit_well", 100, {0.5f, 0.5f}, border);
  });
}

rt::SpritePtr PillSprite() {
  return Cached("pill", [] {
    const float w = 112, h = 88;
    rt::ArtImage img{int(w), int(h)};
    Shape pill = Shape::RoundedRect({2, 2, w - 4, h - 4}, h / 2 - 2);
    img.Fill(pill, palette::kBarDark);
    img.Rim(pill, 3, Color(1, 1, 1, 0.16f));
    rt::SpriteBorder border{kPillBorder, kPillBorder, kPillBorder, kPillBorder};
    return std::move(img).ToSprite("kit_pill", 100, {0.5f, 0.5f}, border);
  });
}

rt::SpritePtr RibbonSprite() {
  return Cached("ribbon", [] {
    const float w = 320, h = 150;
    rt::ArtImage img{int(w), int(h)};
    const Color tail = Color::Rgb(0xC23E22), fold = Color::Rgb(0x8E2A16);
    Shape leftTail = Poly({{4, 48}, {70, 48}, {70, 132}, {4, 132}, {30, 90}});
    Shape rightTail = Poly({{w - 4, 48}, {w - 70, 48}, {w - 70, 132}, {w - 4, 132}, {w - 30, 90}});
    // Tails come first, then the darker folds, then the body, whose own shadow falls on both. The
    // folds run from the body's lower edge at y 112 down to the tails' bottom at y 132, so they
    // look like cloth turning behind it.
    img.Shadow(leftTail.Union(rightTail), {0, 4}, 6, kShadow);
    img.Fill(leftTail, tail);
    img.Fill(rightTail, tail);
    img.Fill(Poly({{46, 112}, {70, 112}, {70, 132}}), fold);
    img.Fill(Poly({{w - 46, 112}, {w - 70, 112}, {w - 70, 132}}), fold);
    Shape body = Shape::RoundedRect({46, 16, w - 92, 96}, 16);
    img.Shadow(body, {0, 5}, 6, kShadow);
    img.Fill(body, Paint::Linear({0, 16}, {0, 112}, palette::kRibbonTop, palette::kRibbonBottom));
    img.Highlight(body, 5, 14, Color(1, 1, 1, 0.35f));
    img.Rim(body, 3, Color(0, 0, 0, 0.2f));
    // Only left and right are sliced. Tails and folds end 70 pixels in from each side, inside the
    // 90-pixel border, so widening the ribbon stretches just the plain body. With no top or bottom
    // slice, a change of height scales the whole picture.
    rt::SpriteBorder border{kRibbonBorder, 0, kRibbonBorder, 0};
    return std::move(img).ToSprite("kit_ribbon", 100, {0.5f, 0.5f}, border);
  });
}

rt::SpritePtr GlowSprite() {
  return Cached("glow", [] {
    const float s = 256;
    rt::ArtImage img{int(s), int(s)};
    // The fade reaches zero alpha exactly at the circle's edge, so no outline shows. Both ends are
    // white and only alpha changes, which keeps the tint even out to the rim.
    img.Fill(Shape::Circle({s / 2, s / 2}, s / 2),
             Paint::Radial({s / 2, s / 2}, s / 2, Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0)));
    return std::move(img).ToSprite("kit_glow");
  });
}

rt::SpritePtr RaysSprite() {
  return Cached("rays", [] {
    const float s = 256, c = s / 2;
    constexpr int kRays = 12;
    rt::ArtImage img{int(s), int(s)};
    Paint fade = Paint::Radial({c, c}, c, Color(1, 1, 1, 0.75f), Color(1, 1, 1, 0));
    for (int i = 0; i < kRays; ++i) {
      // Twelve wedges stand 30 degrees apart; each covers 7 degrees to either side, leaving 16
      // degrees clear between neighbours. They are drawn to 1.2 times the radius so that their
      // straight outer ends lie beyond 128 pixels, where the fade has already reached zero.
      float a = i * 360.f / kRays;
      Vec2 p1 = Vec2(0, -c * 1.2f).Rotated(a - 7), p2 = Vec2(0, -c * 1.2f).Rotated(a + 7);
      img.Fill(Shape::Polygon({{c, c}, Vec2(c, c) + p1, Vec2(c, c) + p2}), fade);
    }
    return std::move(img).ToSprite("kit_rays");
  });
}

rt::SpritePtr BarSprite() {
  return Cached("bar", [] {
    const float w = 64, h = 48;
    rt::ArtImage img{int(w), int(h)};
    img.Fill(Shape::RoundedRect({0, 0, w, h}, h / 2), kWhite);
    // The top and bottom borders are 2 pixels smaller than the side ones because two of 24 would
    // use up the whole height of 48; at 22 each, a middle row of 4 pixels is left to stretch.
    rt::SpriteBorder border{kBarBorder, kBarBorder - 2, kBarBorder, kBarBorder - 2};
    return std::move(img).ToSprite("kit_bar", 100, {0.5f, 0.5f}, border);
  });
}

rt::SpritePtr BarFillSprite(rt::Vec2 size) {
  // Rounding to whole pixels gives close sizes one key: 199.6 by 23.8 becomes "bar_fill200x24".
  // The minimum of 1 keeps a zero or negative size from asking for an empty image. Each distinct
  // rounded size is rasterised separately, so a size animated step by step would create a picture
  // for each step.
  const int w = std::max(1, int(std::lround(size.x))), h = std::max(1, int(std::lround(size.y)));
  return Cached("bar_fill" + std::to_string(w) + "x" + std::to_string(h), [w, h] {
    rt::ArtImage img{w, h};
    img.Fill(Shape::RoundedRect({0, 0, float(w), float(h)}, float(h) / 2), kWhite);
    // Half the shorter side, so the two end slices together never exceed the width. A 200 by 24
    // bar gets caps of 12 and a middle of 176; a 10 by 24 one gets caps of 5 and no middle.
    const float cap = std::min(float(h), float(w)) / 2;
    return std::move(img).ToSprite("kit_bar_fill", 100, {0.5f, 0.5f}, rt::SpriteBorder{cap, 0, cap, 0});
  });
}

namespace {

// Builds the key from the card's type, pattern and three colours, with channels cut to whole steps
// of 0 to 255. Cards that agree on these share one sprite, whatever else differs between them. If
// a painter below starts to read another field of the card, that field has to be added here. The
// kind keeps a card's picture apart from its frame.
std::string LookKey(const char* kind, const CardData& card) {
  auto c = [](rt::Color k) { return std::to_string(int(k.r * 255)) + "," + std::to_string(int(k.g * 255)) + "," +
                                    std::to_string(int(k.b * 255)); };
  return std::string(kind) + std::to_string(int(card.cardType)) + "/" + std::to_string(int(card.look.pattern)) + "/" +
         c(card.look.base) + "/" + c(card.look.shade) + "/" + c(card.look.accent);
}

}  // namespace

rt::SpritePtr SkinCardSprite(const CardData& card) {
  // The card is captured by reference, so this lambda is valid only while the caller's card
  // exists; it must run during the call and not be stored.
  return Cached(LookKey("card", card), [&card] {
    rt::ArtImage img = Blank();
    const SkinLook& look = card.look;
    if (card.cardType == CardType::SCREW) {
      Shape head = Shape::Circle({kC, kC}, 64);
      img.Shadow(head, {0, 5}, 6, kShadow);
      img.Fill(head, Paint::Radial({kC - 20, kC - 24}, 110, look.base, look.shade));
      img.Highlight(head, 6, 14, kGloss);
      img.Rim(head, 4, Color(0, 0, 0, 0.25f));
      img.Fill(Shape::Capsule({kC - 30, kC}, {kC + 30, kC}, 8), look.accent);
      // The horizontal slot is already there; any pattern other than SLOT adds the upright bar,
      // which makes a cross.
      if (look.pattern != SkinPattern::SLOT) img.Fill(Shape::Capsule({kC, kC - 30}, {kC, kC + 30}, 8), look.accent);
    } else {
      Shape tile = Shape::RoundedRect({14, 22, 132, 116}, 22);
      img.Shadow(tile, {0, 5}, 6, kShadow);
      img.Fill(tile, Paint::Linear({0, 22}, {0, 138}, look.base, look.shade));
      // Five slanted stripes start at x 10, 44, 78, 112 and 146. They run beyond the tile and are
      // clipped to it shrunk by 8 pixels, which leaves a plain margin along the edge.
      for (float x = 10; x < 160; x += 34)
        img.Fill(Shape::Capsule({x, 140}, {x + 40, 20}, 5).Intersect(tile.Offset(-8)), look.accent.WithAlpha(0.6f));
      img.Highlight(tile, 6, 14, kGloss);
      img.Rim(tile, 4, Color(0, 0, 0, 0.25f));
      if (card.cardType == CardType::BRACKET) {
        // Punched after gloss and rim, so the holes go through every layer. They sit 36 pixels
        // either side of the centre.
        img.Erase(Shape::Circle({44, 80}, 12));
        img.Erase(Shape::Circle({116, 80}, 12));
      }
    }
    return std::move(img).ToSprite("kit_card");
  });
}

rt::SpritePtr SkinFrameSprite(const CardData& card) {
  return Cached(LookKey("frame", card), [&card] {
    rt::ArtImage img = Blank();
    // Subtracting the inner rectangle leaves a band 12 pixels wide with a clear middle, so a
    // card's picture can show through it.
    Shape frame = Shape::RoundedRect({6, 6, 148, 148}, 30).Subtract(Shape::RoundedRect({18, 18, 124, 124}, 22));
    img.Fill(frame, Paint::Linear({0, 0}, {0, 160}, card.look.base, card.look.shade));
    img.Rim(frame, 3, Color(0, 0, 0, 0.25f));
    return std::move(img).ToSprite("kit_card_frame");
  });
}

rt::SpritePtr ScrewThreadSprite() {
  return Cached("thread", [] {
    rt::ArtImage img = Blank();
    Shape shaft = Shape::RoundedRect({62, 10, 36, 120}, 8).Union(Poly({{62, 126}, {98, 126}, {80, 156}}));
    // White to light grey keeps the shaft bright enough for a tint to set its colour, while the
    // thread lines are translucent black and so darken whatever tint is used.
    img.Fill(shaft, Paint::Linear({62, 0}, {98, 0}, kWhite, Color::Rgb(0xB8C0CC)));
    // Gives six thread lines, from y 24 to 114. Clipping to the shaft grown by 2 pixels lets them
    // stand out a little at the sides.
    for (float y = 24; y < 130; y += 18)
      img.Fill(Shape::Capsule({60, y + 8}, {100, y - 4}, 3).Intersect(shaft.Offset(2)), Color(0, 0, 0, 0.3f));
    return std::move(img).ToSprite("kit_thread");
  });
}

rt::SpritePtr IconSprite(Icon icon) {
  return Cached("icon" + std::to_string(int(icon)), [icon] { return MakeIcon(icon); });
}

}  // namespace boltfall::kit
