#include "tools/lib/generator.h"

#include "puzzle/level_geometry.h"
#include "runtime/io/json_read.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/rng.h"
#include "tools/lib/solver.h"

#include <algorithm>
#include <cmath>

namespace tools {

using namespace puzzle;

namespace {

// Hole grid on the 5.4 x 7.2 m board: six columns and eight rows 0.8 m apart.
constexpr int kColumns = 6, kRows = 8;
constexpr float kGridStep = 0.8f;  // metres
constexpr float kBarRadiusMin = 0.3f, kBarRadiusMax = 0.36f;  // capsule half thickness, metres
constexpr float kPlatePad = 0.4f;  // plate material beyond an outer screw, metres
// Keys and rescue keys wait this far below the lowest point any plate can reach, metres.
constexpr float kKeyClearance = 0.45f;
constexpr float kLowestKey = -6.0f;  // still on a phone screen below the board, metres
constexpr int kPlacementTries = 40;

const unsigned kPalette[] = {0xE85D5D, 0xF2A541, 0x4DA3E8, 0x5CC98B, 0xA77BDB, 0xF27EB3, 0x3FC1C9, 0xF5D04E};

rt::Vec2 GridPoint(int index) {
  int c = index % kColumns, r = index / kColumns;
  return {(c - (kColumns - 1) / 2.f) * kGridStep, ((kRows - 1) / 2.f - r) * kGridStep};
}
float Round(float v) { return std::round(v * 1000.f) / 1000.f; }

struct Candidate {
  PlateData plate;
  std::vector<int> anchors;  // grid points that hold screws for this plate
};

PlateData Bare(ShapeKind kind, rt::Vec2 position, float rotation) {
  PlateData p;
  p.shape.kind = kind;
  p.position = {Round(position.x), Round(position.y)};
  p.rotation = Round(rotation);
  return p;
}

// Plate hole positions in the plate's own coordinates for world points.
void AddHolesAt(PlateData& p, const std::vector<int>& grid) {
  for (int g : grid) {
    rt::Vec2 l = ToLocal(InitialPose(p), GridPoint(g));
    p.holes.push_back({Round(l.x), Round(l.y)});
  }
}

std::optional<Candidate> MakeCapsule(Rng& rng) {
  int a = rng.Int(0, kColumns * kRows - 1), b = rng.Int(0, kColumns * kRows - 1);
  rt::Vec2 pa = GridPoint(a), pb = GridPoint(b);
  float d = rt::Vec2::Distance(pa, pb);
  if (d < 1.5f || d > 3.4f) return std::nullopt;
  PlateData p = Bare(ShapeKind::Capsule, (pa + pb) / 2, std::atan2(pb.y - pa.y, pb.x - pa.x) / rt::kDegToRad);
  p.shape.radius = Round(rng.Float(kBarRadiusMin, kBarRadiusMax));
  p.shape.length = Round(d + 2 * kPlatePad);
  AddHolesAt(p, {a, b});
  return Candidate{p, {a, b}};
}

std::optional<Candidate> MakeHangingBar(Rng& rng) {
  int a = rng.Int(0, kColumns * (kRows - 2) - 1);
  float length = rng.Float(1.3f, 2.3f);
  float radius = rng.Float(kBarRadiusMin, kBarRadiusMax);
  float offset = length / 2 - kPlatePad;
  // Rotated -90 degrees: the plate's +x points down, so its anchor end is on top.
  PlateData p = Bare(ShapeKind::Capsule, GridPoint(a) - rt::Vec2{0, offset}, -90);
  p.shape.radius = Round(radius);
  p.shape.length = Round(length);
  p.holes.push_back({Round(-offset), 0});
  return Candidate{p, {a}};
}

std::optional<Candidate> MakeRect(Rng& rng) {
  int c0 = rng.Int(0, kColumns - 2), r0 = rng.Int(0, kRows - 2);
  int c1 = std::min(kColumns - 1, c0 + rng.Int(1, 3)), r1 = std::min(kRows - 1, r0 + rng.Int(0, 2));
  std::vector<int> corners{r0 * kColumns + c0, r0 * kColumns + c1, r1 * kColumns + c0, r1 * kColumns + c1};
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  // Two diagonal corners at least; sometimes all four.
  std::vector<int> anchors = corners.size() == 4 && rng.Chance(0.5f) ? std::vector<int>{corners[0], corners[3]} : corners;
  rt::Vec2 lo = GridPoint(r1 * kColumns + c0), hi = GridPoint(r0 * kColumns + c1);
  float pad = rng.Float(0.36f, 0.44f);
  PlateData p = Bare(ShapeKind::RoundedRect, (lo + hi) / 2, 0);
  p.shape.width = Round(hi.x - lo.x + 2 * pad);
  p.shape.height = Round(hi.y - lo.y + 2 * pad);
  p.shape.cornerRadius = Round(rng.Float(0.15f, 0.3f));
  AddHolesAt(p, anchors);
  return Candidate{p, anchors};
}

std::optional<Candidate> MakeCircle(Rng& rng) {
  int a = rng.Int(0, kColumns * kRows - 1);
  int b = a + (rng.Chance(0.5f) ? 1 : kColumns);
  if (b >= kColumns * kRows || (b == a + 1 && a % kColumns == kColumns - 1)) return std::nullopt;
  rt::Vec2 pa = GridPoint(a), pb = GridPoint(b);
  PlateData p = Bare(ShapeKind::Circle, (pa + pb) / 2, 0);
  p.shape.radius = Round(rng.Float(0.72f, 0.95f));
  AddHolesAt(p, {a, b});
  return Candidate{p, {a, b}};
}

std::optional<Candidate> MakeTriangle(Rng& rng) {
  int g[3];
  for (int& v : g) v = rng.Int(0, kColumns * kRows - 1);
  rt::Vec2 a = GridPoint(g[0]), b = GridPoint(g[1]), c = GridPoint(g[2]);
  float la = rt::Vec2::Distance(b, c), lb = rt::Vec2::Distance(a, c), lc = rt::Vec2::Distance(a, b);
  float area = std::fabs((b - a).x * (c - a).y - (b - a).y * (c - a).x) / 2;
  float perimeter = la + lb + lc;
  if (area < 0.9f || std::max({la, lb, lc}) > 3.6f) return std::nullopt;
  // Scaling about the incentre moves every edge out by the same distance.
  rt::Vec2 incentre = (a * la + b * lb + c * lc) / perimeter;
  float inradius = 2 * area / perimeter;
  float grow = (inradius + kPlatePad + 0.1f) / inradius;
  PlateData p = Bare(ShapeKind::Polygon, incentre, 0);
  for (rt::Vec2 v : {a, b, c}) p.shape.points.push_back({Round((v.x - incentre.x) * grow), Round((v.y - incentre.y) * grow)});
  AddHolesAt(p, {g[0], g[1], g[2]});
  return Candidate{p, {g[0], g[1], g[2]}};
}

std::optional<Candidate> MakeElbow(Rng& rng) {
  int corner = rng.Int(0, kColumns * kRows - 1);
  int cc = corner % kColumns, cr = corner / kColumns;
  int dx = rng.Chance(0.5f) ? 1 : -1, dy = rng.Chance(0.5f) ? 1 : -1;
  int lx = rng.Int(2, 3), ly = rng.Int(2, 3);
  int ec = cc + dx * lx, er = cr + dy * ly;
  if (ec < 0 || ec >= kColumns || er < 0 || er >= kRows) return std::nullopt;
  int armX = cr * kColumns + ec, armY = er * kColumns + cc;
  rt::Vec2 o = GridPoint(corner), ax = GridPoint(armX), ay = GridPoint(armY);
  float t = rng.Float(kBarRadiusMin, kBarRadiusMax) + 0.04f, e = kPlatePad;
  float sx = ax.x > o.x ? 1.f : -1.f, sy = ay.y > o.y ? 1.f : -1.f;
  float ex = std::fabs(ax.x - o.x) + e, ey = std::fabs(ay.y - o.y) + e;
  Polygon pts{{-t, -t}, {ex, -t}, {ex, t}, {t, t}, {t, ey}, {-t, ey}};
  PlateData p = Bare(ShapeKind::Polygon, o, 0);
  for (rt::Vec2 v : pts) p.shape.points.push_back({Round(v.x * sx), Round(v.y * sy)});
  std::vector<int> anchors{armX, armY};
  if (rng.Chance(0.5f)) anchors.push_back(corner);
  AddHolesAt(p, anchors);
  return Candidate{p, anchors};
}

std::optional<Candidate> MakePlate(Rng& rng) {
  switch (rng.Int(0, 9)) {
    case 0: case 1: case 2: return MakeCapsule(rng);
    case 3: return MakeHangingBar(rng);
    case 4: case 5: return MakeRect(rng);
    case 6: return MakeCircle(rng);
    case 7: return MakeTriangle(rng);
    default: return MakeElbow(rng);
  }
}

// Distance of a world point to a plate's outline in its starting pose (negative inside).
float DistanceTo(const PlateData& p, rt::Vec2 world) { return SignedDistance(PlateOutline(p), ToLocal(InitialPose(p), world)); }
bool Clear(float d) { return std::fabs(d) >= kGeometryMargin + 0.01f && std::fabs(d - kCoverProbeRadius) >= kGeometryMargin + 0.01f; }
bool HasHoleAt(const PlateData& p, rt::Vec2 world) {
  rt::Vec2 l = ToLocal(InitialPose(p), world);
  for (rt::Vec2 h : PlateHoles(p))
    if (rt::Vec2::Distance(h, l) <= kPlateHoleMatch) return true;
  return false;
}

// Adds the plate if every screw already placed that it covers, and every screw of its own that an
// earlier plate covers, can get a plate hole with a full rim.
bool TryAdd(std::vector<PlateData>& plates, std::vector<int>& screws, Candidate c) {
  if (PolygonFault(PlateOutline(c.plate)).size() && c.plate.shape.kind == ShapeKind::Polygon) return false;
  const float rim = kPlateHoleRadius + kPlateHoleRim + 0.01f;
  std::vector<std::pair<size_t, int>> sharedHoles;  // (plate, grid point) to punch in earlier plates
  for (int g : c.anchors) {
    if (std::find(screws.begin(), screws.end(), g) != screws.end()) continue;
    if (DistanceTo(c.plate, GridPoint(g)) > -rim) return false;
    for (size_t p = 0; p < plates.size(); ++p) {
      float d = DistanceTo(plates[p], GridPoint(g));
      if (!Clear(d)) return false;
      if (d < 0) {
        if (d > -rim) return false;
        sharedHoles.push_back({p, g});
      }
    }
  }
  for (int g : screws) {
    if (std::find(c.anchors.begin(), c.anchors.end(), g) != c.anchors.end()) continue;
    float d = DistanceTo(c.plate, GridPoint(g));
    if (!Clear(d)) return false;
    if (d < 0) {
      if (d > -rim) return false;
      AddHolesAt(c.plate, {g});
    }
  }
  for (auto [p, g] : sharedHoles)
    if (!HasHoleAt(plates[p], GridPoint(g))) AddHolesAt(plates[p], {g});
  for (int g : c.anchors)
    if (std::find(screws.begin(), screws.end(), g) == screws.end()) screws.push_back(g);
  plates.push_back(c.plate);
  return true;
}

std::optional<LevelData> CandidateLevel(const GeneratorOptions& o, Rng& rng) {
  int plateCount = rng.Int(o.minPlates, o.maxPlates);
  std::vector<PlateData> plates;
  std::vector<int> screws;
  for (int tries = 0; int(plates.size()) < plateCount && tries < kPlacementTries * plateCount; ++tries) {
    std::optional<Candidate> c = MakePlate(rng);
    if (c) TryAdd(plates, screws, *c);
  }
  if (int(plates.size()) < o.minPlates) return std::nullopt;
  for (size_t i = 0; i < plates.size(); ++i) {
    plates[i].layer = int(i);
    plates[i].color = rt::Color::Rgb(kPalette[(i + size_t(rng.Int(0, 7))) % 8]);
  }
  // Empty holes on grid points clear of every plate edge: some free, some under plates.
  std::vector<int> freePts, blockedPts;
  for (int g = 0; g < kColumns * kRows; ++g) {
    if (std::find(screws.begin(), screws.end(), g) != screws.end()) continue;
    bool clear = true, covered = false;
    for (const PlateData& p : plates) {
      float d = DistanceTo(p, GridPoint(g));
      clear &= Clear(d);
      covered |= d < kCoverProbeRadius;
    }
    if (clear) (covered ? blockedPts : freePts).push_back(g);
  }
  auto pick = [&](std::vector<int>& from, int n) {
    std::vector<int> out;
    for (int i = 0; i < n && !from.empty(); ++i) {
      size_t k = size_t(rng.Int(0, int(from.size()) - 1));
      out.push_back(from[k]);
      from.erase(from.begin() + long(k));
    }
    return out;
  };
  int extraFree = (o.withAdsHole ? 1 : 0);
  std::vector<int> freeHoles = pick(freePts, o.freeHoles + extraFree);
  std::vector<int> blocked = pick(blockedPts, o.blockedHoles);
  if (int(freeHoles.size()) < o.freeHoles + extraFree) return std::nullopt;
  std::vector<int> all = screws;
  all.insert(all.end(), freeHoles.begin(), freeHoles.end());
  all.insert(all.end(), blocked.begin(), blocked.end());
  if (all.size() > size_t(kMaxHoles)) return std::nullopt;
  std::sort(all.begin(), all.end());  // scan order top to bottom, left to right

  LevelData level;
  level.source = o.source;
  for (int g : all) {
    HoleData h;
    h.position = GridPoint(g);
    h.hasScrew = std::find(screws.begin(), screws.end(), g) != screws.end();
    level.holes.push_back(h);
  }
  if (o.withAdsHole) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == freeHoles.back()) level.holes[i].hasAdsHole = true;
  }
  level.plates = plates;
  level.numberIron = int(plates.size());
  level.countingTrigger = {{0, -10}, {30, 1}};

  float lowest = 0;
  for (size_t p = 0; p < plates.size(); ++p) lowest = std::min(lowest, ReachOf(level, int(p)).minY);
  float keyY = lowest - kKeyClearance;
  auto keyArea = [&](int plate) {
    Extent e = ExtentOf(PlateOutline(plates[size_t(plate)]), InitialPose(plates[size_t(plate)]));
    float x = (e.minX + e.maxX) / 2 + rng.Float(-0.3f, 0.3f);
    return AreaData{{Round(x), Round(keyY)}, {0.5f, 0.6f}};
  };
  if (o.withKey || o.withRescue) {
    if (keyY < kLowestKey) return std::nullopt;
  }
  if (o.withKey) {
    // Lock a screw of the last plate; the key waits under another plate's fall.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < level.holes.size(); ++i)
      if (level.holes[i].hasScrew) candidates.push_back(i);
    size_t hole = candidates[size_t(rng.Int(0, int(candidates.size()) - 1))];
    level.holes[hole].hasLock = true;
    level.keys.push_back({int(hole), keyArea(rng.Int(0, int(plates.size()) - 1))});
  }
  if (o.withRescue) {
    level.isRescue = true;
    level.rescue.character = {0, 4.9f};
    int keys = std::min<int>(3, int(plates.size()));
    for (int k = 0; k < keys; ++k) {
      RescueKeyData rk;
      rk.area = keyArea(int(plates.size()) - 1 - k);
      rk.area.center.y = Round(keyY - 0.7f * float(k % 2));
      rk.chain = {Round(-0.5f + 0.5f * float(k)), 4.6f};
      level.rescue.keys.push_back(rk);
    }
  }
  try {
    // The loader is the one judge of a valid level.
    return ParseLevel(LevelToJson(level), o.source);
  } catch (const rt::DataError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& o) {
  Rng rng(o.seed);
  std::optional<GeneratedLevel> best;
  int solved = 0;
  for (int attempt = 0; attempt < o.attempts * 20 && solved < o.attempts; ++attempt) {
    std::optional<LevelData> level = CandidateLevel(o, rng);
    if (!level) continue;
    RulesModel model(*level);
    SolveLimits limits;
    limits.maxStates = o.maxStates;
    SolveResult r = Solve(model, limits);
    if (r.status != SolveStatus::Solved || int(r.moves.size()) < o.minMoves || int(r.moves.size()) > o.maxMoves) continue;
    ++solved;
    DifficultyLimits dl;
    dl.maxStates = o.maxStates;
    dl.seed = o.seed;
    Difficulty d = MeasureDifficulty(model, dl);
    d.solutionMoves = int(r.moves.size());
    d.score = DifficultyScore(d.solutionMoves, d.deadEndShare, d.randomStuckShare);
    level->solution = r.moves;
    if (!best || std::fabs(d.score - o.targetScore) < std::fabs(best->difficulty.score - o.targetScore))
      best = GeneratedLevel{*level, d, attempt + 1};
    if (std::fabs(d.score - o.targetScore) <= o.tolerance) break;
  }
  return best;
}

namespace {

// Playouts are enough to rank removals; the full measure runs once on the chosen variant.
constexpr int kRankingPlayouts = 120;

puzzle::LevelData WithoutHole(const puzzle::LevelData& level, size_t hole) {
  puzzle::LevelData out = level;
  out.holes.erase(out.holes.begin() + long(hole));
  for (puzzle::KeyData& k : out.keys)
    if (size_t(k.hole) > hole) --k.hole;
  out.solution.clear();
  return out;
}

}  // namespace

std::optional<GeneratedLevel> HardVariant(const LevelData& level, const std::string& source, int maxRemoved, double minGain,
                                          size_t maxStates) {
  SolveLimits limits;
  limits.maxStates = maxStates;
  auto rank = [&](const LevelData& l, SolveResult* solved) -> double {
    RulesModel model(l);
    SolveResult r = Solve(model, limits);
    if (r.status != SolveStatus::Solved) return -1;
    DifficultyLimits dl;
    dl.maxStates = 1;  // playouts only
    dl.playouts = kRankingPlayouts;
    Difficulty d = MeasureDifficulty(model, dl);
    if (solved) *solved = r;
    return DifficultyScore(int(r.moves.size()), 0, d.randomStuckShare);
  };
  LevelData current = level;
  current.source = source;
  const double base = rank(current, nullptr);
  if (base < 0) return std::nullopt;
  double score = base;
  for (int step = 0; step < maxRemoved; ++step) {
    double bestScore = score;
    std::optional<LevelData> best;
    for (size_t h = 0; h < current.holes.size(); ++h) {
      const HoleData& hole = current.holes[h];
      if (hole.hasScrew || hole.hasLock || hole.hasAdsHole) continue;
      LevelData candidate = WithoutHole(current, h);
      double s = rank(candidate, nullptr);
      if (s > bestScore) bestScore = s, best = candidate;
    }
    if (!best) break;
    current = *best;
    score = bestScore;
  }
  if (score < base + minGain) return std::nullopt;
  SolveResult r;
  rank(current, &r);
  current.solution = r.moves;
  RulesModel model(current);
  DifficultyLimits dl;
  dl.maxStates = maxStates;
  Difficulty d = MeasureDifficulty(model, dl);
  d.solutionMoves = int(r.moves.size());
  d.score = DifficultyScore(d.solutionMoves, d.deadEndShare, d.randomStuckShare);
  try {
    return GeneratedLevel{ParseLevel(LevelToJson(current), source), d, 1};
  } catch (const rt::DataError&) {
    return std::nullopt;
  }
}

}  // namespace tools
