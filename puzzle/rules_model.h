// The game's move rules as a pure state machine over one level, for the solver, the generator
// and the checks of shipped levels. Geometry is worked out once per plate pose, so a move costs a
// few mask operations. A player is assumed to wait until swinging plates have come to rest.
#pragma once
#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "puzzle/wide_mask.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace puzzle {

// Pose index per plate: 0 the starting pose, 1 + k hanging on the plate's k-th link, kFallen gone.
constexpr int kFallen = 15;
// What one state can hold: a hole, a link and a plate pose per bit (or nibble) of its masks.
constexpr int kModelHoles = 64;
constexpr int kMaxLinks = 128;
constexpr int kModelPlates = 32;

using HoleMask = uint64_t;
using LinkMask = WideMask<2>;
constexpr HoleMask HoleBit(int hole) { return HoleMask(1) << hole; }

struct State {
  HoleMask screws = 0;     // holes holding a screw
  HoleMask openLocks = 0;  // locked holes whose key has arrived
  LinkMask held;           // links whose screw holds the plate
  std::array<uint64_t, 2> poses{};  // 4 bits per plate
  uint32_t rescued = 0;    // rescue keys freed
  bool operator==(const State&) const = default;
  int Pose(int plate) const { return int((poses[size_t(plate) >> 4] >> (4 * (plate & 15))) & 0xF); }
  void SetPose(int plate, int pose) {
    uint64_t& w = poses[size_t(plate) >> 4];
    const int shift = 4 * (plate & 15);
    w = (w & ~(uint64_t(0xF) << shift)) | (uint64_t(pose) << shift);
  }
};

struct StateHash {
  static uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
  }
  size_t operator()(const State& s) const {
    uint64_t h = Mix(s.screws, s.openLocks);
    h = Mix(h, s.held.words[0]);
    h = Mix(h, s.held.words[1]);
    h = Mix(h, s.poses[0]);
    h = Mix(h, s.poses[1]);
    h = Mix(h, s.rescued);
    return size_t(h ^ (h >> 31));
  }
};

using Move = MoveData;

// What a move set going, for replays and measures.
struct MoveEffects {
  std::vector<int> fallen;       // plates that fell
  std::vector<int> keysFreed;    // keys that set off for their locks
  std::vector<int> rescueFreed;  // rescue keys freed
  // The move rests on geometry physics might decide otherwise: a plate edge or plate hole within
  // kGeometryMargin of the target's test, a fall grazing a key area, or a plate re-held away from
  // the pose its link was made in.
  bool ambiguous = false;
};

class RulesModel {
 public:
  // Throws std::invalid_argument when the level has more holes, plates or links than a state can
  // hold (kModelHoles, kModelPlates, kMaxLinks).
  // Keeps a reference to the level, which must outlive the model.
  explicit RulesModel(const LevelData& level);
  explicit RulesModel(LevelData&&) = delete;
  // A board met in play (see BoardReading): its links as the game holds them, bit k of `held` set
  // when link k's screw holds its plate. Plates start in the poses the level gives them.
  RulesModel(const LevelData& level, std::vector<Link> links, const LinkMask& held);
  RulesModel(LevelData&&, std::vector<Link>, const LinkMask&) = delete;

  const LevelData& level() const { return *level_; }
  State Initial() const { return initial_; }
  bool Won(const State& s) const;
  // Every rescue key has been freed (always true outside rescue levels).
  bool AllRescued(const State& s) const { return s.rescued == (uint32_t(1) << level_->rescue.keys.size()) - 1; }
  // The game's defeat test: no empty, unlocked, non-ads hole could take a screw.
  bool DefeatTest(const State& s) const;
  bool CanLift(const State& s, int hole) const;
  bool CanEnter(const State& s, int hole) const;
  // Holes a screw may enter now.
  HoleMask EnterableHoles(const State& s) const;
  // Whether a plate over the hole meets it within kGeometryMargin of the cover/enter rule's
  // thresholds, so physics might decide the hole either way.
  bool Fragile(const State& s, int hole) const;
  bool IsLegal(const State& s, Move m) const { return m.from != m.to && CanLift(s, m.from) && CanEnter(s, m.to); }
  void LegalMoves(const State& s, std::vector<Move>& out) const;
  // Applies a legal move (the caller checks legality).
  State Apply(const State& s, Move m, MoveEffects* effects = nullptr) const;
  // The same as Apply after a screw remover took the screw of `hole` away.
  State RemoveScrew(const State& s, int hole) const;
  // Replays moves from the start; empty when all were legal and the level is won at the end,
  // otherwise what went wrong.
  std::string CheckSolution(const std::vector<Move>& moves) const;
  int PlatesLeft(const State& s) const;
  // Holes whose screw holds a plate: a lower bound on the moves still needed.
  int HoldingHoles(const State& s) const;
  // The hole's screw holds some plate.
  bool Holds(const State& s, int hole) const { return (s.held & linksOfHole_[size_t(hole)]).Any(); }

 private:
  struct PoseInfo {
    HoleMask covering = 0, ambiguous = 0, aligned = 0;
    float minX = 0, maxX = 0;
    bool keyAmbiguous = false;  // its fall grazes the edge of a key area
    // Links of the plate whose screw point lies on its hole in this pose: a screw put back there,
    // while another screw holds the plate still, pins it just as the set-up did.
    LinkMask seated;
  };
  struct PlateInfo {
    std::vector<int> links;       // global link indices, in the plate's list order
    std::vector<PoseInfo> poses;  // 0 starting, 1 + k hanging on links[k]
    LinkMask linkMask;
  };
  State Settle(State s, uint64_t changedPlates, MoveEffects* effects) const;

  const LevelData* level_;
  std::vector<Link> links_;
  std::vector<PlateInfo> plates_;
  std::vector<LinkMask> linksOfHole_;
  std::vector<std::array<HoleMask, 256>> holesOfLinkByte_;  // [link / 8][bits of 8 links]
  HoleMask lockedHoles_ = 0, adsHoles_ = 0, allHoles_ = 0;
  std::vector<int> keyOfHole_;
  State initial_;
};

}  // namespace puzzle
