/*
 * Plays a level on bit masks instead of running physics: a state holds the screws, the held links,
 * the open locks and a pose number per plate. The constructor works out the hole coverage of each
 * pose a plate can take, so that moves need only mask operations. Apply shifts a screw, updates
 * the held links and passes the touched plates to Settle, which swings or drops them and frees
 * keys. Apply does not test legality itself: take moves from LegalMoves, or ask CanLift and
 * CanEnter first.
 */
#include "puzzle/rules_model.h"

#include <bit>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace puzzle {


namespace {

// True when a plate's side lies so near the area's opposite side that a tiny shift could decide
// whether a straight fall meets it.
bool Grazes(float minX, float maxX, const AreaData& a) {
  return std::fabs(maxX - a.Left()) < kGeometryMargin || std::fabs(minX - a.Right()) < kGeometryMargin;
}

}  // namespace

RulesModel::RulesModel(const LevelData& level) : RulesModel(level, LevelLinks(level), LinkMask::All()) {}

RulesModel::RulesModel(const LevelData& level, std::vector<Link> links, const LinkMask& held)
    : level_(&level), links_(std::move(links)) {
  // A board met in play may have drilled holes on top of the level's.
  if (level.holes.size() > size_t(kModelHoles))
    throw std::invalid_argument(fmt::format("{}: {} holes, the rules model holds {}", level.source, level.holes.size(),
                                            kModelHoles));
  if (level.plates.size() > size_t(kModelPlates))
    throw std::invalid_argument(fmt::format("{}: {} plates, the rules model holds {}", level.source, level.plates.size(),
                                            kModelPlates));
  // Rescued keys are bits of a 32-bit mask indexed by key number, which bounds their count.
  if (level.rescue.keys.size() > 31)
    throw std::invalid_argument(fmt::format("{}: {} rescue keys, the rules model holds 31", level.source,
                                            level.rescue.keys.size()));
  if (links_.size() > size_t(kMaxLinks))
    throw std::invalid_argument(fmt::format("{}: {} links of plates to screws, the rules model holds {}", level.source,
                                            links_.size(), kMaxLinks));
  size_t holes = level.holes.size();
  // Shifting a 64-bit value by 64 is undefined, so a full board takes all ones directly. With 5
  // holes the other branch gives 100000b - 1 = 11111b.
  allHoles_ = holes == 64 ? ~HoleMask(0) : HoleBit(int(holes)) - 1;
  linksOfHole_.assign(holes, {});
  keyOfHole_.assign(holes, -1);
  for (size_t k = 0; k < level.keys.size(); ++k) keyOfHole_[size_t(level.keys[k].hole)] = int(k);
  for (size_t h = 0; h < holes; ++h) {
    if (level.holes[h].hasLock) lockedHoles_ |= HoleBit(int(h));
    if (level.holes[h].hasAdsHole) adsHoles_ |= HoleBit(int(h));
    if (level.holes[h].hasScrew) initial_.screws |= HoleBit(int(h));
  }
  plates_.resize(level.plates.size());
  // The holes of any eight links at once, for counting the holes that hold.
  holesOfLinkByte_.assign(LinkMask::kBits / 8, {});
  // Entry [chunk][byte] joins the holes of links 8 * chunk + bit for the bits set in byte: chunk
  // 1, byte 101b covers links 8 and 10. Bits beyond the last link add nothing.
  for (size_t chunk = 0; chunk < holesOfLinkByte_.size(); ++chunk)
    for (unsigned byte = 1; byte < 256; ++byte)
      for (unsigned bit = 0; bit < 8; ++bit)
        if ((byte >> bit & 1) && 8 * chunk + bit < links_.size())
          holesOfLinkByte_[chunk][byte] |= HoleBit(links_[8 * chunk + bit].hole);
  for (size_t l = 0; l < links_.size(); ++l) {
    plates_[size_t(links_[l].plate)].links.push_back(int(l));
    plates_[size_t(links_[l].plate)].linkMask.Set(int(l));
    linksOfHole_[size_t(links_[l].hole)].Set(int(l));
  }
  for (size_t p = 0; p < plates_.size(); ++p) {
    PlateInfo& info = plates_[p];
    // Pose numbers run from 0 to the number of links, and all of them must stay below kFallen,
    // which marks a plate that is gone.
    if (info.links.size() + 1 >= size_t(kFallen))
      throw std::invalid_argument(fmt::format("{}: plate {} has too many screws for the rules model", level.source, p));
    Polygon outline = PlateOutline(level.plates[p]);
    std::vector<rt::Vec2> plateHoles = PlateHoles(level.plates[p]);
    // Pose 0 is the starting pose and pose k + 1 is the plate hanging on links[k] alone. Settle
    // and Apply count on this order.
    std::vector<Pose> poses{InitialPose(level.plates[p])};
    for (int l : info.links) poses.push_back(RestPose(outline, links_[size_t(l)].anchor, level.holes[size_t(links_[size_t(l)].hole)].position));
    for (const Pose& pose : poses) {
      PoseInfo pi;
      for (size_t h = 0; h < holes; ++h) {
        HoleCoverage c = CoverageOf(outline, plateHoles, pose, level.holes[h].position);
        if (c.coverage != Coverage::Free) pi.covering |= HoleBit(int(h));
        if (c.coverage == Coverage::Aligned) pi.aligned |= HoleBit(int(h));
        if (c.ambiguous) pi.ambiguous |= HoleBit(int(h));
      }
      Extent e = ExtentOf(outline, pose);
      pi.minX = e.minX;
      pi.maxX = e.maxX;
      for (const KeyData& k : level.keys) pi.keyAmbiguous |= Grazes(e.minX, e.maxX, k.area);
      for (int l : info.links) {
        const Link& link = links_[size_t(l)];
        // Seated means that in this pose the plate's own hole lies on the board hole within
        // kPlateHoleMatch, closer evidence than the aligned mask; Apply uses it to judge doubtful
        // moves.
        if (rt::Vec2::Distance(ToWorld(pose, link.anchor), level.holes[size_t(link.hole)].position) <= kPlateHoleMatch)
          pi.seated.Set(l);
      }
      info.poses.push_back(pi);
    }
    for (int l : info.links)
      if (held.Test(l)) initial_.held.Set(l);
  }
  // Plates hanging on a single screw at the start already rest in that pose.
  initial_ = Settle(initial_, (uint64_t(1) << plates_.size()) - 1, nullptr);
}

bool RulesModel::Won(const State& s) const { return PlatesLeft(s) == 0; }

int RulesModel::PlatesLeft(const State& s) const {
  int left = 0;
  for (size_t p = 0; p < plates_.size(); ++p) left += s.Pose(int(p)) != kFallen;
  return left;
}

// Counts holes, not links: masks are joined before counting, so one screw through three plates
// counts once. The inner loop stops as soon as the word has no higher bits left.
int RulesModel::HoldingHoles(const State& s) const {
  HoleMask holding = 0;
  for (size_t w = 0; w < s.held.words.size(); ++w)
    for (size_t b = 0; b < 8 && (s.held.words[w] >> (8 * b)); ++b)
      holding |= holesOfLinkByte_[8 * w + b][(s.held.words[w] >> (8 * b)) & 0xFF];
  return std::popcount(holding);
}

bool RulesModel::CanLift(const State& s, int hole) const {
  if (hole < 0 || hole >= kModelHoles) return false;
  const HoleMask bit = HoleBit(hole);
  return (s.screws & bit) && (!(lockedHoles_ & bit) || (s.openLocks & bit));
}

// The cover/enter rule over masks: a covering plate that shows none of its holes there blocks a
// hole, which is ScrewMayEnter's rule counted plate by plate.
static_assert(ScrewMayEnter(0, 0) && ScrewMayEnter(2, 2) && !ScrewMayEnter(1, 0) && !ScrewMayEnter(2, 1));

HoleMask RulesModel::EnterableHoles(const State& s) const {
  HoleMask blocked = s.screws | adsHoles_ | (lockedHoles_ & ~s.openLocks);
  for (size_t p = 0; p < plates_.size(); ++p) {
    int pose = s.Pose(int(p));
    if (pose == kFallen) continue;
    const PoseInfo& pi = plates_[p].poses[size_t(pose)];
    blocked |= pi.covering & ~pi.aligned;
  }
  return ~blocked & allHoles_;
}

bool RulesModel::CanEnter(const State& s, int hole) const { return hole >= 0 && hole < kModelHoles && (EnterableHoles(s) & HoleBit(hole)); }

// True when a standing plate's coverage of the hole was marked ambiguous in its current pose, so
// the answer of EnterableHoles there may be a close call.
bool RulesModel::Fragile(const State& s, int hole) const {
  for (size_t p = 0; p < plates_.size(); ++p) {
    int pose = s.Pose(int(p));
    if (pose != kFallen && (plates_[p].poses[size_t(pose)].ambiguous & HoleBit(hole))) return true;
  }
  return false;
}

// Asks only whether some hole can take a screw; whether a screw can be lifted is CanLift's
// question.
bool RulesModel::DefeatTest(const State& s) const { return EnterableHoles(s) == 0; }

void RulesModel::LegalMoves(const State& s, std::vector<Move>& out) const {
  out.clear();
  // Computed once, with every screw still in place, so a screw is never offered the hole it comes
  // from.
  const HoleMask targets = EnterableHoles(s);
  if (!targets) return;
  // Clearing the lowest set bit walks the holes in ascending order: 10100b yields hole 2, then
  // 10000b yields hole 4.
  for (HoleMask lift = s.screws & ~(lockedHoles_ & ~s.openLocks); lift; lift &= lift - 1) {
    const int from = std::countr_zero(lift);
    for (HoleMask t = targets; t; t &= t - 1) out.push_back({from, std::countr_zero(t)});
  }
}

State RulesModel::Apply(const State& s, Move m, MoveEffects* effects) const {
  State next = s;
  const HoleMask to = HoleBit(m.to);
  // Judged on the state before the move, since the plates may swing or fall afterwards.
  if (effects && Fragile(s, m.to)) effects->ambiguous = true;
  next.screws = (next.screws & ~HoleBit(m.from)) | to;
  uint64_t changed = 0;
  // The lifted screw lets go of every plate it held.
  for (LinkMask l = next.held & linksOfHole_[size_t(m.from)]; l.Any();) changed |= uint64_t(1) << links_[size_t(l.PopFirst())].plate;
  // Released before the target's links are taken, so a link held after this point belongs to a
  // screw that is really there.
  next.held &= ~linksOfHole_[size_t(m.from)];
  // Plates aligned over the target take hold of the new screw through their links to that hole.
  for (LinkMask l = linksOfHole_[size_t(m.to)]; l.Any();) {
    int link = l.PopFirst();
    int plate = links_[size_t(link)].plate;
    int pose = next.Pose(plate);
    if (pose == kFallen || !(plates_[size_t(plate)].poses[size_t(pose)].aligned & to)) continue;
    next.held.Set(link);
    changed |= uint64_t(1) << plate;
    if (!effects) continue;
    const PlateInfo& info = plates_[size_t(plate)];
    // The starting pose and the pose hanging on this very link are accepted without a seating
    // check.
    if (pose == 0 || info.links[size_t(pose - 1)] == link) continue;
    // Seated counts only while another screw keeps the plate still through the move.
    const bool seatedHere = info.poses[size_t(pose)].seated.Test(link) && (s.held & info.linkMask & ~linksOfHole_[size_t(m.from)]).Any();
    if (!seatedHere) effects->ambiguous = true;
  }
  return Settle(next, changed, effects);
}

// Takes a screw off the board altogether; plates it held settle as in Apply, but no effects are
// reported.
State RulesModel::RemoveScrew(const State& s, int hole) const {
  State next = s;
  next.screws &= ~HoleBit(hole);
  uint64_t changed = 0;
  for (LinkMask l = next.held & linksOfHole_[size_t(hole)]; l.Any();) changed |= uint64_t(1) << links_[size_t(l.PopFirst())].plate;
  next.held &= ~linksOfHole_[size_t(hole)];
  return Settle(next, changed, nullptr);
}

State RulesModel::Settle(State s, uint64_t changedPlates, MoveEffects* effects) const {
  for (uint64_t c = changedPlates; c; c &= c - 1) {
    int p = std::countr_zero(c);
    int pose = s.Pose(p);
    if (pose == kFallen) continue;
    const PlateInfo& info = plates_[size_t(p)];
    const LinkMask holding = s.held & info.linkMask;
    int n = holding.Count();
    // Two or more screws pin the plate, so it keeps its pose even when another screw has just left
    // it.
    if (n >= 2) continue;
    if (n == 1) {
      int link = holding.First();
      // The pose follows from the link's place in the list: with links {4, 9, 12} and only 9 held,
      // k = 1 and the plate takes pose 2.
      for (size_t k = 0; k < info.links.size(); ++k)
        if (info.links[k] == link) s.SetPose(p, int(k) + 1);
      continue;
    }
    // Falls straight down from where it is, through the key areas below it.
    const PoseInfo& pi = info.poses[size_t(pose)];
    // The extent used below comes from the precomputed pose, so marking the plate fallen first
    // does not disturb it.
    s.SetPose(p, kFallen);
    if (effects) {
      effects->fallen.push_back(p);
      effects->ambiguous |= pi.keyAmbiguous;
    }
    for (size_t k = 0; k < level_->keys.size(); ++k) {
      const HoleMask bit = HoleBit(level_->keys[k].hole);
      // A lock that is already open is skipped, so its key is not reported again by a later plate.
      if (!(s.openLocks & bit) && FallMeetsArea(pi.minX, pi.maxX, level_->keys[k].area)) {
        s.openLocks |= bit;
        if (effects) effects->keysFreed.push_back(int(k));
      }
    }
    for (size_t k = 0; k < level_->rescue.keys.size(); ++k)
      if (!(s.rescued & (uint32_t(1) << k)) && FallMeetsArea(pi.minX, pi.maxX, level_->rescue.keys[k].area)) {
        s.rescued |= uint32_t(1) << k;
        if (effects) effects->rescueFreed.push_back(int(k));
      }
  }
  return s;
}

// Replays the moves from the settled start and returns an empty string on success, otherwise the
// first problem found. Hole numbers are checked first because the later steps index by them. A
// move after the win is an error, and so is a list that ends with plates left.
std::string RulesModel::CheckSolution(const std::vector<Move>& moves) const {
  State s = initial_;
  for (size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    int holes = int(level_->holes.size());
    if (m.from < 0 || m.from >= holes || m.to < 0 || m.to >= holes)
      return fmt::format("move {} ({} -> {}) names a hole outside 0..{}", i, m.from, m.to, holes - 1);
    if (Won(s)) return fmt::format("the level is already won before move {}", i);
    if (!CanLift(s, m.from)) return fmt::format("move {}: hole {} has no screw that can be lifted", i, m.from);
    if (!CanEnter(s, m.to)) return fmt::format("move {}: hole {} cannot take a screw", i, m.to);
    s = Apply(s, m);
  }
  if (!Won(s)) return fmt::format("after {} moves {} plates are left", moves.size(), PlatesLeft(s));
  return {};
}

}  // namespace puzzle
