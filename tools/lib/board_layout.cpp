/*
 * Builds the board panel for generated levels and picks the points on it where holes may go.
 * MakeBoard writes a named shape as an outline at scale 1 and then scales it; LatticePoints takes
 * that finished board, lays candidate points well past the scale 1 panel, and keeps those that fit
 * the outline and each other. The random source is touched by the mirrored lattice alone, so the
 * other lattices depend only on the board.
 */
#include "tools/lib/board_layout.h"

#include "puzzle/level_geometry.h"
#include "tools/lib/plate_shapes.h"

#include <algorithm>
#include <cmath>

namespace tools {

using puzzle::BoardData;
using puzzle::Rng;

namespace {

// MakeBoard scales the width and height BoardData starts with but draws outlines from these, so
// both must describe the same panel.
constexpr float kHalfWidth = 2.7f, kHalfHeight = 3.6f;  // the panel at scale 1, metres
// A hole keeps this much board around it, so a plate pad of 0.4 m around its screw still fits.
constexpr float kEdgeClearance = 0.5f;
constexpr float kMinSpacing = 0.7f;  // between lattice points, metres

// Runs counter-clockwise from (rx, 0) and leaves out the closing point; the hand-written outlines
// wind the same way.
std::vector<rt::Vec2> Ellipse(float rx, float ry, int n) {
  std::vector<rt::Vec2> out;
  for (int i = 0; i < n; ++i) {
    float a = 2 * rt::kPi * float(i) / float(n);
    out.push_back({rx * std::cos(a), ry * std::sin(a)});
  }
  return out;
}

// True for an empty list, so the first candidate is never refused for spacing.
bool FarFromAll(const std::vector<rt::Vec2>& pts, rt::Vec2 p) {
  return std::all_of(pts.begin(), pts.end(), [&](rt::Vec2 q) { return rt::Vec2::Distance(p, q) >= kMinSpacing; });
}

}  // namespace

// The names are indexed by the enum's value without a range check, so a new shape needs its name
// at the same position.
const char* BoardShapeName(BoardShape shape) {
  static const char* names[] = {"rounded", "hexagon", "cross", "arch", "notched", "oval", "diamond", "tee", "octagon", "horseshoe"};
  return names[int(shape)];
}

const char* HoleLatticeName(HoleLattice lattice) {
  static const char* names[] = {"square", "staggered", "radial", "mirrored"};
  return names[int(lattice)];
}

BoardData MakeBoard(BoardShape shape, float scale) {
  BoardData b;
  b.width = Round(b.width * scale);
  b.height = Round(b.height * scale);
  const float w = kHalfWidth, h = kHalfHeight;
  switch (shape) {
    case BoardShape::Rounded: break;
    case BoardShape::Hexagon: b.outline = {{0, h}, {-w, h / 2}, {-w, -h / 2}, {0, -h}, {w, -h / 2}, {w, h / 2}}; break;
    case BoardShape::Cross:
      b.outline = {{-1.3f, h}, {-1.3f, 1.5f}, {-w, 1.5f}, {-w, -1.1f}, {-1.3f, -1.1f}, {-1.3f, -h},
                   {1.3f, -h},  {1.3f, -1.1f}, {w, -1.1f}, {w, 1.5f},   {1.3f, 1.5f},  {1.3f, h}};
      break;
    case BoardShape::Arch: {
      // A rectangle under a half ellipse.
      b.outline = {{-w, -h}, {w, -h}};
      const int steps = 10;
      // Eleven points from (2.7, 1.0) over the top at (0, 3.6) to (-2.7, 1.0); the last joins the
      // first corner to close the left side.
      for (int i = 0; i <= steps; ++i) {
        float a = rt::kPi * float(i) / float(steps);
        b.outline.push_back({w * std::cos(a), 1.0f + (h - 1.0f) * std::sin(a)});
      }
      break;
    }
    case BoardShape::Notched:
      b.outline = {{-w, h}, {-w, 0.9f}, {-1.7f, 0.9f}, {-1.7f, -0.9f}, {-w, -0.9f}, {-w, -h},
                   {w, -h},  {w, -0.9f}, {1.7f, -0.9f}, {1.7f, 0.9f},   {w, 0.9f},   {w, h}};
      break;
    case BoardShape::Oval: b.outline = Ellipse(w, h, 24); break;
    case BoardShape::Diamond: b.outline = {{0, h}, {-w, 0}, {0, -h}, {w, 0}}; break;
    case BoardShape::Tee:
      b.outline = {{-w, h}, {-w, 1.2f}, {-1.3f, 1.2f}, {-1.3f, -h}, {1.3f, -h}, {1.3f, 1.2f}, {w, 1.2f}, {w, h}};
      break;
    case BoardShape::Octagon:
      b.outline = {{-1.5f, h}, {-w, 2.4f}, {-w, -2.4f}, {-1.5f, -h}, {1.5f, -h}, {w, -2.4f}, {w, 2.4f}, {1.5f, h}};
      break;
    case BoardShape::Horseshoe:
      b.outline = {{-w, h}, {-w, -h}, {-0.9f, -h}, {-0.9f, -1.4f}, {0.9f, -1.4f}, {0.9f, -h}, {w, -h}, {w, h}};
      break;
  }
  // The diamond's sharp ends would eat the board under a wide fillet.
  b.cornerRadius = shape == BoardShape::Diamond ? 0.25f : 0.4f;
  // Scaling comes last so the shapes above stay in scale 1 metres; the corner radius is not
  // scaled. The rounded board has no points to scale.
  for (rt::Vec2& p : b.outline) p = {Round(p.x * scale), Round(p.y * scale)};
  return b;
}

std::vector<rt::Vec2> LatticePoints(const BoardData& board, HoleLattice lattice, Rng& rng) {
  std::vector<rt::Vec2> raw;
  switch (lattice) {
    case HoleLattice::Square:
      for (int r = -2; r < 11; ++r)
        for (int c = -2; c < 9; ++c) raw.push_back({(float(c) - 3) * 0.8f, (4 - float(r)) * 0.8f});
      break;
    case HoleLattice::Staggered:
      // Starting at -2 makes some odd rows negative, where r % 2 is -1, hence the test against 0
      // rather than 1.
      for (int r = -2; r < 13; ++r)
        for (int c = -2; c < 10; ++c) raw.push_back({(float(c) - 3.5f + (r % 2 != 0 ? 0.5f : 0.f)) * 0.8f, (5 - float(r)) * 0.7f});
      break;
    case HoleLattice::Radial: {
      raw.push_back({0, 0});
      for (int ring = 1; ring <= 6; ++ring) {
        int n = 6 * ring;
        // Even rings turn by half a step, so ring 2 with its 12 points starts at 15 degrees.
        float offset = ring % 2 ? 0.f : rt::kPi / float(n);
        for (int k = 0; k < n; ++k) {
          float a = offset + 2 * rt::kPi * float(k) / float(n);
          raw.push_back({0.8f * float(ring) * std::cos(a), 1.0f * float(ring) * std::sin(a)});
        }
      }
      break;
    }
    case HoleLattice::Mirrored:
      // Hand-placed look: points scattered on the left half and mirrored, some on the axis.
      const double area = double(board.width) * board.height / (4.0 * kHalfWidth * kHalfHeight);
      // Both grow with the board's area: at scale 1, 40 points and 200 tries. A mirrored pair
      // added at 39 ends at 41.
      const size_t most = size_t(std::lround(40 * area)), tries = size_t(std::lround(200 * area));
      for (size_t k = 0; k < tries && raw.size() < most; ++k) {
        rt::Vec2 p{rng.Float(-board.width / 2, 0.f), rng.Float(-board.height / 2, board.height / 2)};
        // Keeps a point clear of its own mirror image, which the checks below do not compare: -0.3
        // moves onto the axis, while -0.36 rounds to -0.4 and lands 0.8 m from its twin.
        if (p.x > -0.35f) p.x = 0;
        p = {std::round(p.x * 10.f) / 10.f, std::round(p.y * 10.f) / 10.f};
        if (!FarFromAll(raw, p)) continue;
        if (p.x != 0 && !FarFromAll(raw, {-p.x, p.y})) continue;
        raw.push_back(p);
        if (p.x != 0) raw.push_back({-p.x, p.y});
      }
      break;
  }
  std::vector<rt::Vec2> out;
  for (rt::Vec2 p : raw) {
    p = {Round(p.x), Round(p.y)};
    // Distance is negative inside the board. Where two candidates crowd each other the earlier one
    // stays, so the order of raw decides which points survive, and sorting has to wait until after
    // this.
    if (puzzle::BoardDistance(board, p) <= -kEdgeClearance && FarFromAll(out, p)) out.push_back(p);
  }
  std::sort(out.begin(), out.end(), [](rt::Vec2 a, rt::Vec2 b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
  return out;
}

}  // namespace tools
