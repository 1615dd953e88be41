/*
 * Paints the sprites of a level in code: shapes are built in pixels, then filled, shaded and edged
 * on an ArtImage, which becomes a sprite with a scale and a pivot. Most painters go through
 * Cached, whose key must hold every value the picture depends on, or a changed look would get an
 * old picture. DrawLevelSprites orders the board and plate sprites in one batch, under the same
 * keys that BoardSprite and PlateSprite use. Pixel rows grow downwards while board metres grow
 * upwards, so conversions flip y and pivots count from the bottom.
 */
#include "puzzle/board_art.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "puzzle/plate_marks.h"
#include "runtime/render/art_image.h"
#include "runtime/render/sprite_cache.h"

namespace boltfall {

namespace {

// Pixels per metre: the lengths below that are multiplied by it are metres on the board.
constexpr float kPpu = kArtPixelsPerUnit;
const rt::Color kShadow{0, 0, 0, 0.32f};
// Node scales the scaled sprites are drawn for (their on-board size at that scale).
constexpr float kHeadScale = 0.2f;
constexpr float kStrokeScale = 0.22f;
constexpr float kAdsMarkerScale = 0.2f;
const rt::Color kWhite = rt::Color::White();

rt::Color Mix(rt::Color a, rt::Color b, float t) { return rt::Color::Lerp(a, b, t); }
// Scales the colour channels and leaves alpha alone, so a see-through colour stays as see-through
// as it was.
rt::Color Darker(rt::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Keys are kept apart from other files' sprites by a prefix.
std::string CacheKey(const std::string& key) { return "board/" + key; }
template <class Make>
rt::SpritePtr Cached(const std::string& key, Make make) {
  return rt::CachedSprite(CacheKey(key), make);
}

// Four numbers to thousandths, as whole numbers: keys are made for every plate and screw of a
// level at each load, and formatting floats cost more than the look-up.
std::string Hex(rt::Color c) {
  // Room for four 64-bit numbers of up to 20 characters and their commas. A colour of 0.5, 0.25,
  // 0, 1 gives "500,250,0,1000,".
  char buf[96];
  char* end = buf;
  for (float v : {c.r, c.g, c.b, c.a}) {
    // The end is held back by one byte so that the comma fits. The comma keeps 1 and 23 apart from
    // 12 and 3.
    end = std::to_chars(end, buf + sizeof buf - 1, std::lround(v * 1000)).ptr;
    *end++ = ',';
  }
  return std::string(buf, end);
}

std::string LookKey(const SkinLook& look) {
  return std::to_string(int(look.pattern)) + Hex(look.base) + Hex(look.shade) + Hex(look.accent);
}

// A pattern in the accent colour over a surface, clipped to the shape.
void PaintPattern(rt::ArtImage& image, const rt::Shape& clip, SkinPattern pattern, rt::Color accent, float cell) {
  // The cell is the pattern's step in pixels and must be above zero, or the loops below would not
  // end.
  const rt::Rect b = clip.bounds();
  auto clipped = [&](const rt::Shape& s) { return s.Intersect(clip); };
  // Soft scales the accent's own alpha, while the cases that call WithAlpha directly replace it
  // with a fixed one.
  const rt::Color soft = accent.WithAlpha(accent.a * 0.45f);
  // Several patterns share one picture: STARS and CONFETTI, for example, come out as dots.
  switch (pattern) {
    case SkinPattern::BRUSHED:
      for (float y = b.y; y < b.y + b.h; y += cell * 0.18f)
        image.Fill(clipped(rt::Shape::RoundedRect({b.x, y, b.w, cell * 0.05f}, 0)), accent.WithAlpha(0.18f));
      break;
    case SkinPattern::STRIPES:
    case SkinPattern::WAVES:
      // The stripes lean at 45 degrees, each going right by the full height as it rises. The first
      // therefore starts one height left of the shape: with a height of 60 it runs from x = -60 to
      // 0, and without that the upper left corner would stay bare.
      for (float x = b.x - b.h; x < b.x + b.w; x += cell)
        image.Fill(clipped(rt::Shape::Capsule({x, b.y + b.h}, {x + b.h, b.y}, cell * 0.18f)), soft);
      break;
    case SkinPattern::DOTS:
    case SkinPattern::CONFETTI:
    case SkinPattern::STARS:
      // Every second row moves right by half a cell, so the dots are staggered like bricks.
      for (float y = b.y + cell / 2; y < b.y + b.h; y += cell)
        for (float x = b.x + cell / 2 + (int((y - b.y) / cell) % 2) * cell / 2; x < b.x + b.w; x += cell)
          image.Fill(clipped(rt::Shape::Circle({x, y}, cell * 0.16f)), soft);
      break;
    case SkinPattern::CHECKER:
    case SkinPattern::GRID:
    case SkinPattern::CARBON:
      // Squares are two cells apart within a row, and odd rows start one cell later, which fills
      // the gaps of the row above with nothing and makes the chequered look.
      for (float y = b.y; y < b.y + b.h; y += cell)
        for (float x = b.x + (int((y - b.y) / cell) % 2) * cell; x < b.x + b.w; x += 2 * cell)
          image.Fill(clipped(rt::Shape::RoundedRect({x, y, cell, cell}, cell * 0.1f)), accent.WithAlpha(0.22f));
      break;
    case SkinPattern::WOOD:
    case SkinPattern::MARBLE:
      // Each line drops by a quarter of a cell from left to right, which keeps the grain from
      // looking ruled.
      for (float y = b.y; y < b.y + b.h; y += cell * 0.6f)
        image.Fill(clipped(rt::Shape::Capsule({b.x, y}, {b.x + b.w, y + cell * 0.25f}, cell * 0.05f)),
                   accent.WithAlpha(0.3f));
      break;
    case SkinPattern::HEXAGONS:
    case SkinPattern::DIAMONDS:
      // A diamond is centred on its point and reaches 0.35 of a cell up and down, so the loops go
      // one cell past the far edges to catch those that only poke in. Clipping removes the rest.
      for (float y = b.y; y < b.y + b.h + cell; y += cell)
        for (float x = b.x + (int((y - b.y) / cell) % 2) * cell / 2; x < b.x + b.w + cell; x += cell)
          image.Fill(clipped(rt::Shape::Polygon({{x, y - cell * 0.35f}, {x + cell * 0.3f, y}, {x, y + cell * 0.35f},
                                                 {x - cell * 0.3f, y}})),
                     accent.WithAlpha(0.25f));
      break;
    // A pattern with no case here, such as PLAIN, leaves the surface as it is.
    default:
      break;
  }
}

}  // namespace

SkinLook DefaultBoardLook() {
  return {SkinPattern::PLAIN, rt::Color::Rgb(0x4F6D8A), rt::Color::Rgb(0x2E4459), rt::Color::Rgb(0x5F7E9C)};
}
SkinLook DefaultHoleLook() {
  return {SkinPattern::PLAIN, rt::Color::Rgb(0x1B2733), rt::Color::Rgb(0x8FA3B8), rt::Color::Rgb(0x8FA3B8)};
}
SkinLook DefaultScrewLook() {
  return {SkinPattern::SLOT, rt::Color::Rgb(0xC9CED6), rt::Color::Rgb(0x8A929E), rt::Color::Rgb(0x4A5260)};
}

namespace {

constexpr float kBoardMargin = 0.25f;  // metres around the board's shape, for its shadow and glow

// The board's extent in metres: its outline's bounds, or the rectangle's.
puzzle::Extent BoardExtent(const puzzle::BoardData& board) {
  // The rectangle is centred on the origin: a board 4 by 6 spans -2..2 and -3..3.
  if (board.outline.empty()) return {-board.width / 2, board.width / 2, -board.height / 2, board.height / 2};
  return puzzle::ExtentOf(puzzle::BoardOutline(board), {});
}

// Sizes go through Hex as if they were colours, with zeros as filler. A board 4 by 6.5 with
// corners of 0.3 starts "4000,6500,300,0,", and boards that differ by less than a thousandth can
// share a key.
std::string BoardKey(const puzzle::BoardData& board) {
  std::string key = Hex({board.width, board.height, board.cornerRadius, 0});
  for (rt::Vec2 p : board.outline) key += Hex({p.x, p.y, 0, 0});
  return key;
}

// A canvas over the board's extent and margin, with its shape in it; the sprite's pivot is the
// board's centre.
struct BoardCanvas {
  rt::ArtImage image;
  rt::Shape shape;
  rt::Vec2 pivot;
  float top, bottom;  // the shape's top and bottom rows, pixels

  // Passing the extent on works it out once for the size, the shape and the pivot.
  explicit BoardCanvas(const puzzle::BoardData& board) : BoardCanvas(board, BoardExtent(board)) {}
  BoardCanvas(const puzzle::BoardData& board, puzzle::Extent e)
      : image(int((e.maxX - e.minX) * kPpu + 2 * kBoardMargin * kPpu), int((e.maxY - e.minY) * kPpu + 2 * kBoardMargin * kPpu)),
        shape(BoardShape(board, ToPixels(e))),
        top(kBoardMargin * kPpu),
        bottom(kBoardMargin * kPpu + (e.maxY - e.minY) * kPpu) {
    // The board's origin in pixels. With an uneven outline this is not the middle of the canvas,
    // so the pivot has to be worked out.
    const rt::Vec2 centre = ToPixels(e).Apply({0, 0});
    // Divided by the image's real size, since the constructor cuts the width and height down to
    // whole pixels.
    pivot = {centre.x / float(image.width()), 1 - centre.y / float(image.height())};
  }
  // Sends the extent's left edge and top edge to the margin. At 100 pixels per metre the margin is
  // 25 pixels, so with minX = -2 and maxY = 3 the corner (-2, 3) lands on (25, 25) and the origin
  // on (225, 325).
  static rt::Affine2 ToPixels(puzzle::Extent e) {
    const float m = kBoardMargin * kPpu;
    return {kPpu, 0, 0, -kPpu, m - e.minX * kPpu, m + e.maxY * kPpu};
  }
};

}  // namespace

rt::Shape BoardShape(const puzzle::BoardData& board, const rt::Affine2& toPixels) {
  // Taken as the scale for both axes, so toPixels has to scale evenly and must not rotate.
  const float ppm = toPixels.a;
  if (board.outline.empty()) {
    // The upper left corner has a positive y in metres; after the flip it is the smallest row,
    // where the pixel rectangle starts.
    const rt::Vec2 topLeft = toPixels.Apply({-board.width / 2, board.height / 2});
    return rt::Shape::RoundedRect({topLeft.x, topLeft.y, board.width * ppm, board.height * ppm}, board.cornerRadius * ppm);
  }
  std::vector<rt::Vec2> points;
  for (rt::Vec2 p : puzzle::BoardOutline(board)) points.push_back(toPixels.Apply(p));
  return rt::Shape::Polygon(std::move(points));
}

namespace {

std::string BoardSpriteKey(const SkinLook& look, const puzzle::BoardData& board) {
  return "board" + LookKey(look) + BoardKey(board);
}

rt::SpritePtr DrawBoardSprite(const SkinLook& look, const puzzle::BoardData& board) {
  BoardCanvas c(board);
  rt::ArtImage& image = c.image;
  const rt::Shape& shape = c.shape;
  // Painting goes from back to front: the shadow comes first and the fill covers the part of it
  // under the board.
  image.Shadow(shape, {0, 0.08f * kPpu}, 0.18f * kPpu, rt::Color(0, 0, 0, 0.45f));
  image.Fill(shape, rt::Paint::Linear({0, c.top}, {0, c.bottom}, Mix(look.base, kWhite, 0.08f), look.shade));
  // The negative offset shrinks the clip, which keeps the pattern 0.12 m away from the board's
  // edge.
  PaintPattern(image, shape.Offset(-0.12f * kPpu), look.pattern, look.accent, 0.45f * kPpu);
  image.Rim(shape, 0.05f * kPpu, rt::Color(1, 1, 1, 0.22f));
  image.Stroke(shape, 0.02f * kPpu, rt::Color(0, 0, 0, 0.35f));
  // A darker inset frame gives the panel its thickness.
  image.Rim(shape.Offset(-0.14f * kPpu), 0.03f * kPpu, rt::Color(0, 0, 0, 0.12f));
  // Only the image is moved out, so c.pivot can still be read in the same call.
  return std::move(image).ToSprite("board", kPpu, c.pivot);
}

}  // namespace

rt::SpritePtr BoardSprite(const SkinLook& look, const puzzle::BoardData& board) {
  return Cached(BoardSpriteKey(look, board), [&] { return DrawBoardSprite(look, board); });
}

// The key has no look in it because the glow is plain white: one picture serves a board shape in
// any skin.
rt::SpritePtr BoardGlowSprite(const puzzle::BoardData& board) {
  return Cached("boardglow" + BoardKey(board), [&] {
    BoardCanvas c(board);
    // The line follows an outline grown by 0.04 m. The canvas and pivot are the board sprite's
    // own, so both line up when placed at the same point.
    c.image.Stroke(c.shape.Offset(0.04f * kPpu), 0.1f * kPpu, kWhite);
    return std::move(c.image).ToSprite("board_glow", kPpu, c.pivot);
  });
}

rt::SpritePtr HoleSprite() {
  return Cached("hole", [] {
    // The canvas is a square of twice c, which leaves 0.06 m around the rim; c is also the centre.
    const float r = puzzle::kHoleRadius * kPpu, pad = 0.06f * kPpu, c = r + pad;
    rt::ArtImage image = rt::ArtImage(int(2 * c), int(2 * c));
    const rt::Shape rim = rt::Shape::Circle({c, c}, r);
    const rt::Shape pit = rt::Shape::Circle({c, c}, r * 0.78f);
    // Only greys and white are used, so the key needs no skin; the hole skin's colour is carried
    // by HoleMaterial.
    image.Fill(rim, rt::Paint::Linear({0, c - r}, {0, c + r}, rt::Color(0.55f, 0.55f, 0.55f, 1), kWhite));
    // The dark centre sits a quarter of the radius below the middle, so the pit looks lit from
    // below its upper wall.
    image.Fill(pit, rt::Paint::Radial({c, c + r * 0.25f}, r * 0.9f, rt::Color(0.02f, 0.02f, 0.02f, 1),
                                      rt::Color(0.2f, 0.2f, 0.2f, 1)));
    // Depth: the upper wall of the pit in shadow.
    image.Fill(pit.Subtract(pit.Translated({0, r * 0.22f})), rt::Color(0, 0, 0, 0.55f));
    image.Stroke(rim, 0.012f * kPpu, rt::Color(0, 0, 0, 0.4f));
    return std::move(image).ToSprite("hole", kPpu);
  });
}

rt::MaterialPtr HoleMaterial(const SkinLook& holeLook) {
  // The colour is 85 percent shade and 15 percent base. With the default look red goes from 143
  // towards 27 and ends near 126. Each call makes a new material, so callers that want to share
  // one must keep it.
  auto material = std::make_shared<rt::Material>("hole", Mix(holeLook.shade, holeLook.base, 0.15f));
  return material;
}

rt::MaterialPtr BracketMaterial(const SkinLook& bracketLook) {
  // Mostly white with 22 percent of the skin's base, so brackets take on a light tint.
  auto material = std::make_shared<rt::Material>("bracket", Mix(kWhite, bracketLook.base, 0.22f));
  return material;
}

rt::SpritePtr DrawPlateSprite(const puzzle::PlateData& plate) {
  const puzzle::Polygon outline = puzzle::PlateOutline(plate);
  const std::vector<rt::Vec2> holes = puzzle::PlateHoles(plate);
  // The outline must have at least one point, as the first one starts the search for the bounds.
  float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (rt::Vec2 p : outline) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const float pad = 0.2f * kPpu;
  // Rounded up, so that the last part of a pixel is not cut from the right or bottom.
  const int w = int(std::ceil((maxX - minX) * kPpu + 2 * pad)), h = int(std::ceil((maxY - minY) * kPpu + 2 * pad));
  // Metres to pixels with y flipped. At 100 pixels per metre, with minX = -1, maxY = 0.5 and a pad
  // of 20, the plate's origin lands on (120, 70).
  auto px = [&](rt::Vec2 p) { return rt::Vec2((p.x - minX) * kPpu + pad, (maxY - p.y) * kPpu + pad); };
  std::vector<rt::Vec2> points;
  for (rt::Vec2 p : outline) points.push_back(px(p));
  rt::Shape body = rt::Shape::Polygon(points);
  const float holeR = puzzle::kPlateHoleRadius * kPpu;
  // The holes are taken out of the shape itself, so the shadow, fill, mark and rim below all
  // follow them and what lies behind the plate shows through.
  rt::Shape cut = body;
  for (rt::Vec2 hole : holes) cut = cut.Subtract(rt::Shape::Circle(px(hole), holeR));

  rt::ArtImage image = rt::ArtImage(w, h);
  image.Shadow(cut, {0.03f * kPpu, 0.07f * kPpu}, 0.08f * kPpu, kShadow);
  // Both ends of the gradient stay below full alpha, so what a plate covers remains faintly
  // visible.
  const rt::Color light = Mix(plate.color, kWhite, 0.35f).WithAlpha(0.9f), dark = Darker(plate.color, 0.8f).WithAlpha(0.82f);
  image.Fill(cut, rt::Paint::Linear({0, pad}, {0, float(h) - pad}, light, dark));
  // This matrix is the same mapping as px above. A change to one has to be made in the other, or
  // the mark would shift against the plate.
  PaintPlateMark(image, cut, plate, rt::Affine2{kPpu, 0, 0, -kPpu, pad - minX * kPpu, pad + maxY * kPpu});
  image.Highlight(cut, 0.035f * kPpu, 0.08f * kPpu, rt::Color(1, 1, 1, 0.45f));
  image.Rim(cut, 0.035f * kPpu, Darker(plate.color, 0.55f).WithAlpha(0.95f));
  for (rt::Vec2 hole : holes)
    image.Stroke(rt::Shape::Circle(px(hole), holeR + 0.01f * kPpu), 0.025f * kPpu, rt::Color(1, 1, 1, 0.5f));
  // The pivot is the plate's own origin, wherever it lies in the outline. In the example above,
  // with a canvas of 240 by 140, it comes to (0.5, 0.5).
  const rt::Vec2 origin = px({0, 0});
  return std::move(image).ToSprite("plate", kPpu, {origin.x / float(w), 1 - origin.y / float(h)});
}

namespace {

// The values the picture is drawn from (the outline follows from the shape and the scale), as
// their bytes: two keys are made per plate at every level load, and an outline's arcs formatted
// as text cost more than the rest of the look-up.
std::string PlateSpriteKey(const puzzle::PlateData& plate) {
  const puzzle::PlateShape& s = plate.shape;
  // A field that changes the picture has to be listed here, including any that PaintPlateMark
  // reads. The bytes are compared exactly, so unlike the board's key this one tells apart values
  // that differ in their last bit.
  const float values[] = {float(s.kind), s.length, s.width, s.height, s.radius, s.cornerRadius,
                          plate.scale.x, plate.scale.y, plate.color.r, plate.color.g, plate.color.b, plate.color.a};
  std::string key = "plate";
  // The key can contain zero bytes, so it is appended by length and must not be handled as a C
  // string.
  auto add = [&key](const void* bytes, size_t size) { key.append(static_cast<const char*>(bytes), size); };
  add(values, sizeof values);
  for (const std::vector<rt::Vec2>* list : {&s.points, &plate.holes}) {
    // The count goes before the points: without it, three points and one hole would give the same
    // bytes as two points and two holes.
    const size_t count = list->size();
    add(&count, sizeof count);
    add(list->data(), count * sizeof(rt::Vec2));
  }
  return key;
}

}  // namespace

rt::SpritePtr PlateSprite(const puzzle::PlateData& plate) {
  return Cached(PlateSpriteKey(plate), [&] { return DrawPlateSprite(plate); });
}

// The orders hold references to the arguments, so they have to be carried out before this function
// returns.
void DrawLevelSprites(const SkinLook& boardLook, const puzzle::BoardData& board, const std::vector<puzzle::PlateData>& plates) {
  std::vector<rt::SpriteOrder> orders;
  // This path does not go through Cached, so it adds the prefix itself; without it BoardSprite
  // would not find the picture.
  orders.push_back({CacheKey(BoardSpriteKey(boardLook, board)), [&] { return DrawBoardSprite(boardLook, board); }});
  for (const puzzle::PlateData& plate : plates)
    orders.push_back({CacheKey(PlateSpriteKey(plate)), [&plate] { return DrawPlateSprite(plate); }});
  rt::CacheSpritesAtOnce(std::move(orders));
}

rt::SpritePtr PlateHoleSprite() {
  return Cached("platehole", [] {
    const float r = puzzle::kPlateHoleRadius * kPpu, c = r + 0.04f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(2 * c), int(2 * c));
    // A dark line on the hole's edge, then a thin light one slightly wider and lower, which reads
    // as a lit lower lip.
    image.Stroke(rt::Shape::Circle({c, c}, r), 0.03f * kPpu, rt::Color(0, 0, 0, 0.35f));
    image.Stroke(rt::Shape::Circle({c, c + 0.01f * kPpu}, r + 0.02f * kPpu), 0.012f * kPpu, rt::Color(1, 1, 1, 0.6f));
    return std::move(image).ToSprite("plate_hole", kPpu);
  });
}

rt::SpritePtr ScrewHeadSprite(const SkinLook& look) {
  return Cached("head" + LookKey(look), [&] {
    // Drawn for the usual head node scale of 0.2: 0.48 m across on the board.
    const float r = 0.24f * kPpu, size = 2 * r + 0.12f * kPpu, c = size / 2;
    rt::ArtImage image = rt::ArtImage(int(size), int(size));
    const rt::Shape head = rt::Shape::Circle({c, c}, r);
    image.Shadow(head, {0, r * 0.14f}, r * 0.2f, rt::Color(0, 0, 0, 0.45f));
    // The light sits up and left of the centre. The far edge is about 1.53 radii from it and the
    // gradient runs for 1.6, so that edge is almost the full shade colour.
    image.Fill(head, rt::Paint::Radial({c - r * 0.35f, c - r * 0.4f}, r * 1.6f, Mix(look.base, kWhite, 0.5f), look.shade));
    image.Rim(head, r * 0.1f, Darker(look.shade, 0.8f));
    image.Highlight(head, r * 0.12f, r * 0.3f, rt::Color(1, 1, 1, 0.55f));
    // The marks are sized from the head: arm is half their usual length and thick the half-width
    // of a bar.
    const float arm = r * 0.55f, thick = r * 0.12f;
    const rt::Color mark = look.accent;
    switch (look.pattern) {
      case SkinPattern::SLOT:
        // The slot leans, its right end higher than its left, because rows grow downwards.
        image.Fill(rt::Shape::Capsule({c - arm, c + arm * 0.35f}, {c + arm, c - arm * 0.35f}, thick), mark);
        break;
      case SkinPattern::HEX_SOCKET:
      case SkinPattern::TORX:
      case SkinPattern::GEM: {
        std::vector<rt::Vec2> hex;
        // Six corners, 60 degrees apart, at 0.7 of the arm from the centre.
        for (int i = 0; i < 6; ++i) hex.push_back({c + arm * 0.7f * std::cos(i * rt::kPi / 3), c + arm * 0.7f * std::sin(i * rt::kPi / 3)});
        image.Fill(rt::Shape::Polygon(hex), mark);
        break;
      }
      case SkinPattern::SQUARE_SOCKET:
        image.Fill(rt::Shape::RoundedRect({c - arm * 0.5f, c - arm * 0.5f, arm, arm}, thick * 0.3f), mark);
        break;
      case SkinPattern::STAR:
      case SkinPattern::FLOWER: {
        std::vector<rt::Vec2> star;
        // Even corners are the tips at 0.85 of the arm and odd ones the notches at 0.4, 36 degrees
        // apart. Starting at minus 90 degrees puts the first tip at the top.
        for (int i = 0; i < 10; ++i) {
          const float rr = (i % 2 ? 0.4f : 0.85f) * arm, a = -rt::kPi / 2 + i * rt::kPi / 5;
          star.push_back({c + rr * std::cos(a), c + rr * std::sin(a)});
        }
        image.Fill(rt::Shape::Polygon(star), mark);
        break;
      }
      case SkinPattern::RING:
      case SkinPattern::SPIRAL:
        image.Fill(rt::Shape::Ring({c, c}, arm * 0.6f, thick * 1.2f), mark);
        break;
      case SkinPattern::TRIANGLE:
      case SkinPattern::HEART:
        image.Fill(rt::Shape::Polygon({{c, c - arm * 0.7f}, {c + arm * 0.65f, c + arm * 0.45f}, {c - arm * 0.65f, c + arm * 0.45f}}),
                   mark);
        break;
      // A pattern without a case of its own gets a cross, so a head is not left without a mark.
      default:
        image.Fill(rt::Shape::Capsule({c - arm, c}, {c + arm, c}, thick), mark);
        image.Fill(rt::Shape::Capsule({c, c - arm}, {c, c + arm}, thick), mark);
        break;
    }
    // Fewer pixels per unit make the sprite five times as large, and the head node's scale of 0.2
    // brings it back to the drawn size.
    return std::move(image).ToSprite("screw_head", kPpu * kHeadScale);
  });
}

rt::SpritePtr ScrewShaftSprite() {
  return Cached("shaft", [] {
    // 0.16 m wide, from 0.05 m above its node to 0.24 m below, pointed at the tip.
    const float w = 0.16f * kPpu, top = 0.05f * kPpu, len = 0.29f * kPpu, pad = 2;
    rt::ArtImage image = rt::ArtImage(int(w + 2 * pad), int(len + 2 * pad));
    // The sides run straight for 80 percent of the length and then meet in the tip.
    const rt::Shape shaft = rt::Shape::Polygon({{pad, pad}, {pad + w, pad}, {pad + w, pad + len * 0.8f},
                                                {pad + w / 2, pad + len}, {pad, pad + len * 0.8f}});
    image.Fill(shaft, rt::Paint::Linear({pad, 0}, {pad + w, 0}, kWhite, rt::Color(0.55f, 0.55f, 0.58f, 1)));
    image.Rim(shaft, 1.5f, rt::Color(0, 0, 0, 0.3f));
    const float h = len + 2 * pad;
    // The pivot lies 0.05 m below the top edge, so the node sits where the shaft enters the head;
    // the subtraction from 1 turns a row counted from the top into a height from the bottom.
    return std::move(image).ToSprite("screw_shaft", kPpu, {0.5f, 1 - (pad + top) / h});
  });
}

rt::SpritePtr ScrewStrokeSprite() {
  return Cached("stroke", [] {
    // Drawn for the usual stroke node scale of 0.22: a thread line 0.15 m wide on the shaft.
    const float w = 0.15f * kPpu, h = 0.045f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(w + 4), int(h + 4));
    // The line rises from left to right like a screw's thread. The added 2 matches the canvas,
    // which has two spare pixels on each side.
    image.Fill(rt::Shape::Capsule({2 + h / 2, 2 + h * 0.8f}, {2 + w - h / 2, 2 + h * 0.2f}, h * 0.22f),
               rt::Color(0.25f, 0.27f, 0.3f, 0.8f));
    return std::move(image).ToSprite("screw_stroke", kPpu * kStrokeScale);
  });
}

rt::SpritePtr ScrewFlashSprite() {
  return Cached("flash", [] {
    const float r = 0.3f * kPpu, c = r + 0.06f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(2 * c), int(2 * c));
    // A shadow with no offset and a white colour works as a glow around the ring.
    image.Shadow(rt::Shape::Ring({c, c}, r, 0.04f * kPpu), {0, 0}, 0.05f * kPpu, kWhite);
    image.Fill(rt::Shape::Ring({c, c}, r, 0.035f * kPpu), kWhite);
    return std::move(image).ToSprite("screw_flash", kPpu);
  });
}

rt::SpritePtr LockSprite() {
  return Cached("lock", [] {
    const float s = 0.56f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(s), int(s + 0.2f * kPpu));
    // The body starts 0.24 m down, which leaves the space above it for the shackle.
    const float x0 = s * 0.12f, y0 = 0.24f * kPpu, bw = s * 0.76f, bh = s * 0.6f;
    // Taking away all below the ring's centre leaves an arch. Its ends reach 0.02 m into the body,
    // which is painted later and hides them.
    image.Fill(rt::Shape::Ring({s / 2, y0 + 0.02f * kPpu}, s * 0.24f, s * 0.09f).Subtract(
                   rt::Shape::RoundedRect({0, y0 + 0.02f * kPpu, s, s}, 0)),
               rt::Color::Rgb(0xB8C0CC));
    const rt::Shape body = rt::Shape::RoundedRect({x0, y0, bw, bh}, s * 0.1f);
    image.Shadow(body, {0, 4}, 6, kShadow);
    image.Fill(body, rt::Paint::Linear({0, y0}, {0, y0 + bh}, rt::Color::Rgb(0xFFD36B), rt::Color::Rgb(0xD9912B)));
    image.Rim(body, 3, rt::Color::Rgb(0x9A5F14));
    // The keyhole is a round opening with a narrow slot running down from it.
    image.Fill(rt::Shape::Circle({s / 2, y0 + bh * 0.42f}, s * 0.07f), rt::Color::Rgb(0x5A3508));
    image.Fill(rt::Shape::Capsule({s / 2, y0 + bh * 0.45f}, {s / 2, y0 + bh * 0.72f}, s * 0.03f), rt::Color::Rgb(0x5A3508));
    return std::move(image).ToSprite("lock", kPpu);
  });
}

rt::SpritePtr KeySprite() {
  return Cached("key", [] {
    const float w = 0.7f * kPpu, h = 0.36f * kPpu, c = h / 2;
    rt::ArtImage image = rt::ArtImage(int(w), int(h));
    const rt::Color gold = rt::Color::Rgb(0xFFC94A), edge = rt::Color::Rgb(0xA8741E);
    rt::Shape bow = rt::Shape::Ring({c, c}, h * 0.3f, h * 0.16f);
    // The blade's round end reaches back to 0.28 of the height from the bow's centre, so it
    // overlaps the ring and no gap shows. The two small rectangles are the teeth.
    rt::Shape blade = rt::Shape::Capsule({c + h * 0.35f, c}, {w - h * 0.1f, c}, h * 0.07f)
                          .Union(rt::Shape::RoundedRect({w - h * 0.45f, c, h * 0.1f, h * 0.22f}, 1))
                          .Union(rt::Shape::RoundedRect({w - h * 0.25f, c, h * 0.1f, h * 0.28f}, 1));
    // Joined into one shape first, so the shadow and rim follow the outer outline and draw no
    // lines across the joints.
    rt::Shape key = bow.Union(blade);
    image.Shadow(key, {0, 3}, 4, kShadow);
    image.Fill(key, gold);
    image.Rim(key, 2, edge);
    return std::move(image).ToSprite("key", kPpu);
  });
}

rt::SpritePtr AdsHoleSprite() {
  return Cached("adshole", [] {
    // Drawn for the marker's rest scale 0.2: 0.3 m across on the board.
    const float s = 0.3f * kPpu, c = s / 2;
    rt::ArtImage image = rt::ArtImage(int(s + 4), int(s + 4));
    // The canvas is four pixels larger than the badge, hence the 2 added to its centre.
    const rt::Shape badge = rt::Shape::Circle({c + 2, c + 2}, c);
    image.Fill(badge, rt::Paint::Linear({0, 2}, {0, s}, rt::Color::Rgb(0xFF8A5B), rt::Color::Rgb(0xE2453C)));
    image.Rim(badge, s * 0.06f, rt::Color(1, 1, 1, 0.9f));
    // A triangle pointing right. It reaches 0.24 to the right but 0.12 to the left, which puts its
    // centre of mass at x = c.
    image.Fill(rt::Shape::Polygon({{c - s * 0.12f, c + 2 - s * 0.2f}, {c + s * 0.24f, c + 2}, {c - s * 0.12f, c + 2 + s * 0.2f}}),
               kWhite);
    return std::move(image).ToSprite("ads_hole", kPpu * kAdsMarkerScale);
  });
}

rt::SpritePtr ArrowSprite() {
  return Cached("arrow", [] {
    const float w = 0.5f * kPpu, h = 0.6f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(w), int(h));
    // The arrow points down, with its tip at the bottom. Its ends stay 4 pixels inside the canvas
    // so that the rim is not cut off.
    const rt::Shape arrow = rt::Shape::Polygon({{w * 0.3f, 4}, {w * 0.7f, 4}, {w * 0.7f, h * 0.5f}, {w - 4, h * 0.5f},
                                                {w / 2, h - 4}, {4, h * 0.5f}, {w * 0.3f, h * 0.5f}});
    image.Shadow(arrow, {0, 4}, 6, kShadow);
    image.Fill(arrow, rt::Paint::Linear({0, 0}, {0, h}, rt::Color::Rgb(0xFFF07A), rt::Color::Rgb(0xFFB020)));
    image.Rim(arrow, 3, rt::Color::Rgb(0xB8701A));
    return std::move(image).ToSprite("tutorial_arrow", kPpu);
  });
}

rt::SpritePtr RingSprite() {
  return Cached("ring", [] {
    const float r = 0.34f * kPpu, c = r + 0.08f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(2 * c), int(2 * c));
    // The glow goes under the ring, in the same green at 0.8 alpha.
    image.Shadow(rt::Shape::Ring({c, c}, r, 0.05f * kPpu), {0, 0}, 0.06f * kPpu, rt::Color::Rgb(0x7CFF8A, 0.8f));
    image.Fill(rt::Shape::Ring({c, c}, r, 0.045f * kPpu), rt::Color::Rgb(0x7CFF8A));
    return std::move(image).ToSprite("tutorial_ring", kPpu);
  });
}

rt::SpritePtr SparkSprite() {
  return Cached("spark", [] {
    rt::ArtImage image = rt::ArtImage(32, 32);
    image.Shadow(rt::Shape::Circle({16, 16}, 6), {0, 0}, 9, kWhite);
    image.Fill(rt::Shape::Circle({16, 16}, 6), kWhite);
    // The picture has a fixed 32 pixels and spans 0.25 units, which makes 128 pixels per unit
    // whatever kPpu is.
    return std::move(image).ToSprite("spark", 32 / 0.25f);
  });
}

rt::SpritePtr CharacterBodySprite() {
  return Cached("char_body", [] {
    const float s = 1.2f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(s), int(s));
    const rt::Shape body = rt::Shape::Ellipse({s / 2, s * 0.55f}, {s * 0.38f, s * 0.4f});
    image.Shadow(body, {0, 6}, 10, kShadow);
    image.Fill(body, rt::Paint::Radial({s * 0.4f, s * 0.35f}, s * 0.6f, rt::Color::Rgb(0xFFE0A3), rt::Color::Rgb(0xF2A541)));
    image.Rim(body, 4, rt::Color::Rgb(0xB86E1E));
    // The ears are painted after the body's rim and so cover it where they overlap.
    for (float x : {s * 0.3f, s * 0.7f})
      image.Fill(rt::Shape::Ellipse({x, s * 0.2f}, {s * 0.1f, s * 0.12f}), rt::Color::Rgb(0xF2A541));
    return std::move(image).ToSprite("character_body", kPpu);
  });
}

rt::SpritePtr CharacterFaceSprite(bool happy) {
  return Cached(happy ? "face_happy" : "face_sad", [happy] {
    const float s = 0.6f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(s), int(s * 0.6f));
    const rt::Color ink = rt::Color::Rgb(0x3A2210);
    image.Fill(rt::Shape::Circle({s * 0.3f, s * 0.18f}, s * 0.06f), ink);
    image.Fill(rt::Shape::Circle({s * 0.7f, s * 0.18f}, s * 0.06f), ink);
    // Each mouth is half a ring. The happy one keeps the part below its centre, which curves up at
    // the ends; the sad one keeps the upper part, which curves down.
    const rt::Shape mouth = rt::Shape::Ring({s / 2, happy ? s * 0.28f : s * 0.52f}, s * 0.16f, s * 0.04f);
    const rt::Rect half = happy ? rt::Rect{0, s * 0.3f, s, s} : rt::Rect{0, 0, s, s * 0.46f};
    image.Fill(mouth.Intersect(rt::Shape::RoundedRect(half, 0)), ink);
    // The sad face also has a tear, just below and outside the right eye.
    if (!happy) image.Fill(rt::Shape::Ellipse({s * 0.78f, s * 0.32f}, {s * 0.035f, s * 0.06f}), rt::Color::Rgb(0x6FC3FF));
    return std::move(image).ToSprite(happy ? "face_happy" : "face_sad", kPpu);
  });
}

rt::SpritePtr ChainSprite() {
  return Cached("chain", [] {
    const float w = 0.2f * kPpu, h = 0.7f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(w), int(h));
    // With w at 0.2 m and h at 0.7 m the links sit at 0.1, 0.24, 0.38 and 0.52 m; the next would
    // be at 0.66, past the limit of 0.65.
    for (float y = w / 2; y < h - w / 4; y += w * 0.7f)
      image.Fill(rt::Shape::Ring({w / 2, y}, w * 0.3f, w * 0.12f), rt::Color::Rgb(0x9AA6B6));
    return std::move(image).ToSprite("chain", kPpu);
  });
}

rt::SpritePtr CageSprite() {
  return Cached("cage", [] {
    const float w = 1.6f * kPpu, h = 1.5f * kPpu;
    rt::ArtImage image = rt::ArtImage(int(w), int(h));
    const rt::Color bar = rt::Color::Rgb(0x5B6675);
    // Six bars, from 0.1 to 0.9 of the width in steps of 0.16.
    for (float x = w * 0.1f; x < w; x += w * 0.16f) image.Fill(rt::Shape::Capsule({x, h * 0.12f}, {x, h * 0.95f}, 5), bar);
    // The rails are painted after the bars and cover their rounded ends.
    image.Fill(rt::Shape::RoundedRect({0, 0, w, h * 0.12f}, 8), bar);
    image.Fill(rt::Shape::RoundedRect({0, h * 0.9f, w, h * 0.1f}, 8), bar);
    return std::move(image).ToSprite("cage", kPpu);
  });
}

}  // namespace boltfall
