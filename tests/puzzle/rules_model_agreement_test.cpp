// The rules model against the real game: random legal moves of the model are tapped on shipped
// levels (real physics, taps, frames). After every move both sides must allow the same moves and
// show the same board, and so must a model built from the board read in the middle of play.
// Probes on both sides of every plate's cover circle edge hold the cover/enter rule together.
#include <random>

#include "puzzle/board_reading.h"
#include "puzzle/hole_cover.h"
#include "puzzle/lock.h"
#include "puzzle/rules_model.h"
#include "puzzle/solution_player.h"
#include "runtime/physics/physics_collider.h"
#include "runtime/physics/physics_world.h"
#include "tests/puzzle/board_fixture.h"

namespace boltfall::test {
namespace {

constexpr int kMovesPerLevel = 8;
constexpr float kSettleSeconds = 6;
// Metres between a probe and the cover circle's edge: clear of the physics shapes' skin.
constexpr float kProbeGap = 0.02f;

struct AgreementLevel {
  puzzle::LevelList list;
  int index;
};

std::vector<AgreementLevel> Levels() {
  using puzzle::LevelList;
#ifdef __SANITIZE_ADDRESS__
  // Many times slower here: a spread of the normal build's levels.
  return {{LevelList::Normal, 4}, {LevelList::Normal, 29}, {LevelList::Normal, 60}, {LevelList::Hard, 2}};
#else
  return {{LevelList::Normal, 1},  {LevelList::Normal, 3},  {LevelList::Normal, 4},  {LevelList::Normal, 6},
          {LevelList::Normal, 9},  {LevelList::Normal, 14}, {LevelList::Normal, 19}, {LevelList::Normal, 29},
          {LevelList::Normal, 39}, {LevelList::Normal, 49}, {LevelList::Normal, 60}, {LevelList::Normal, 69},
          {LevelList::Hard, 2},    {LevelList::Challenge, 3}};
#endif
}

class RulesModelAgreementTest : public BoardFixture, public ::testing::WithParamInterface<AgreementLevel> {
 protected:
  void SetUp() override {
    const AgreementLevel shipped = GetParam();
    source = std::string(puzzle::LevelListFolder(shipped.list)) + "/" + puzzle::LevelFileName(shipped.index);
    data = puzzle::LoadLevelFile(SourceDir() + "/data/levels/" + source, source);
    OpenRoot(SourceDir() + "/data/levels", {shipped.list, shipped.index});
  }

  // Runs frames until the board has rested for a swing's turning point; false on timeout.
  bool Settle() {
    int still = 0;
    for (int frame = 0; frame < int(kSettleSeconds / kFrame); ++frame) {
      still = BoardAtRest(level(), engine.camera()) ? still + 1 : 0;
      if (still >= SolutionPlayer::kStillFrames) return true;
      Frames(1);
    }
    return false;
  }

  bool GameMayEnter(int h) {
    const Hole& x = hole(h);
    if (x.hasScrew || x.hasLock || x.hasAdsHole) return false;
    return CoverAt(engine.system<rt::PhysicsWorld>(), x.transform().position().xy(), play().ironLayerMask, play().ironHoleLayerMask)
        .ScrewMayEnter();
  }
  bool GameMayLift(int h) { return hole(h).hasScrew && !hole(h).hasLock; }

  // What each side allows, hole by hole, where geometry leaves physics no choice.
  void ExpectSameAllowed(const puzzle::RulesModel& model, const puzzle::State& s, const std::string& where) {
    for (int h = 0; h < int(data.holes.size()); ++h) {
      EXPECT_EQ(model.CanLift(s, h), GameMayLift(h)) << where << ": lifting from hole " << h;
      if (!model.Fragile(s, h)) {
        EXPECT_EQ(model.CanEnter(s, h), GameMayEnter(h)) << where << ": entering hole " << h;
      }
    }
  }

  // Screws, open locks, fallen plates and the holes holding each plate.
  void ExpectSameBoard(const puzzle::RulesModel& model, const puzzle::State& s, const std::string& where) {
    const std::vector<puzzle::Link> links = puzzle::LevelLinks(data);
    for (int h = 0; h < int(data.holes.size()); ++h) {
      EXPECT_EQ(bool(s.screws >> h & 1), hole(h).hasScrew) << where << ": screw of hole " << h;
      if (data.holes[size_t(h)].hasLock) {
        EXPECT_EQ(bool(s.openLocks >> h & 1), !hole(h).hasLock) << where << ": lock of hole " << h;
      }
    }
    for (int p = 0; p < int(data.plates.size()); ++p) {
      EXPECT_EQ(s.Pose(p) == puzzle::kFallen, iron(p).HoleHasScrew() == 0) << where << ": plate " << p << " fallen";
      std::vector<int> modelHolds, gameHolds;
      for (size_t k = 0; k < links.size(); ++k)
        if (links[k].plate == p && s.held.Test(int(k))) modelHolds.push_back(links[k].hole);
      for (const Screw_Hole& link : iron(p).screws_holes)
        if (link.hasScrew) gameHolds.push_back(HoleIndex(link.hole.get()));
      EXPECT_EQ(modelHolds, gameHolds) << where << ": holes holding plate " << p;
    }
  }

  int HoleIndex(const Hole* h) {
    for (size_t i = 0; i < level().holes.size(); ++i)
      if (level().holes[i].get() == h) return int(i);
    return -1;
  }

  // Points just inside and just outside each standing plate's cover circle edge, where the game's
  // physics query and the model's geometry must both see the plate or both not.
  void ExpectSameCoverNearEdges(const BoardReading& reading, const std::string& where) {
    for (size_t i = 0; i < reading.level.plates.size(); ++i) {
      const puzzle::PlateData& plate = reading.level.plates[i];
      const puzzle::Polygon outline = puzzle::PlateOutline(plate);
      const puzzle::Pose pose = puzzle::InitialPose(plate);
      const Iron& ironHere = iron(reading.irons[i]);
      for (size_t e = 0; e < outline.size(); ++e) {
        const rt::Vec2 a = outline[e], b = outline[(e + 1) % outline.size()];
        const rt::Vec2 edge = b - a;
        const rt::Vec2 outward = rt::Vec2(edge.y, -edge.x) * (1 / edge.Length());
        for (float gap : {-kProbeGap, kProbeGap}) {
          const rt::Vec2 local = (a + b) * 0.5f + outward * (puzzle::kCoverProbeRadius + gap);
          const float d = puzzle::SignedDistance(outline, local);
          if (std::abs(d - puzzle::kCoverProbeRadius) < kProbeGap / 2) continue;  // nearer another edge
          const rt::Vec2 world = puzzle::ToWorld(pose, local);
          const bool modelCovers = puzzle::CoverageOf(outline, {}, pose, world).coverage != puzzle::Coverage::Free;
          bool gameCovers = false;
          for (rt::Collider2D* c : CoverAt(engine.system<rt::PhysicsWorld>(), world, play().ironLayerMask, 0).plates)
            gameCovers |= c->gameObject().GetComponent<Iron>() == &ironHere;
          EXPECT_EQ(modelCovers, gameCovers) << where << ": plate " << reading.irons[i] << " edge " << e << " at "
                                             << d << " m from its outline";
        }
      }
    }
  }

  std::string source;
  puzzle::LevelData data;
};

TEST_P(RulesModelAgreementTest, RandomMovesOfTheModelPlayTheSameInTheGame) {
  const puzzle::RulesModel model(data);
  puzzle::State s = model.Initial();
  std::mt19937 random(uint32_t(GetParam().index * 7 + int(GetParam().list)));
  std::vector<puzzle::Move> legal;
  for (int move = 0; move < kMovesPerLevel && !model.Won(s); ++move) {
    const std::string where = source + " after " + std::to_string(move) + " moves";
    ASSERT_TRUE(Settle()) << where << ": the board did not come to rest";
    ExpectSameAllowed(model, s, where);
    ExpectSameBoard(model, s, where);

    // The board read from the middle of play, as the hint and the outlook read it.
    const std::optional<BoardReading> reading = ReadBoard(level(), engine.camera());
    ASSERT_TRUE(reading) << where << ": the board at rest could not be read";
    ExpectSameCoverNearEdges(*reading, where);
    const puzzle::RulesModel read(reading->level, reading->links, reading->held);
    ExpectSameAllowed(read, read.Initial(), where + " (read board)");

    // A move both models rely on, from the read board's.
    read.LegalMoves(read.Initial(), legal);
    std::vector<puzzle::Move> sure;
    for (const puzzle::Move& m : legal) {
      puzzle::MoveEffects effects, readEffects;
      model.Apply(s, m, &effects);
      read.Apply(read.Initial(), m, &readEffects);
      if (model.IsLegal(s, m) && !effects.ambiguous && !readEffects.ambiguous) sure.push_back(m);
    }
    if (sure.empty()) break;
    const puzzle::Move m = sure[std::uniform_int_distribution<size_t>(0, sure.size() - 1)(random)];
    const puzzle::State predicted = read.Apply(read.Initial(), m);
    s = model.Apply(s, m);
    Move(m.from, m.to, 0);

    ASSERT_TRUE(Settle()) << where << ": the board did not come to rest after " << m.from << " -> " << m.to;
    for (size_t i = 0; i < reading->irons.size(); ++i)
      EXPECT_EQ(predicted.Pose(int(i)) == puzzle::kFallen, iron(reading->irons[i]).HoleHasScrew() == 0)
          << where << ", read board: plate " << reading->irons[i] << " fallen after " << m.from << " -> " << m.to;
    EXPECT_EQ(predicted.screws, s.screws) << where << ", read board: screws after " << m.from << " -> " << m.to;
  }
  ExpectSameBoard(model, s, source + " at the end");
}

INSTANTIATE_TEST_SUITE_P(Shipped, RulesModelAgreementTest, ::testing::ValuesIn(Levels()), [](const auto& info) {
  return std::string(puzzle::LevelListFolder(info.param.list)) + "_" + std::to_string(info.param.index + 1);
});

}  // namespace
}  // namespace boltfall::test
