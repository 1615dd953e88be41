#include "tools/lib/key_falls.h"

#include "puzzle/board_layers.h"
#include "puzzle/level_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tools {

using namespace puzzle;

namespace {

constexpr float kStep = 1.f / 60;  // the physics step
// A plate left on one screw has settled well within this, and has fallen past any key.
constexpr int kSwingFrames = 150;
constexpr int kFallFrames = 180;
constexpr float kCentreStep = 0.01f;

// Moment of inertia about the centroid per unit mass of a flat plate.
float InertiaPerMass(const Polygon& outline, rt::Vec2 centroid) {
  double area = 0, inertia = 0;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const rt::Vec2 a = outline[j] - centroid, b = outline[i] - centroid;
    const double cross = double(a.x) * b.y - double(a.y) * b.x;
    area += cross / 2;
    inertia += cross * (a.x * a.x + a.y * a.y + a.x * b.x + a.y * b.y + b.x * b.x + b.y * b.y) / 12;
  }
  return area > 1e-9 ? float(inertia / area) : 0.f;
}

// The x extent of the outline's part between two heights, if any.
std::optional<std::pair<float, float>> SliceOf(const Polygon& world, Band band) {
  float lo = 1e9f, hi = -1e9f;
  for (size_t i = 0, j = world.size() - 1; i < world.size(); j = i++) {
    rt::Vec2 a = world[j], b = world[i];
    if (a.y > b.y) std::swap(a, b);
    if (b.y < band.bottom || a.y > band.top) continue;
    auto xAt = [&](float y) { return b.y - a.y < 1e-6f ? a.x : a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); };
    for (float x : {xAt(std::max(a.y, band.bottom)), xAt(std::min(b.y, band.top))}) lo = std::min(lo, x), hi = std::max(hi, x);
  }
  if (lo > hi) return std::nullopt;
  return std::pair{lo, hi};
}

// A free plate, its centre of mass at `centre`, falling until it is below the band.
Fall FreeFall(const Polygon& outline, rt::Vec2 centroid, rt::Vec2 centre, float degrees, rt::Vec2 velocity, float spin,
              Band band) {
  Polygon local;
  for (rt::Vec2 p : outline) local.push_back(p - centroid);
  Fall fall;
  Polygon world(local.size());
  for (int frame = 0; frame < kFallFrames; ++frame) {
    velocity.y -= boltfall::kBoardGravity * kStep;
    velocity = velocity * (1 / (1 + kStep * boltfall::kFallingLinearDamping));
    spin /= 1 + kStep * boltfall::kFallingAngularDamping;
    centre = centre + velocity * kStep;
    degrees += spin * kStep / rt::kDegToRad;
    float top = -1e9f;
    for (size_t i = 0; i < local.size(); ++i) world[i] = centre + local[i].Rotated(degrees), top = std::max(top, world[i].y);
    if (std::optional<std::pair<float, float>> s = SliceOf(world, band)) fall.spans.push_back(*s);
    if (top < band.bottom) break;
  }
  return fall;
}

// Plays every fall of the plate through the band, handing each to `take` until it returns false.
template <class Take>
void EachFall(const LevelData& level, int plate, Band band, Take take) {
  const PlateData& p = level.plates.at(size_t(plate));
  const Polygon outline = PlateOutline(p);
  const rt::Vec2 centroid = Centroid(outline);
  const float k = InertiaPerMass(outline, centroid);
  const Pose start = InitialPose(p);
  if (!take(FreeFall(outline, centroid, ToWorld(start, centroid), start.rotation, {}, 0, band))) return;
  // Hanging, the damping of the plate's centre slows its turn about the screw too, by the share
  // of its inertia about the screw that lies in the lever.
  const float fa = 1 / (1 + kStep * boltfall::kHangingAngularDamping), fl = 1 / (1 + kStep * boltfall::kHangingLinearDamping);
  for (const Link& link : LevelLinks(level)) {
    if (link.plate != plate) continue;
    const rt::Vec2 pivot = level.holes.at(size_t(link.hole)).position;
    const rt::Vec2 lever = centroid - link.anchor;  // plate coordinates
    const float d2 = lever.x * lever.x + lever.y * lever.y;
    const float damping = (k * fa + d2 * fl) / (k + d2);
    // It starts to swing at rest in its starting pose; one balanced above its screw is nudged.
    float degrees = start.rotation, spin = 0;
    const rt::Vec2 lean = lever.Rotated(degrees);
    if (lean.y > 0 && std::fabs(lean.x) < boltfall::kBalanceBand)
      spin = (lean.x > 0 ? -boltfall::kToppleNudge : boltfall::kToppleNudge) * rt::kDegToRad;
    for (int frame = 0; frame <= kSwingFrames; ++frame) {
      const rt::Vec2 r = lever.Rotated(degrees);  // pivot to centre, world
      if (!take(FreeFall(outline, centroid, pivot + r, degrees, rt::Vec2{-r.y, r.x} * spin, spin, band))) return;
      spin += kStep * (-boltfall::kBoardGravity * r.x) / (k + d2);
      spin *= damping;
      degrees += spin * kStep / rt::kDegToRad;
    }
    const Pose rest = RestPose(outline, link.anchor, pivot);
    if (!take(FreeFall(outline, centroid, ToWorld(rest, centroid), rest.rotation, {}, 0, band))) return;
  }
}

bool Meets(const Fall& f, const AreaData& area) {
  return std::any_of(f.spans.begin(), f.spans.end(), [&](const std::pair<float, float>& s) {
    return FallMeetsArea(s.first + kFallMargin, s.second - kFallMargin, area);
  });
}

}  // namespace

std::vector<Fall> PlateFalls(const LevelData& level, int plate, Band band) {
  std::vector<Fall> falls;
  EachFall(level, plate, band, [&](Fall f) {
    falls.push_back(std::move(f));
    return true;
  });
  return falls;
}

bool EveryFallOfPlateMeets(const LevelData& level, int plate, const AreaData& area) {
  bool every = true;
  EachFall(level, plate, {area.Bottom(), area.Top()}, [&](const Fall& f) { return every = Meets(f, area); });
  return every;
}

bool EveryFallMeets(const std::vector<Fall>& falls, const AreaData& area) {
  return std::all_of(falls.begin(), falls.end(), [&](const Fall& f) { return Meets(f, area); });
}

std::vector<float> CentresEveryFallMeets(const std::vector<Fall>& falls, float width) {
  float lo = 1e9f, hi = -1e9f;
  for (const Fall& f : falls)
    for (auto [a, b] : f.spans) lo = std::min(lo, a), hi = std::max(hi, b);
  std::vector<float> centres;
  if (falls.empty() || lo > hi) return centres;
  std::vector<int> meets(size_t((hi - lo) / kCentreStep) + 2, 0);
  auto at = [&](size_t i) { return lo + float(i) * kCentreStep; };
  for (const Fall& f : falls) {
    std::vector<bool> met(meets.size(), false);
    for (auto [a, b] : f.spans)
      for (size_t i = 0; i < meets.size(); ++i)
        met[i] = met[i] || FallMeetsArea(a + kFallMargin, b - kFallMargin, {{at(i), 0}, {width, 1}});
    for (size_t i = 0; i < meets.size(); ++i) meets[i] += met[i];
  }
  for (size_t i = 0; i < meets.size(); ++i)
    if (meets[i] == int(falls.size())) centres.push_back(at(i));
  return centres;
}

std::vector<int> PlatesThatMayFree(const LevelData& level, int key) {
  const int lock = level.keys.at(size_t(key)).hole;
  std::vector<bool> held(level.plates.size(), false);
  for (const Link& link : LevelLinks(level))
    if (link.hole == lock) held[size_t(link.plate)] = true;
  std::vector<int> plates;
  for (int p = 0; p < int(level.plates.size()); ++p)
    if (!held[size_t(p)]) plates.push_back(p);
  return plates;
}

int MissableKeys(const LevelData& level) {
  int missable = 0;
  for (int k = 0; k < int(level.keys.size()); ++k) {
    const AreaData& area = level.keys[size_t(k)].area;
    const std::vector<int> plates = PlatesThatMayFree(level, k);
    missable += std::none_of(plates.begin(), plates.end(), [&](int p) { return EveryFallOfPlateMeets(level, p, area); });
  }
  return missable;
}

}  // namespace tools
