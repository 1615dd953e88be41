#include "tools/lib/generator.h"

#include "puzzle/level_geometry.h"
#include "puzzle/plate_palette.h"
#include "puzzle/rng.h"
#include "puzzle/solver.h"
#include "runtime/io/json_read.h"
#include "tools/lib/fragile_geometry.h"
#include "tools/lib/key_falls.h"
#include "tools/lib/key_layout.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/parking_motif.h"
#include "tools/lib/plate_shapes.h"
#include "tools/lib/plate_colours.h"

#include <algorithm>
#include <cmath>

namespace tools {

using namespace puzzle;

namespace {

// Plates start this far inside the board's outline at least, metres.
constexpr float kOutlineInset = 0.03f;
// Keys and rescue keys wait this far below the lowest point any plate can reach, metres.
constexpr float kKeyClearance = 0.45f;
constexpr float kLowestKey = -6.0f;  // still on a phone screen below a board of scale 1, metres
constexpr float kKeyWidth = 0.5f;
constexpr float kKeyHeight = 0.6f;
constexpr int kPlacementTries = 60;
// Plates that could go on top next, of which the one covering most holes still open is taken.
constexpr int kPlateChoices = 6;
constexpr int kMaxTouching = 5;
// A cheap first look rejects boards far from the loss aim before the full measure.
constexpr size_t kGlanceStates = 20'000;
constexpr int kGlancePlayouts = 200;
constexpr double kGlanceSlack = 0.2;

// Plates first take one of the palette's first eight colours; touching plates are then told apart.
constexpr int kFirstColours = 8;

struct Board {
  BoardData data;
  std::vector<rt::Vec2> points;  // where holes may go
  std::vector<int> keepOpen;     // points kept for the free holes: no plate starts over them
  // Parking motifs that fit the board, each proven to need a parking move on its own, with the
  // points under its base that may hold empty holes.
  struct Motif {
    std::vector<PlateCandidate> plates;
    std::vector<int> underBase;
  };
  std::vector<Motif> motifs;
  std::vector<int> motifEmpty;  // empty holes under the base of the motif placed
  // The first plates, of a motif: later plates stand no screw on them.
  int sealed = 0;
};

// Distance of a world point to a plate's outline in its starting pose (negative inside).
float DistanceTo(const PlateData& p, rt::Vec2 world) { return SignedDistance(PlateOutline(p), ToLocal(InitialPose(p), world)); }
bool Clear(float d) { return std::fabs(d) >= kGeometryMargin + 0.01f && std::fabs(d - kCoverProbeRadius) >= kGeometryMargin + 0.01f; }
bool HasHoleAt(const PlateData& p, rt::Vec2 world) {
  rt::Vec2 l = ToLocal(InitialPose(p), world);
  for (rt::Vec2 h : PlateHoles(p))
    if (rt::Vec2::Distance(h, l) <= kPlateHoleMatch) return true;
  return false;
}
bool InsideBoard(const PlateData& p, const BoardData& board) { return PlateReachPastBoard(board, p) <= -kOutlineInset; }

// Every plate hole stands far enough from the centre of mass for the plate to hang from it.
bool HangsFromEveryHole(const PlateData& p) {
  rt::Vec2 centre = Centroid(PlateOutline(p));
  for (rt::Vec2 h : PlateHoles(p))
    if (rt::Vec2::Distance(h, centre) < kMinHangLever + 0.05f) return false;
  return true;
}

// Adds the plate if it lies inside the board and every screw of its own that an earlier plate
// covers can get a plate hole with a full rim; screws already placed that it covers or stands on
// are shared, only when `mayShare`.
bool TryAdd(const Board& b, std::vector<PlateData>& plates, std::vector<int>& screws, PlateCandidate c, bool mayShare) {
  if (c.plate.shape.kind == ShapeKind::Polygon && !PolygonFault(PlateOutline(c.plate)).empty()) return false;
  if (!InsideBoard(c.plate, b.data)) return false;
  for (int g : b.keepOpen) {
    if (std::find(c.anchors.begin(), c.anchors.end(), g) != c.anchors.end()) return false;
    if (DistanceTo(c.plate, b.points[size_t(g)]) < kCoverProbeRadius + kGeometryMargin + 0.01f) return false;
  }
  for (int g : c.anchors)
    for (int p = 0; p < b.sealed && p < int(plates.size()); ++p)
      if (DistanceTo(plates[size_t(p)], b.points[size_t(g)]) < kCoverProbeRadius + kGeometryMargin + 0.01f) return false;
  const float rim = kPlateHoleRadius + kPlateHoleRim + 0.01f;
  std::vector<std::pair<size_t, int>> sharedHoles;  // (plate, lattice point) to punch in earlier plates
  for (int g : c.anchors) {
    if (std::find(screws.begin(), screws.end(), g) != screws.end()) {
      if (!mayShare) return false;
      continue;
    }
    if (DistanceTo(c.plate, b.points[size_t(g)]) > -rim) return false;
    for (size_t p = 0; p < plates.size(); ++p) {
      float d = DistanceTo(plates[p], b.points[size_t(g)]);
      if (!Clear(d)) return false;
      if (d < 0) {
        if (d > -rim) return false;
        sharedHoles.push_back({p, g});
      }
    }
  }
  for (int g : screws) {
    if (std::find(c.anchors.begin(), c.anchors.end(), g) != c.anchors.end()) continue;
    float d = DistanceTo(c.plate, b.points[size_t(g)]);
    if (!Clear(d)) return false;
    if (d < 0) {
      if (d > -rim || !mayShare) return false;
      AddHolesAt(c.plate, b.points, {g});
    }
  }
  if (c.plate.holes.size() > size_t(kMaxPlateHoles) || !HangsFromEveryHole(c.plate)) return false;
  // Few enough neighbours that the palette can tell it from each of them.
  if (std::count_if(plates.begin(), plates.end(), [&](const PlateData& p) { return PlatesTouch(p, c.plate); }) > kMaxTouching)
    return false;
  std::vector<PlateData> punched = plates;
  for (auto [p, g] : sharedHoles)
    if (!HasHoleAt(punched[p], b.points[size_t(g)])) AddHolesAt(punched[p], b.points, {g});
  for (auto [p, g] : sharedHoles)
    if (punched[p].holes.size() > size_t(kMaxPlateHoles) || !HangsFromEveryHole(punched[p])) return false;
  plates = std::move(punched);
  for (int g : c.anchors)
    if (std::find(screws.begin(), screws.end(), g) == screws.end()) screws.push_back(g);
  plates.push_back(c.plate);
  return true;
}

// Open lattice points (no screw, no plate yet) the plate would cover: holes it takes from the
// plates under it until it falls.
int CoversOpen(const Board& b, const std::vector<PlateData>& plates, const std::vector<int>& screws, const PlateData& top) {
  int n = 0;
  for (int g = 0; g < int(b.points.size()); ++g) {
    if (std::find(screws.begin(), screws.end(), g) != screws.end()) continue;
    if (DistanceTo(top, b.points[size_t(g)]) >= 0) continue;
    bool open = std::none_of(plates.begin(), plates.end(), [&](const PlateData& p) { return DistanceTo(p, b.points[size_t(g)]) < 0; });
    n += open;
  }
  return n;
}

// Plates in reverse order of their falls: each new one goes on top, chosen among a few that fit
// as the one taking most open holes from those beneath.
void BuildPlates(const Board& b, int plateCount, float shareChance, Rng& rng, std::vector<PlateData>& plates, std::vector<int>& screws) {
  for (int tries = 0; int(plates.size()) < plateCount && tries < kPlacementTries * plateCount;) {
    std::vector<PlateData> bestPlates;
    std::vector<int> bestScrews;
    int bestCover = -1;
    for (int choice = 0; choice < kPlateChoices && tries < kPlacementTries * plateCount; ++tries) {
      std::optional<PlateCandidate> c = MakePlate(b.points, rng);
      if (!c) continue;
      std::vector<PlateData> p = plates;
      std::vector<int> s = screws;
      if (!TryAdd(b, p, s, *c, rng.Chance(shareChance))) continue;
      const int ownScrews = int(s.size() - screws.size());
      ++choice;
      // Screws of its own make the board longer; screws shared with plates beneath make it shorter.
      int shared = int(p.back().holes.size()) - ownScrews;
      int cover = std::max(0, CoversOpen(b, plates, screws, p.back()) + 3 * ownScrews - 5 * shared + 10);
      if (cover > bestCover) bestCover = cover, bestPlates = std::move(p), bestScrews = std::move(s);
    }
    if (bestCover < 0) break;
    plates = std::move(bestPlates);
    screws = std::move(bestScrews);
  }
}

constexpr int kMotifDraws = 200'000;  // per board, at most

// Empty points for free holes, clear of the plates: at most `count`, fewer when the board is full.
std::vector<int> OpenPoints(const Board& b, const std::vector<PlateData>& plates, const std::vector<int>& screws, int count, Rng& rng) {
  std::vector<int> open;
  for (int tries = 0; int(open.size()) < count && tries < kPlacementTries; ++tries) {
    int g = rng.Int(0, int(b.points.size()) - 1);
    auto covers = [&](const PlateData& p) { return DistanceTo(p, b.points[size_t(g)]) < kCoverProbeRadius + kGeometryMargin + 0.01f; };
    if (std::find(open.begin(), open.end(), g) == open.end() && std::find(screws.begin(), screws.end(), g) == screws.end() &&
        std::none_of(plates.begin(), plates.end(), covers))
      open.push_back(g);
  }
  return open;
}

// Up to `kept` parking motifs of the board: drawn over its lattice, each kept when its plates fit
// and on their own, with both empty holes out of their reach, need a parking move.
std::vector<Board::Motif> FindParkingMotifs(const Board& b, int kept, Rng& rng) {
  std::vector<Board::Motif> found;
  const std::vector<rt::Vec2> faraway{{100, 100}, {100, 102}};
  for (int d = 0; d < kMotifDraws && int(found.size()) < kept; ++d) {
    std::optional<std::vector<PlateCandidate>> motif = DrawParkingMotif(b.data, b.points, rng);
    std::vector<PlateData> p;
    std::vector<int> s;
    if (!motif || !TryAdd(b, p, s, (*motif)[0], false) || !TryAdd(b, p, s, (*motif)[1], true) || p[0].holes.size() != 3 ||
        p[1].holes.size() != 2)
      continue;
    std::vector<int> under = PointsCoveredInEveryPose(p[0], b.points);
    // Not a screw, and not under the top plate.
    std::erase_if(under, [&](int g) {
      return std::find(s.begin(), s.end(), g) != s.end() ||
             DistanceTo(p[1], b.points[size_t(g)]) < kCoverProbeRadius + kGeometryMargin + 0.01f;
    });
    std::vector<rt::Vec2> at, empty = faraway;
    for (int g : s) at.push_back(b.points[size_t(g)]);
    for (int g : under) empty.push_back(b.points[size_t(g)]);
    if (MotifNeedsParking(b.data, p, at, empty)) found.push_back({std::move(*motif), std::move(under)});
  }
  return found;
}

// One of the board's motifs at the bottom of the board, with free holes clear of it and up to
// `underBase` empty holes under its base.
bool AddParkingMotif(Board& b, int freeHoles, int underBase, Rng& rng, std::vector<PlateData>& plates, std::vector<int>& screws) {
  if (b.motifs.empty()) return false;
  std::vector<PlateData> p;
  std::vector<int> s;
  const Board::Motif& motif = b.motifs[size_t(rng.Int(0, int(b.motifs.size()) - 1))];
  for (const PlateCandidate& c : motif.plates)
    if (!TryAdd(b, p, s, c, !p.empty())) return false;
  std::vector<int> open = OpenPoints(b, p, s, freeHoles, rng);
  if (int(open.size()) < freeHoles) return false;
  plates = std::move(p);
  screws = std::move(s);
  b.keepOpen = open;
  b.motifEmpty = motif.underBase;
  while (int(b.motifEmpty.size()) > underBase) b.motifEmpty.erase(b.motifEmpty.begin() + rng.Int(0, int(b.motifEmpty.size()) - 1));
  b.sealed = int(plates.size());
  return true;
}

// Of the places along x (none: across the plate's own starting span) a key freed by `plate` may
// take, the one the fewest other plates' falls from their start pass.
float KeyX(const std::vector<PlateData>& plates, int plate, std::vector<float> places = {}) {
  auto extent = [&](int p) { return ExtentOf(PlateOutline(plates[size_t(p)]), InitialPose(plates[size_t(p)])); };
  if (places.empty()) {
    Extent own = extent(plate);
    for (int k = 0; k <= 8; ++k) places.push_back(own.minX + kKeyWidth / 2 + (own.maxX - own.minX - kKeyWidth) * float(k) / 8);
  }
  float bestX = places[places.size() / 2];
  int fewest = int(plates.size()) + 1;
  for (float x : places) {
    int others = 0;
    for (int p = 0; p < int(plates.size()); ++p) {
      if (p == plate) continue;
      Extent e = extent(p);
      others += e.maxX > x - kKeyWidth / 2 && e.minX < x + kKeyWidth / 2;
    }
    if (others < fewest) fewest = others, bestX = x;
  }
  return bestX;
}

std::optional<LevelData> CandidateLevel(const GeneratorOptions& o, Board b, Rng& rng) {
  int plateCount = rng.Int(o.minPlates, o.maxPlates);
  const int extraFree = (o.withAdsHole ? 1 : 0);
  b.keepOpen.clear();
  b.sealed = 0;
  b.motifEmpty.clear();
  std::vector<PlateData> plates;
  std::vector<int> screws;
  if (!o.parkingMotif) {
    for (int i = 0; i < o.freeHoles + extraFree; ++i) {
      int g = rng.Int(0, int(b.points.size()) - 1);
      if (std::find(b.keepOpen.begin(), b.keepOpen.end(), g) == b.keepOpen.end()) b.keepOpen.push_back(g);
    }
  } else if (!AddParkingMotif(b, o.freeHoles + extraFree, o.motifBlockedHoles, rng, plates, screws)) {
    return std::nullopt;
  }
  BuildPlates(b, plateCount, o.shareChance, rng, plates, screws);
  if (int(plates.size()) < o.minPlates || int(screws.size()) < o.minScrews) return std::nullopt;
  for (size_t i = 0; i < plates.size(); ++i) {
    plates[i].layer = std::min(kMaxLayer, int(i));
    plates[i].color = rt::Color::Rgb(PlatePalette()[(i + size_t(rng.Int(0, kFirstColours - 1))) % kFirstColours].rgb);
  }
  // Empty holes under plates on lattice points clear of every plate edge, those under several
  // plates first; the free holes were kept open.
  std::vector<int> blockedPts;
  std::vector<int> layers(b.points.size(), 0);
  for (int g = 0; g < int(b.points.size()); ++g) {
    if (std::find(screws.begin(), screws.end(), g) != screws.end()) continue;
    bool clear = true;
    for (const PlateData& p : plates) {
      float d = DistanceTo(p, b.points[size_t(g)]);
      clear &= Clear(d);
      layers[size_t(g)] += d < kCoverProbeRadius;
    }
    if (clear && layers[size_t(g)]) blockedPts.push_back(g);
  }
  auto pick = [&](std::vector<int>& from, int n) {
    std::vector<int> out;
    for (int i = 0; i < n && !from.empty(); ++i) {
      size_t k = size_t(rng.Int(0, int(from.size()) - 1));
      if (rng.Chance(0.6f))
        k = size_t(std::max_element(from.begin(), from.end(), [&](int x, int y) { return layers[size_t(x)] < layers[size_t(y)]; }) - from.begin());
      out.push_back(from[k]);
      from.erase(from.begin() + long(k));
    }
    return out;
  };
  std::vector<int> freeHoles = b.keepOpen;
  if (int(freeHoles.size()) < o.freeHoles + extraFree) return std::nullopt;
  int room = kMaxHoles - int(screws.size()) - int(freeHoles.size());
  if (room < 0) return std::nullopt;
  std::vector<int> blocked = pick(blockedPts, std::min(o.blockedHoles, room));
  for (int g : b.motifEmpty)
    if (int(blocked.size()) < room && std::find(blockedPts.begin(), blockedPts.end(), g) != blockedPts.end()) blocked.push_back(g);
  std::vector<int> all = screws;
  all.insert(all.end(), freeHoles.begin(), freeHoles.end());
  all.insert(all.end(), blocked.begin(), blocked.end());
  std::sort(all.begin(), all.end());  // scan order top to bottom, left to right

  LevelData level;
  level.source = o.source;
  level.board = b.data;
  for (int g : all) {
    HoleData h;
    h.position = b.points[size_t(g)];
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
  auto keyArea = [&](int plate) { return AreaData{{Round(KeyX(plates, plate)), Round(keyY)}, {kKeyWidth, kKeyHeight}}; };
  if ((o.withKey || o.withRescue) && keyY < kLowestKey * o.boardScale) return std::nullopt;
  if (o.withKey) {
    // Lock a screw of a plate that falls late (low in the stack); its key waits under the fall of
    // one plate above it, where few others pass, so that plate must fall first and in place.
    std::vector<size_t> candidates;
    for (size_t i = 0; i < level.holes.size(); ++i)
      if (level.holes[i].hasScrew) candidates.push_back(i);
    size_t hole = candidates[size_t(rng.Int(0, int(candidates.size()) - 1))];
    level.holes[hole].hasLock = true;
    // Only where every fall of that plate passes (from any last screw, swinging or at rest), so
    // the key cannot be missed; a plate the lock holds, or one without such a place, hands the
    // key on to the next plate.
    level.keys.push_back({int(hole), {}});
    const std::vector<int> mayFree = PlatesThatMayFree(level, 0);
    const int first = rng.Int(0, int(plates.size()) - 1);
    bool placed = false;
    for (int i = 0; i < int(plates.size()) && !placed; ++i) {
      const int keyPlate = (first + i) % int(plates.size());
      if (std::find(mayFree.begin(), mayFree.end(), keyPlate) == mayFree.end()) continue;
      const std::vector<float> places =
          CentresEveryFallMeets(PlateFalls(level, keyPlate, {keyY - kKeyHeight / 2, keyY + kKeyHeight / 2}), kKeyWidth);
      if (places.empty()) continue;
      level.keys[0].area = {{Round(KeyX(plates, keyPlate, places)), Round(keyY)}, {kKeyWidth, kKeyHeight}};
      placed = true;
    }
    if (!placed) return std::nullopt;
  }
  if (o.withRescue) {
    level.isRescue = true;
    // The character and the chains above the board's top edge.
    level.rescue.character = {0, Round(b.data.height / 2 + 1.3f)};
    int keys = std::min<int>(3, int(plates.size()));
    for (int k = 0; k < keys; ++k) {
      RescueKeyData rk;
      rk.area = keyArea(int(plates.size()) - 1 - k);
      rk.area.center.y = Round(keyY - 0.7f * float(k % 2));
      rk.chain = {Round(-0.5f + 0.5f * float(k)), Round(b.data.height / 2 + 1.0f)};
      level.rescue.keys.push_back(rk);
    }
  }
  try {
    ColourPlates(level);
    SpreadKeys(level);
    // The loader and the geometric checks are the judges of a valid level.
    LevelData parsed = ParseLevel(LevelToJson(level), o.source);
    CheckLevelGeometry(parsed);
    if (MissableKeys(parsed)) return std::nullopt;
    return parsed;
  } catch (const std::exception&) {  // a fault of the loader or the checks; palette run out
    return std::nullopt;
  }
}

// How far a measured board falls short of the aims (0: all met); silent dead states weigh most.
double Shortfall(const GeneratorOptions& o, const Difficulty& d) {
  double s = d.silentDeadStates ? 100 + double(d.silentDeadStates) : 0;
  s += std::max(0.0, o.minLoss - d.randomLossShare) * 10;
  if (o.wantParking && d.parkingNeeded != 1) s += 1;
  s += std::max(0, o.minMoves - d.solutionMoves) * 0.3;
  return s;
}

// The chosen board with its holes nudged clear of the fragile band (fragile_geometry.h), kept
// when nothing gets shorter or shallower and it still wins in the game.
void ClearFragile(const GeneratorOptions& o, GeneratedLevel& g) {
  LevelData cleared = g.level;
  if (ClearFragileHoles(cleared) == FragilePairs(g.level).size() || MissableKeys(cleared)) return;
  const RulesModel model(cleared);
  SolveLimits limits;
  limits.maxStates = o.maxStates;
  const SolveResult r = Solve(model, limits);
  if (r.status != SolveStatus::Solved || r.moves.size() < cleared.solution.size()) return;
  const Difficulty d = MeasureDifficulty(model, o.measure);
  if (Shortfall(o, d) > Shortfall(o, g.difficulty) || (o.accept && !o.accept(cleared))) return;
  g.level = std::move(cleared);
  g.difficulty = d;
}

}  // namespace

std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& o) {
  Rng rng(o.seed);
  Board board{MakeBoard(o.shape, o.boardScale), {}, {}, {}, {}, 0};
  board.points = LatticePoints(board.data, o.lattice, rng);
  if (o.parkingMotif) board.motifs = FindParkingMotifs(board, o.motifsKept, rng);
  std::optional<GeneratedLevel> best;
  double bestShortfall = 0;
  int solved = 0;
  for (int attempt = 0; attempt < o.attempts * 20 && solved < o.attempts; ++attempt) {
    std::optional<LevelData> level = CandidateLevel(o, board, rng);
    if (!level) continue;
    RulesModel model(*level);
    SolveLimits limits;
    limits.maxStates = o.maxStates;
    // Around the motif the exact search alone runs out of states on big boards: a beam search
    // finds a solution first, kept when the exact search finds none shorter within its states.
    if (o.parkingMotif) limits.beamWidth = o.measure.beamWidth;
    SolveResult r = Solve(model, limits);
    if (r.status != SolveStatus::Solved || int(r.moves.size()) > o.maxMoves) continue;
    ++solved;
    if (o.minLoss > 0) {
      DifficultyLimits glance = o.measure;
      glance.maxStates = std::min(glance.maxStates, kGlanceStates);
      glance.playouts = kGlancePlayouts;
      glance.deadSamples = 0;
      glance.parking = false;
      if (MeasureDifficulty(model, glance).randomLossShare < o.minLoss - kGlanceSlack) continue;
    }
    Difficulty d = MeasureDifficulty(model, o.measure);
    if (d.solutionMoves < 0 || (o.requireTrap && d.deadEndShare == 0)) continue;
    if (o.maxSilentDead >= 0 && d.silentDeadStates > size_t(o.maxSilentDead)) continue;
    level->solution = r.moves;
    const double shortfall = Shortfall(o, d);
    if (best && shortfall >= bestShortfall) continue;
    if (o.accept && !o.accept(*level)) continue;
    best = GeneratedLevel{*level, d, attempt + 1, shortfall == 0};
    bestShortfall = shortfall;
    if (shortfall == 0) break;
  }
  if (best) ClearFragile(o, *best);
  return best;
}

}  // namespace tools
