/*
 * Finds plate poses that meet a hole near a threshold of the coverage rule, and moves holes until
 * fewer of them are left. PlatePoses builds the poses of a level once for the pair searches and
 * for RuleOutcome. Both movers try a square grid of offsets on copies of the level and overwrite
 * the caller's level only with a copy that passed their filters. ClearFragileHoles demands an
 * unchanged RuleOutcome; ClearSilentHoles lets it change, but measures the level anew and asks the
 * caller's predicate.
 */
#include "tools/lib/fragile_geometry.h"

#include "puzzle/level_geometry.h"
#include "puzzle/rules_model.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/plate_shapes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace tools {

using namespace puzzle;

namespace {

// Every pose of every plate, in the rules model's order: the start, then hanging on each link.
struct PlatePoses {
  std::vector<Link> links;
  std::vector<Polygon> outlines;
  // Indexed by plate, then by pose number; entry 0 is the start pose, so a plate without links
  // still has one.
  std::vector<std::vector<Pose>> poses;

  explicit PlatePoses(const LevelData& level) : links(LevelLinks(level)) {
    for (size_t p = 0; p < level.plates.size(); ++p) {
      outlines.push_back(PlateOutline(level.plates[p]));
      poses.push_back({InitialPose(level.plates[p])});
      // Appending in link order ties pose 1 + k to this plate's k-th link, which PivotHole and
      // UnseatedReholds count on. With links of plates 0, 1, 0, the third link gives plate 0 its
      // pose 2.
      for (const Link& l : links)
        if (l.plate == int(p)) poses[p].push_back(RestPose(outlines[p], l.anchor, level.holes[size_t(l.hole)].position));
    }
  }
};

// The level with hole `hole` moved by `offset`; a screw's plate holes move along with it.
LevelData Nudged(const LevelData& level, int hole, rt::Vec2 offset) {
  LevelData out = level;
  HoleData& h = out.holes[size_t(hole)];
  const rt::Vec2 from = h.position;
  // Rounding can make the real shift differ slightly from the offset, so the plate holes below are
  // derived from this stored position.
  h.position = {Round(from.x + offset.x), Round(from.y + offset.y)};
  if (!h.hasScrew) return out;
  for (PlateData& plate : out.plates) {
    const Pose pose = InitialPose(plate);
    const rt::Vec2 was = ToLocal(pose, from);
    // A plate whose outline does not contain the screw's old point cannot be held by it there and
    // keeps its holes.
    if (SignedDistance(PlateOutline(plate), was) >= 0) continue;
    const rt::Vec2 now = ToLocal(pose, h.position);
    for (rt::Vec2& ph : plate.holes) {
      // Plate holes are stored unscaled while ToLocal gives scaled coordinates, hence the product
      // here and the division on writing back. At scale 2 a stored 0.5 is compared as 1.0, and a
      // new local 1.2 is stored as 0.6.
      const rt::Vec2 scaled{ph.x * plate.scale.x, ph.y * plate.scale.y};
      if (rt::Vec2::Distance(scaled, was) > kPlateHoleMatch) continue;
      ph = {Round(now.x / plate.scale.x), Round(now.y / plate.scale.y)};
    }
  }
  return out;
}

// Loads as the game would and passes the geometric checks.
bool Valid(const LevelData& level) {
  try {
    // The round trip through JSON tests the level as the loader would read it; a refusal by the
    // parser or by the checks arrives as an exception.
    CheckLevelGeometry(ParseLevel(LevelToJson(level), level.source));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Contains(const std::vector<FragilePair>& pairs, const FragilePair& p) {
  return std::find(pairs.begin(), pairs.end(), p) != pairs.end();
}

// The hole of the screw the pair's pose hangs on (pose 1 + k: the plate's k-th link), or -1 for
// the start pose.
int PivotHole(const std::vector<Link>& links, const FragilePair& f) {
  // Counting starts at 1 for the first matching link, so pose 0 never matches and falls through to
  // -1.
  int seen = 0;
  for (const Link& l : links)
    if (l.plate == f.plate && ++seen == f.pose) return l.hole;
  return -1;
}

// Visits each plate, pose and hole combination once, so the list has no duplicates and its size
// can serve as the measure of progress.
std::vector<FragilePair> FragilePairsAmong(const LevelData& level, const PlatePoses& all) {
  std::vector<FragilePair> out;
  for (size_t p = 0; p < level.plates.size(); ++p) {
    const std::vector<rt::Vec2> plateHoles = PlateHoles(level.plates[p]);
    for (size_t k = 0; k < all.poses[p].size(); ++k)
      for (size_t h = 0; h < level.holes.size(); ++h)
        if (CoverageOf(all.outlines[p], plateHoles, all.poses[p][k], level.holes[h].position).ambiguous)
          out.push_back({int(p), int(k), int(h)});
  }
  return out;
}

std::vector<FragilePair> UnseatedReholds(const LevelData& level, const PlatePoses& all) {
  std::vector<FragilePair> out;
  for (size_t p = 0; p < level.plates.size(); ++p) {
    const std::vector<rt::Vec2> plateHoles = PlateHoles(level.plates[p]);
    std::vector<Link> own;
    for (const Link& l : all.links)
      if (l.plate == int(p)) own.push_back(l);
    // Starts at 1 because the start pose hangs on no single link; own[k - 1] is the link that pose
    // k hangs on.
    for (size_t k = 1; k < all.poses[p].size(); ++k)
      for (size_t other = 0; other < own.size(); ++other) {
        const rt::Vec2 hole = level.holes[size_t(own[other].hole)].position;
        // The link the plate hangs on is skipped, since its anchor is on its hole by construction.
        if (other + 1 == k || CoverageOf(all.outlines[p], plateHoles, all.poses[p][k], hole).coverage != Coverage::Aligned) continue;
        if (rt::Vec2::Distance(ToWorld(all.poses[p][k], own[other].anchor), hole) > kPlateHoleMatch)
          out.push_back({int(p), int(k), own[other].hole});
      }
  }
  return out;
}

}  // namespace

std::vector<FragilePair> FragilePairs(const LevelData& level) { return FragilePairsAmong(level, PlatePoses(level)); }

std::vector<FragilePair> UnseatedReholds(const LevelData& level) { return UnseatedReholds(level, PlatePoses(level)); }

// Flattens the outcome into one list without separators, so values compare by position. Each link
// adds entries of its own and a whole pose, so levels with different link counts never compare
// equal.
std::vector<int> RuleOutcome(const LevelData& level) {
  const PlatePoses all(level);
  std::vector<int> out;
  for (const Link& l : all.links) out.insert(out.end(), {l.plate, l.hole});
  for (size_t p = 0; p < level.plates.size(); ++p) {
    const std::vector<rt::Vec2> plateHoles = PlateHoles(level.plates[p]);
    for (const Pose& pose : all.poses[p]) {
      for (const HoleData& h : level.holes) out.push_back(int(CoverageOf(all.outlines[p], plateHoles, pose, h.position).coverage));
      // Only the horizontal extent of the pose enters the key test, so a purely vertical shift of
      // a plate leaves these entries alone.
      const Extent e = ExtentOf(all.outlines[p], pose);
      for (const KeyData& k : level.keys) out.push_back(FallMeetsArea(e.minX, e.maxX, k.area));
      for (const RescueKeyData& k : level.rescue.keys) out.push_back(FallMeetsArea(e.minX, e.maxX, k.area));
    }
  }
  return out;
}

size_t ClearFragileHoles(LevelData& level, float reach) {
  // Taken once, before any move: later steps are compared with the level as it came in, so small
  // changes cannot add up over the rounds.
  const std::vector<int> outcome = RuleOutcome(level);
  std::vector<rt::Vec2> start;
  for (const HoleData& h : level.holes) start.push_back(h.position);
  std::vector<FragilePair> fragile = FragilePairs(level);
  constexpr float kStep = 0.01f;
  // Rounded rather than cut off, as the float quotient may fall just below a whole number. A reach
  // of 0.06 gives 6 steps each way, a grid of 13 by 13 offsets.
  const int steps = int(std::lround(reach / kStep));
  // Every accepted move leaves strictly fewer pairs, so the rounds come to an end.
  for (bool improved = true; improved && !fragile.empty();) {
    improved = false;
    // Holes met within the margin first, then the screws the fragile poses hang on (moving one
    // moves its plates' hanging poses too).
    std::vector<int> met, pivots;
    const std::vector<Link> links = LevelLinks(level);
    for (const FragilePair& f : fragile) {
      met.push_back(f.hole);
      if (const int pivot = PivotHole(links, f); pivot >= 0) pivots.push_back(pivot);
    }
    // Sorted within each group and listed once: met {5, 2, 5} and pivots {7, 2} give 2, 5, 7.
    std::vector<int> movable;
    for (std::vector<int>* holes : {&met, &pivots}) {
      std::sort(holes->begin(), holes->end());
      for (int h : *holes)
        if (std::find(movable.begin(), movable.end(), h) == movable.end()) movable.push_back(h);
    }
    for (int hole : movable) {
      // Candidates by fewest fragile pairs left, then the shortest way from where the hole began.
      struct Candidate {
        size_t left;
        float moved;
        LevelData level;
        std::vector<FragilePair> fragile;
      };
      std::optional<Candidate> best;
      for (int ix = -steps; ix <= steps; ++ix)
        for (int iy = -steps; iy <= steps; ++iy) {
          if (ix == 0 && iy == 0) continue;
          const rt::Vec2 offset{float(ix) * kStep, float(iy) * kStep};
          const rt::Vec2 at = level.holes[size_t(hole)].position + offset;
          // Measured from the hole's first position, so reach bounds the total over all rounds. A
          // hole already 0.04 to the right may go 0.02 further that way, but not 0.03.
          const float moved = rt::Vec2::Distance(at, start[size_t(hole)]);
          if (moved > reach + 1e-4f) continue;
          LevelData next = Nudged(level, hole, offset);
          std::vector<FragilePair> left = FragilePairs(next);
          // The tests run from cheap to costly: the rule outcome and the JSON round trip are left
          // for offsets that would become the new best.
          if (left.size() >= fragile.size()) continue;
          if (best && (left.size() > best->left || (left.size() == best->left && moved >= best->moved))) continue;
          // What is left must be a subset of the present pairs; one new pair refuses the offset
          // even if three others vanish.
          if (!std::all_of(left.begin(), left.end(), [&](const FragilePair& p) { return Contains(fragile, p); })) continue;
          if (RuleOutcome(next) != outcome || !Valid(next)) continue;
          best = Candidate{left.size(), moved, std::move(next), std::move(left)};
        }
      if (!best) continue;
      // Taken at once, so the holes still to come in this round are tried against the moved level.
      level = std::move(best->level);
      fragile = std::move(best->fragile);
      improved = true;
    }
  }
  return fragile.size();
}

namespace {

// Fragile pairs and unseated re-holds together: what the silent clearing takes away.
std::vector<FragilePair> SilentSources(const LevelData& level) {
  const PlatePoses all(level);
  std::vector<FragilePair> out = FragilePairsAmong(level, all);
  // A pair that is both fragile and an unseated re-hold counts once, which keeps the sizes
  // comparable.
  for (const FragilePair& r : UnseatedReholds(level, all))
    if (!Contains(out, r)) out.push_back(r);
  return out;
}

}  // namespace

SilentClearing ClearSilentHoles(LevelData& level, const DifficultyLimits& measure, const LevelKeeper& keeps, float reach,
                                int tries) {
  Difficulty current = MeasureDifficulty(RulesModel(level), measure);
  SilentClearing result;
  result.silentBefore = current.silentDeadStates;
  constexpr float kStep = 0.02f;
  const int steps = int(std::lround(reach / kStep));
  // Each accepted place lowers the silent count, so this loop ends too.
  for (bool improved = true; improved && current.silentDeadStates > 0;) {
    improved = false;
    const std::vector<FragilePair> sources = SilentSources(level);
    const std::vector<Link> links = LevelLinks(level);
    std::vector<int> holes;
    auto addHole = [&](int h) {
      if (std::find(holes.begin(), holes.end(), h) == holes.end()) holes.push_back(h);
    };
    // Holes that are met go before the pivots, because the first hole with an acceptable place
    // ends the round.
    for (const FragilePair& f : sources) addHole(f.hole);
    for (const FragilePair& f : sources)
      if (const int pivot = PivotHole(links, f); pivot >= 0) addHole(pivot);
    for (size_t at = 0; at < holes.size() && !improved; ++at) {
      struct Place {
        size_t left;
        float moved;
        LevelData level;
      };
      // Places are collected and ranked before any is measured, so that the limited number of
      // measurements goes to the most promising ones.
      std::vector<Place> places;
      for (int ix = -steps; ix <= steps; ++ix)
        for (int iy = -steps; iy <= steps; ++iy) {
          const rt::Vec2 offset{float(ix) * kStep, float(iy) * kStep};
          const float moved = offset.Length();
          if ((ix == 0 && iy == 0) || moved > reach + 1e-4f) continue;
          LevelData next = Nudged(level, holes[at], offset);
          const std::vector<FragilePair> left = SilentSources(next);
          if (left.size() >= sources.size()) continue;
          if (!std::all_of(left.begin(), left.end(), [&](const FragilePair& p) { return Contains(sources, p); })) continue;
          places.push_back({left.size(), moved, std::move(next)});
        }
      // Pairs left decide first and distance only breaks ties: a place with 1 left at 0.2 m goes
      // before one with 2 left at 0.02 m.
      std::sort(places.begin(), places.end(),
                [](const Place& a, const Place& b) { return a.left != b.left ? a.left < b.left : a.moved < b.moved; });
      int measured = 0;
      for (Place& place : places) {
        if (measured == tries) break;
        // An invalid place uses up no try; one that is measured and then refused does.
        if (!Valid(place.level)) continue;
        ++measured;
        const Difficulty d = MeasureDifficulty(RulesModel(place.level), measure);
        // The predicate is asked only about places that already lower the silent count.
        if (d.silentDeadStates >= current.silentDeadStates || !keeps(place.level, d)) continue;
        level = std::move(place.level);
        // The new measurement becomes the bar for the next round, whose sources and links are
        // computed afresh from the moved level.
        current = d;
        ++result.holesMoved;
        improved = true;
        break;
      }
    }
  }
  result.silentAfter = current.silentDeadStates;
  return result;
}

}  // namespace tools
