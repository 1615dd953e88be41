#include "tools/lib/key_falls.h"

#include "puzzle/level_geometry.h"

#include <algorithm>
#include <cmath>

namespace tools {

using namespace puzzle;

namespace {

// Swing samples per side of the rest pose, over the whole swing.
constexpr int kSwingSteps = 8;

float Wrap(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees <= -180) degrees += 360;
  return degrees;
}

FallSpan SpanOf(const Polygon& outline, const Pose& pose, float drift) {
  Extent e = ExtentOf(outline, pose);
  return {e.minX, e.maxX, drift};
}

}  // namespace

std::vector<FallSpan> FallSpans(const LevelData& level, int plate) {
  const PlateData& p = level.plates.at(size_t(plate));
  const Polygon outline = PlateOutline(p);
  const Pose start = InitialPose(p);
  std::vector<FallSpan> falls{SpanOf(outline, start, 0)};
  for (const Link& link : LevelLinks(level)) {
    if (link.plate != plate) continue;
    const rt::Vec2 pivot = level.holes.at(size_t(link.hole)).position;
    const Pose rest = RestPose(outline, link.anchor, pivot);
    // It swings from its starting angle through its rest pose and back short of it; let go at a
    // turning point or at rest it falls straight, anywhere between it carries some sideways speed.
    const float amplitude = Wrap(start.rotation - rest.rotation);
    for (int step = -int(kSwingSteps * kSwingOvershoot); step <= kSwingSteps; ++step) {
      const float angle = rest.rotation + amplitude * float(step) / kSwingSteps;
      const Pose pose{pivot - ToWorld(Pose{{0, 0}, angle}, link.anchor), angle};
      const bool still = step == 0 || step == kSwingSteps || step == -int(kSwingSteps * kSwingOvershoot);
      falls.push_back(SpanOf(outline, pose, still ? 0 : kSwingDrift));
    }
  }
  return falls;
}

bool EveryFallMeets(const std::vector<FallSpan>& falls, const AreaData& area) {
  return std::all_of(falls.begin(), falls.end(), [&](const FallSpan& f) {
    const float in = f.drift + kGeometryMargin;
    return FallMeetsArea(f.minX + in, f.maxX - in, area);
  });
}

CentreRange CentresEveryFallMeets(const std::vector<FallSpan>& falls, float width) {
  CentreRange r{-1e9f, 1e9f};
  for (const FallSpan& f : falls) {
    const float in = f.drift + kGeometryMargin;
    r.lo = std::max(r.lo, f.minX + in - width / 2);
    r.hi = std::min(r.hi, f.maxX - in + width / 2);
  }
  return r;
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
    const std::vector<int> plates = PlatesThatMayFree(level, k);
    missable += std::none_of(plates.begin(), plates.end(),
                             [&](int p) { return EveryFallMeets(FallSpans(level, p), level.keys[size_t(k)].area); });
  }
  return missable;
}

}  // namespace tools
