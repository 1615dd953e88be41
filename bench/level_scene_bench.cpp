// The largest normal level, against bare baselines doing the same work by the least means:
// - a scene change into it (the Game scene built, the level copied and wired, its first frame)
//   beside a bare parse of its level file plus creating its bodies in a fresh Box2D world;
// - one frame of its board in play, two solution moves in so that plates swing, beside a bare
//   Box2D step of the same bodies as the game has then: each plate as its own convex pieces with
//   its hole sensors, static, hinged or free as the game holds it, the holes and the counting
//   trigger, plates meeting nothing but the trigger as in the game.
// Prints both ratios.
#include <box2d/box2d.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/headless_game.h"
#include "bench/ratio_main.h"
#include "puzzle/iron.h"
#include "puzzle/level.h"
#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "puzzle/level_manager.h"
#include "puzzle/solution_player.h"
#include "runtime/physics/physics_hinge_joint.h"
#include "runtime/physics/physics_rigidbody.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kSettleFrames = 120;     // frames before timing: the level loaded and the fade gone
constexpr int kMovesBeforeTiming = 2;  // solution moves played first, so plates swing
constexpr int kVelocityIterations = 8, kPositionIterations = 3;  // the game's solver passes
constexpr float kGravityY = -9.81f;
constexpr uint16_t kPlateBits = 0x1, kTriggerBits = 0x2, kFixedBits = 0x4;

const std::vector<puzzle::LevelData>& Levels() {
  static const auto levels =
      puzzle::LoadLevelList((boltfall::ShippedGameData() / "levels").string(), puzzle::LevelList::Normal);
  return levels;
}

// The level with the most pieces: plates first, then holes.
int LargestLevel() {
  const auto& levels = Levels();
  auto size = [](const puzzle::LevelData& l) { return l.plates.size() * 1000 + l.holes.size(); };
  return int(std::max_element(levels.begin(), levels.end(),
                              [&](const auto& a, const auto& b) { return size(a) < size(b); }) -
             levels.begin());
}

std::string LevelName(int index) {
  char name[32];
  std::snprintf(name, sizeof name, "normal/%03d", index + 1);
  return name;
}

std::filesystem::path TempDir() {
  char name[] = "/tmp/boltfall-level-bench-XXXXXX";
  return ::mkdtemp(name) ? std::filesystem::path(name) : std::filesystem::path();
}

// How the game holds one plate at the moment the frames are timed.
struct PlateState {
  rt::RigidbodyType2D type = rt::RigidbodyType2D::Static;
  rt::Vec2 position;
  float degrees = 0;
  bool hinged = false;
  rt::Vec2 pin;  // world point of the hinge
};

b2Body* AddBody(b2World& world, b2BodyType type, rt::Vec2 at, float degrees = 0) {
  b2BodyDef def;
  def.type = type;
  def.position = {at.x, at.y};
  def.angle = degrees * rt::kDegToRad;
  return world.CreateBody(&def);
}

void AddCircle(b2Body* body, rt::Vec2 centre, float radius, bool sensor, uint16_t category, uint16_t mask) {
  b2CircleShape circle;
  circle.m_p = {centre.x, centre.y};
  circle.m_radius = radius;
  b2FixtureDef def;
  def.shape = &circle;
  def.isSensor = sensor;
  def.density = sensor ? 0 : 1;
  def.filter.categoryBits = category;
  def.filter.maskBits = mask;
  body->CreateFixture(&def);
}

// The level's bodies in a bare world, plates as `states` say (all static when empty).
void AddLevelBodies(b2World& world, const puzzle::LevelData& level, const std::vector<PlateState>& states) {
  b2Body* ground = AddBody(world, b2_staticBody, {});
  for (const puzzle::HoleData& h : level.holes) AddCircle(AddBody(world, b2_staticBody, h.position), {}, puzzle::kHoleRadius, false, kFixedBits, 0);
  for (size_t i = 0; i < level.plates.size(); ++i) {
    const puzzle::PlateData& p = level.plates[i];
    PlateState s{rt::RigidbodyType2D::Static, p.position, p.rotation};
    if (i < states.size()) s = states[i];
    b2Body* body = AddBody(world, s.type == rt::RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody, s.position, s.degrees);
    for (const puzzle::Polygon& piece : puzzle::ConvexPieces(puzzle::PlateOutline(p))) {
      b2Vec2 points[b2_maxPolygonVertices];
      for (size_t k = 0; k < piece.size(); ++k) points[k] = {piece[k].x, piece[k].y};
      b2PolygonShape shape;
      shape.Set(points, int(piece.size()));
      b2FixtureDef def;
      def.shape = &shape;
      def.density = 1;
      def.filter.categoryBits = kPlateBits;
      def.filter.maskBits = kTriggerBits;
      body->CreateFixture(&def);
    }
    for (rt::Vec2 h : puzzle::PlateHoles(p)) AddCircle(body, h, puzzle::kPlateHoleRadius, true, kPlateBits, kTriggerBits);
    if (s.hinged) {
      b2RevoluteJointDef hinge;
      hinge.Initialize(ground, body, {s.pin.x, s.pin.y});
      world.CreateJoint(&hinge);
    }
  }
  b2Body* trigger = AddBody(world, b2_staticBody, level.countingTrigger.center);
  b2PolygonShape box;
  box.SetAsBox(level.countingTrigger.size.x / 2, level.countingTrigger.size.y / 2);
  b2FixtureDef def;
  def.shape = &box;
  def.isSensor = true;
  def.filter.categoryBits = kTriggerBits;
  def.filter.maskBits = kPlateBits;
  trigger->CreateFixture(&def);
}

void BM_LevelSceneChange(benchmark::State& state) {
  const std::filesystem::path dir = TempDir();
  rt::Engine engine;
  engine.scenes().LoadScene(boltfall::WireHeadlessGame(engine, dir, 0, LevelName(LargestLevel())));
  engine.Frame(kFrame);
  for (auto _ : state) {
    engine.scenes().LoadScene("Game");
    engine.Frame(kFrame);
  }
  engine.NotifyQuit();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelSceneChange)->Unit(benchmark::kMicrosecond);

void BM_BareParseAndBodies(benchmark::State& state) {
  const std::filesystem::path file = boltfall::ShippedGameData() / "levels" / (LevelName(LargestLevel()) + ".json");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  const puzzle::LevelData& level = Levels()[LargestLevel()];
  for (auto _ : state) {
    benchmark::DoNotOptimize(nlohmann::json::parse(json));
    b2World world({0, kGravityY});
    AddLevelBodies(world, level, {});
    benchmark::DoNotOptimize(world.GetBodyCount());
  }
}
BENCHMARK(BM_BareParseAndBodies)->Unit(benchmark::kMicrosecond);

std::vector<PlateState> gPlates;  // the game's plates as the timed frames found them

void BM_LevelFrame(benchmark::State& state) {
  const std::filesystem::path dir = TempDir();
  rt::Engine engine;
  const int index = LargestLevel();
  engine.scenes().LoadScene(boltfall::WireHeadlessGame(engine, dir, 0, LevelName(index)));
  for (int i = 0; i < kSettleFrames; ++i) engine.Frame(kFrame);
  // Play the first moves as a player would, so some plates hang on one screw and swing.
  const auto& solution = Levels()[index].solution;
  boltfall::SolutionPlayer player({solution.begin(), solution.begin() + std::min<size_t>(kMovesBeforeTiming, solution.size())});
  for (int i = 0; i < 600 && !player.finished(); ++i) {
    if (auto tap = player.NextTap(engine)) engine.input().QueuePointerDown(*tap);
    engine.Frame(kFrame);
    engine.input().QueuePointerUp(engine.input().mousePosition());
  }
  gPlates.clear();
  for (const rt::Ref<boltfall::Iron>& iron : boltfall::LevelManager::Ins().currentLevel->irons) {
    PlateState s;
    if (iron && iron->rb) {
      s.type = iron->rb->bodyType();
      s.position = iron->transform().position().xy();
      s.degrees = iron->transform().rotation();
      s.hinged = iron->hinge && iron->hinge->enabled() && s.type == rt::RigidbodyType2D::Dynamic;
      if (s.hinged) s.pin = iron->transform().TransformPoint(iron->hinge->anchor());
    }
    gPlates.push_back(s);
  }
  int moving = 0;
  for (const PlateState& s : gPlates) moving += s.type == rt::RigidbodyType2D::Dynamic;
  for (auto _ : state) engine.Frame(kFrame);
  if (boltfall::LevelManager::Ins().outcome != boltfall::LevelOutcome::None) state.SkipWithError("level ended");
  state.counters["moving_plates"] = moving;
  engine.NotifyQuit();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state) {
  if (gPlates.empty()) {
    state.SkipWithError("run BM_LevelFrame first: it finds how the game holds each plate");
    return;
  }
  b2World world({0, kGravityY});
  AddLevelBodies(world, Levels()[LargestLevel()], gPlates);
  for (auto _ : state) world.Step(kFrame, kVelocityIterations, kPositionIterations);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  spdlog::set_level(spdlog::level::warn);  // time the game, not the terminal printing its info lines
  std::printf("largest normal level: %s (%zu plates, %zu holes)\n", LevelName(LargestLevel()).c_str(),
              Levels()[LargestLevel()].plates.size(), Levels()[LargestLevel()].holes.size());
  return bench::RunWithRatios(argc, argv,
                              {{"BM_LevelSceneChange", "BM_BareParseAndBodies", "level scene change / bare parse and bodies"},
                               {"BM_LevelFrame", "BM_BareBox2DStep", "level frame / bare Box2D step"}});
}
