#include "boosters/hint_picture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzle/board_art.h"
#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "puzzle/plate_marks.h"

namespace boltfall {

namespace {

constexpr float kPpm = kHintPixelsPerMetre;
// The picture is only ever shown reduced in its popup, where coarser edges cannot be seen.
constexpr rt::ArtImage::Edges kEdges = rt::ArtImage::Edges::Coarse;
// Board metres.
constexpr float kScrewHeadRadius = 0.17f;
constexpr float kArrowWidth = 0.075f;
constexpr float kArrowOutline = 0.03f;
constexpr float kArrowHeadLength = 0.22f;
constexpr float kArrowHeadWidth = 0.2f;
constexpr float kArrowStartGap = 0.2f;   // the arrow leaves the screw head's rim
constexpr float kArrowEndGap = 0.24f;    // and stops short of the target hole's ring
constexpr float kBadgeRadius = 0.17f;
constexpr float kBadgeStep = 0.3f;       // a hole lifted from again gets its next badge this far on
constexpr float kDigitHeight = 0.17f;
constexpr float kTargetRing = 0.23f;

const rt::Color kBoardTop = rt::Color::Rgb(0x56779A);
const rt::Color kBoardBottom = rt::Color::Rgb(0x2E4459);
const rt::Color kFirstMove = rt::Color::Rgb(0x27C46B);  // green: start here
const rt::Color kLastMove = rt::Color::Rgb(0xFF8A1F);   // orange: the last move
const rt::Color kInk = rt::Color::Rgb(0x1D2430);
const rt::Color kWhite = rt::Color::White();

rt::Color Darker(rt::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Pieces that look alike (holes, screws) are drawn once for each distinct place within a pixel
// they stand at, in a picture of their own laid on where they stand: the same pixels, far fewer
// drawing calls. `draw(image, centre)` paints a piece reaching no further than `reach` pixels.
class Stamps {
 public:
  explicit Stamps(float reach) : side_(int(std::ceil(2 * reach)) + 2), reach_(reach) {}
  template <class Draw>
  void Put(rt::ArtImage& image, rt::Vec2 at, Draw draw) {
    const rt::Vec2 whole{std::floor(at.x), std::floor(at.y)};
    const std::pair<float, float> within{at.x - whole.x, at.y - whole.y};
    auto it = drawn_.find(within);
    if (it == drawn_.end()) {
      rt::ArtImage stamp(side_, side_, kEdges);
      draw(stamp, rt::Vec2{within.first, within.second} + rt::Vec2(Corner(), Corner()));
      it = drawn_.emplace(within, std::move(stamp)).first;
    }
    image.Draw(it->second, int(whole.x) - int(Corner()), int(whole.y) - int(Corner()));
  }

 private:
  float Corner() const { return std::ceil(reach_) + 1; }  // whole pixels from a stamp's corner to its piece
  int side_;
  float reach_;
  std::map<std::pair<float, float>, rt::ArtImage> drawn_;
};

struct Canvas {
  const puzzle::LevelData& level;
  rt::ArtImage image;
  rt::Vec2 Px(rt::Vec2 world) const { return HintPixel(level, world); }
};

void DrawBoard(Canvas& c) {
  const puzzle::BoardData& b = c.level.board;
  const float m = kHintMargin * kPpm;
  const rt::Shape board = BoardShape(b, HintPixels(c.level));
  c.image.Shadow(board, {0, 0.06f * kPpm}, 0.14f * kPpm, rt::Color(0, 0, 0, 0.4f));
  c.image.Fill(board, rt::Paint::Linear({0, m}, {0, m + b.height * kPpm}, kBoardTop, kBoardBottom));
  c.image.Rim(board, 0.05f * kPpm, rt::Color(1, 1, 1, 0.2f));
  c.image.Stroke(board, 0.02f * kPpm, rt::Color(0, 0, 0, 0.35f));
}

bool SameBoard(const puzzle::BoardData& a, const puzzle::BoardData& b) {
  return a.width == b.width && a.height == b.height && a.cornerRadius == b.cornerRadius &&
         std::equal(a.outline.begin(), a.outline.end(), b.outline.begin(), b.outline.end(),
                    [](rt::Vec2 p, rt::Vec2 q) { return p.x == q.x && p.y == q.y; });
}

// A clear picture of the level's size with its board drawn. The last board drawn is kept (one
// picture): the picture of the board as it stands, asked for partway through a level, has the
// board of the level's own picture, drawn at the level's start. Pictures are drawn on workers.
rt::ArtImage BoardPicture(const puzzle::LevelData& level) {
  struct Kept {
    std::mutex mutex;
    puzzle::BoardData board;
    std::optional<rt::ArtImage> image;
  };
  // Never destroyed: the image hands its memory back to the art's keep, which may be gone at exit.
  static Kept* const kept = new Kept;
  {
    const std::lock_guard<std::mutex> lock(kept->mutex);
    if (kept->image && SameBoard(kept->board, level.board)) return *kept->image;
  }
  Canvas c{level, rt::ArtImage(int(std::ceil((level.board.width + 2 * kHintMargin) * kPpm)),
                               int(std::ceil((level.board.height + 2 * kHintMargin) * kPpm)), kEdges)};
  DrawBoard(c);
  const std::lock_guard<std::mutex> lock(kept->mutex);
  kept->board = level.board;
  kept->image = c.image;
  return std::move(c.image);
}

void DrawHole(rt::ArtImage& image, rt::Vec2 at) {
  const float r = puzzle::kHoleRadius * kPpm;
  image.Fill(rt::Shape::Circle(at, r), rt::Paint::Linear({0, at.y - r}, {0, at.y + r}, rt::Color::Rgb(0x6F8498),
                                                         rt::Color::Rgb(0xC3D0DC)));
  image.Fill(rt::Shape::Circle(at, r * 0.76f), rt::Color::Rgb(0x121A22));
}

void DrawPlates(Canvas& c) {
  const auto& plates = c.level.plates;
  std::vector<size_t> order(plates.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return plates[a].layer < plates[b].layer; });
  for (size_t i : order) {
    const puzzle::PlateData& plate = plates[i];
    const puzzle::Pose pose = puzzle::InitialPose(plate);
    std::vector<rt::Vec2> outline;
    for (rt::Vec2 p : puzzle::PlateOutline(plate)) outline.push_back(c.Px(puzzle::ToWorld(pose, p)));
    rt::Shape body = rt::Shape::Polygon(outline);
    for (rt::Vec2 h : puzzle::PlateHoles(plate))
      body = body.Subtract(rt::Shape::Circle(c.Px(puzzle::ToWorld(pose, h)), puzzle::kPlateHoleRadius * kPpm));
    const rt::Rect box = body.bounds();
    c.image.Fill(body, rt::Paint::Linear({0, box.y}, {0, box.y + box.h}, rt::Color::Lerp(plate.color, kWhite, 0.3f),
                                         Darker(plate.color, 0.85f)),
                 0.86f);
    PaintPlateMark(c.image, body, plate, HintPixels(c.level) * rt::Affine2::Trs(pose.position, pose.rotation, {1, 1}));
    c.image.Rim(body, 0.03f * kPpm, Darker(plate.color, 0.55f));
  }
}

constexpr float kScrewReach = kScrewHeadRadius * kPpm * 1.45f;  // its shadow's offset and blur added

void DrawScrew(rt::ArtImage& image, rt::Vec2 at) {
  const float r = kScrewHeadRadius * kPpm;
  const rt::Shape head = rt::Shape::Circle(at, r);
  image.Shadow(head, {0, r * 0.15f}, r * 0.25f, rt::Color(0, 0, 0, 0.45f));
  image.Fill(head, rt::Paint::Radial(at - rt::Vec2(r * 0.35f, r * 0.4f), r * 1.6f, rt::Color::Rgb(0xF1F3F6),
                                     rt::Color::Rgb(0x8A929E)));
  image.Rim(head, r * 0.12f, rt::Color::Rgb(0x5D6570));
  image.Fill(rt::Shape::Capsule(at - rt::Vec2(r * 0.55f, 0), at + rt::Vec2(r * 0.55f, 0), r * 0.12f),
             rt::Color::Rgb(0x4A5260));
}

void DrawLock(Canvas& c, rt::Vec2 at) {
  const float s = 0.2f * kPpm;
  c.image.Stroke(rt::Shape::Circle(at - rt::Vec2(0, s * 0.45f), s * 0.45f), s * 0.18f, rt::Color::Rgb(0x9AA3AE));
  const rt::Shape body = rt::Shape::RoundedRect({at.x - s * 0.7f, at.y - s * 0.3f, s * 1.4f, s * 1.1f}, s * 0.2f);
  c.image.Fill(body, rt::Paint::Linear({0, at.y - s * 0.3f}, {0, at.y + s * 0.8f}, rt::Color::Rgb(0xFFD35A),
                                       rt::Color::Rgb(0xD99A1E)));
  c.image.Rim(body, s * 0.1f, rt::Color::Rgb(0x9A6A10));
  c.image.Fill(rt::Shape::Circle(at + rt::Vec2(0, s * 0.15f), s * 0.16f), kInk);
}

void DrawAdsMark(Canvas& c, rt::Vec2 at) {
  const float r = 0.17f * kPpm;
  c.image.Fill(rt::Shape::Circle(at, r), rt::Color::Rgb(0x2FB84F));
  c.image.Rim(rt::Shape::Circle(at, r), r * 0.14f, rt::Color::Rgb(0x1E7A34));
  c.image.Fill(rt::Shape::Polygon({at + rt::Vec2(-r * 0.3f, -r * 0.45f), at + rt::Vec2(r * 0.5f, 0),
                                   at + rt::Vec2(-r * 0.3f, r * 0.45f)}),
               kWhite);
}

// A digit as seven rounded strokes in a box of height h (width 0.56 h), top-left at `at`, added to
// `strokes`.
void AddDigit(std::optional<rt::Shape>& strokes, int digit, rt::Vec2 at, float h) {
  // Segments a..g as bits 0..6: top, top right, bottom right, bottom, bottom left, top left, middle.
  static constexpr unsigned kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const float w = h * 0.56f, t = h * 0.09f;
  const rt::Vec2 tl = at, tr = at + rt::Vec2(w, 0), ml = at + rt::Vec2(0, h / 2), mr = at + rt::Vec2(w, h / 2),
                 bl = at + rt::Vec2(0, h), br = at + rt::Vec2(w, h);
  const rt::Vec2 ends[7][2] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br}, {ml, bl}, {tl, ml}, {ml, mr}};
  for (int s = 0; s < 7; ++s)
    if (kSegments[digit] & (1u << s)) {
      const rt::Shape stroke = rt::Shape::Capsule(ends[s][0], ends[s][1], t);
      strokes = strokes ? strokes->Union(stroke) : stroke;
    }
}

void DrawNumber(rt::ArtImage& image, int number, rt::Vec2 centre, float h, rt::Color color) {
  const std::string text = std::to_string(number);
  const float w = h * 0.56f, gap = h * 0.3f;
  const float total = float(text.size()) * w + float(text.size() - 1) * gap;
  rt::Vec2 at = centre - rt::Vec2(total / 2, h / 2);
  std::optional<rt::Shape> strokes;  // filled as one shape
  for (char ch : text) {
    AddDigit(strokes, ch - '0', at, h);
    at.x += w + gap;
  }
  if (strokes) image.Fill(*strokes, color);
}

void DrawArrow(Canvas& c, rt::Vec2 fromWorld, rt::Vec2 toWorld, rt::Color color) {
  const rt::Vec2 a = c.Px(fromWorld), b = c.Px(toWorld);
  const float length = rt::Vec2::Distance(a, b);
  if (length < 1) return;
  const rt::Vec2 dir = (b - a) / length, side{-dir.y, dir.x};
  const rt::Vec2 start = a + dir * (kArrowStartGap * kPpm), tip = b - dir * (kArrowEndGap * kPpm);
  const rt::Vec2 neck = tip - dir * (kArrowHeadLength * kPpm);
  const float hw = kArrowHeadWidth * kPpm;
  const rt::Shape shaft = rt::Shape::Capsule(start, neck, kArrowWidth * kPpm / 2);
  const rt::Shape head = rt::Shape::Polygon({tip, neck + side * hw, neck - side * hw});
  const rt::Shape arrow = shaft.Union(head);
  c.image.Fill(arrow.Offset(kArrowOutline * kPpm), kWhite);
  c.image.Fill(arrow, color);
}

void DrawBadge(Canvas& c, rt::Vec2 at, int number, rt::Color color) {
  const float r = kBadgeRadius * kPpm;
  const rt::Shape badge = rt::Shape::Circle(at, r);
  c.image.Shadow(badge, {0, r * 0.12f}, r * 0.25f, rt::Color(0, 0, 0, 0.45f));
  c.image.Fill(badge.Offset(r * 0.16f), kWhite);
  c.image.Fill(badge, color);
  c.image.Highlight(badge, r * 0.1f, r * 0.35f, rt::Color(1, 1, 1, 0.35f));
  DrawNumber(c.image, number, at, (number >= 10 ? 0.8f : 1.f) * kDigitHeight * kPpm, kWhite);
}

const puzzle::HoleData& MoveHole(const puzzle::LevelData& level, size_t move, int index) {
  if (index < 0 || size_t(index) >= level.holes.size())
    throw std::out_of_range(level.source + ".solution[" + std::to_string(move) + "]: hole " + std::to_string(index) +
                            " of " + std::to_string(level.holes.size()));
  return level.holes[size_t(index)];
}

void DrawSolution(Canvas& c) {
  const auto& moves = c.level.solution;
  const size_t n = moves.size();
  auto colorOf = [&](size_t i) { return rt::Color::Lerp(kFirstMove, kLastMove, n > 1 ? float(i) / float(n - 1) : 0); };
  std::vector<rt::Vec2> badges(n);
  for (size_t i = 0; i < n; ++i) {
    const rt::Vec2 from = MoveHole(c.level, i, moves[i].from).position;
    const rt::Vec2 to = MoveHole(c.level, i, moves[i].to).position;
    c.image.Stroke(rt::Shape::Circle(c.Px(to), kTargetRing * kPpm), 0.035f * kPpm, colorOf(i));
    DrawArrow(c, from, to, colorOf(i));
    // Each lift is numbered on its screw; a hole lifted from again numbers up and to the left.
    rt::Vec2 at = from;
    for (size_t k = 0; k < i; ++k)
      if (moves[k].from == moves[i].from) at += rt::Vec2(-0.7071f, 0.7071f) * kBadgeStep;
    badges[i] = at;
  }
  // Badges last so no arrow covers a number.
  for (size_t i = 0; i < n; ++i) DrawBadge(c, c.Px(badges[i]), int(i + 1), colorOf(i));
}

}  // namespace

rt::Affine2 HintPixels(const puzzle::LevelData& level) {
  return {kPpm, 0, 0, -kPpm, (level.board.width / 2 + kHintMargin) * kPpm, (level.board.height / 2 + kHintMargin) * kPpm};
}

rt::Vec2 HintPixel(const puzzle::LevelData& level, rt::Vec2 world) { return HintPixels(level).Apply(world); }

rt::ArtImage RenderHintPicture(const puzzle::LevelData& level) {
  Canvas c{level, BoardPicture(level)};
  Stamps holes(puzzle::kHoleRadius * kPpm), screws(kScrewReach);
  for (const puzzle::HoleData& h : level.holes) holes.Put(c.image, c.Px(h.position), DrawHole);
  DrawPlates(c);
  for (const puzzle::HoleData& h : level.holes) {
    const rt::Vec2 at = c.Px(h.position);
    if (h.hasLock) DrawLock(c, at);
    else if (h.hasScrew) screws.Put(c.image, at, DrawScrew);
    if (h.hasAdsHole) DrawAdsMark(c, at);
  }
  DrawSolution(c);
  return std::move(c.image);
}

std::string HintSpriteName(const puzzle::LevelData& level) { return "hint " + level.source; }

rt::SpritePtr HintSprite(const puzzle::LevelData& level) { return RenderHintPicture(level).ToSprite(HintSpriteName(level)); }

}  // namespace boltfall
