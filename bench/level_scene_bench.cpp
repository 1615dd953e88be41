// The largest normal level, against bare baselines doing the same work by the least means:
// - a scene change into it (the Game scene built, the level copied and wired, its first frame)
//   beside a bare parse of its level file plus creating its bodies in a fresh Box2D world;
// - one frame of its board in play, in the frames right after two solution moves, while plates
//   swing, beside a bare Box2D step of the same bodies as the game has then: each plate as its own
//   convex pieces with its hole sensors, static, hinged or free as the game holds it, with the
//   game's velocities, damping and sleep state and the board's gravity, the holes and the counting
//   trigger, plate outlines meeting nothing but the trigger and plate holes nothing, as in the
//   game. Both time the same windows of frames, each from the same start, so neither times a board
//   that has come to rest, and each window starts as the game's does: the moves' input handled and
//   the bodies' pairs in the broad phase already found, after a rest of the same length.
// Every pair is the median of the same repetitions of the same count, so a burst of load on a
// shared machine moves one repetition, not the ratio. Prints both ratios.
#include <box2d/box2d.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/headless_game.h"
#include "bench/ratio_main.h"
#include "puzzle/board_layers.h"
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
constexpr int kWindowFrames = 120;     // frames timed after the moves: the swing, until plates rest
constexpr int kWindows = 5;            // windows timed per repetition, each from a fresh start of the level
constexpr int kFrameRepetitions = 15;
constexpr int kSceneChanges = 60, kRepetitions = 21;
constexpr int kVelocityIterations = 8, kPositionIterations = 3;  // the game's solver passes
constexpr float kGravityY = -boltfall::kBoardGravity;  // the board's gravity, m/s^2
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
  rt::Vec2 velocity;             // metres per second
  float degreesPerSecond = 0;
  float linearDamping = 0, angularDamping = 0, gravityScale = 1;
  bool awake = true;
  bool hinged = false;
  rt::Vec2 pin;  // world point of the hinge
  bool operator==(const PlateState&) const = default;
};

b2Body* AddBody(b2World& world, b2BodyType type, rt::Vec2 at, float degrees = 0) {
  b2BodyDef def;
  def.type = type;
  def.position = {at.x, at.y};
  def.angle = degrees * rt::kDegToRad;
  return world.CreateBody(&def);
}

b2Body* AddPlateBody(b2World& world, const PlateState& s) {
  b2BodyDef def;
  def.type = s.type == rt::RigidbodyType2D::Static ? b2_staticBody : b2_dynamicBody;
  def.position = {s.position.x, s.position.y};
  def.angle = s.degrees * rt::kDegToRad;
  def.linearVelocity = {s.velocity.x, s.velocity.y};
  def.angularVelocity = s.degreesPerSecond * rt::kDegToRad;
  def.linearDamping = s.linearDamping;
  def.angularDamping = s.angularDamping;
  def.gravityScale = s.gravityScale;
  def.awake = s.awake;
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
    PlateState s;
    s.position = p.position;
    s.degrees = p.rotation;
    if (i < states.size()) s = states[i];
    b2Body* body = AddPlateBody(world, s);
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
    // Plate holes meet nothing, as in the game: only the outline meets the counting trigger.
    for (rt::Vec2 h : puzzle::PlateHoles(p)) AddCircle(body, h, puzzle::kPlateHoleRadius, true, kFixedBits, 0);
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

// The game on the largest level, in a fresh data folder, timed as in a window: the outlook's
// searches and the pictures on their threads.
class LargestLevelGame {
 public:
  LargestLevelGame() : dir_(TempDir()) {
    engine.scenes().LoadScene(boltfall::WireHeadlessGame(engine, dir_, 0, LevelName(LargestLevel())));
    engine.SetWorkInFrame(false);
    engine.Frame(kFrame);
  }
  ~LargestLevelGame() {
    engine.NotifyQuit();
    std::filesystem::remove_all(dir_);
  }
  rt::Engine engine;

 private:
  std::filesystem::path dir_;
};

// One timed scene change, a function of its own so a profiler can count exactly the timed work.
[[gnu::noinline]] void TimedSceneChange(rt::Engine& engine) {
  engine.scenes().LoadScene("Game");
  engine.Frame(kFrame);
  benchmark::ClobberMemory();
}

void BM_LevelSceneChange(benchmark::State& state) {
  LargestLevelGame game;
  for (auto _ : state) TimedSceneChange(game.engine);
}
BENCHMARK(BM_LevelSceneChange)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSceneChanges)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();

[[gnu::noinline]] void TimedParseAndBodies(const std::string& json, const puzzle::LevelData& level) {
  benchmark::DoNotOptimize(nlohmann::json::parse(json));
  b2World world({0, kGravityY});
  AddLevelBodies(world, level, {});
  benchmark::DoNotOptimize(world.GetBodyCount());
}

void BM_BareParseAndBodies(benchmark::State& state) {
  const std::filesystem::path file = boltfall::ShippedGameData() / "levels" / (LevelName(LargestLevel()) + ".json");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  const puzzle::LevelData& level = Levels()[LargestLevel()];
  for (auto _ : state) TimedParseAndBodies(json, level);
}
BENCHMARK(BM_BareParseAndBodies)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSceneChanges)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly();


// Starts the level afresh and plays its first moves as a player would, so some plates hang on one
// screw and swing; returns how the game holds each plate then. The frame after the last tap
// handles its release, which belongs to the move, not to the swing.
std::vector<PlateState> StartSwing(rt::Engine& engine, int index) {
  engine.scenes().LoadScene("Game");
  for (int i = 0; i < kSettleFrames; ++i) engine.Frame(kFrame);
  const auto& solution = Levels()[index].solution;
  boltfall::SolutionPlayer player({solution.begin(), solution.begin() + std::min<size_t>(kMovesBeforeTiming, solution.size())});
  for (int i = 0; i < 600 && !player.finished(); ++i) {
    if (auto tap = player.NextTap(engine)) engine.input().QueuePointerDown(*tap);
    engine.Frame(kFrame);
    engine.input().QueuePointerUp(engine.input().mousePosition());
  }
  engine.Frame(kFrame);
  std::vector<PlateState> plates;
  for (const rt::Ref<boltfall::Iron>& iron : boltfall::LevelManager::Ins().currentLevel->irons) {
    PlateState s;
    if (iron && iron->rb) {
      const rt::Rigidbody2D& rb = *iron->rb;
      s.type = rb.bodyType();
      s.position = iron->transform().position().xy();
      s.degrees = iron->transform().rotation();
      s.velocity = rb.velocity();
      s.degreesPerSecond = rb.angularVelocity();
      s.linearDamping = rb.linearDamping();
      s.angularDamping = rb.angularDamping();
      s.gravityScale = rb.gravityScale();
      s.awake = !rb.IsSleeping();
      s.hinged = iron->hinge && iron->hinge->enabled() && s.type == rt::RigidbodyType2D::Dynamic;
      if (s.hinged) s.pin = iron->transform().TransformPoint(iron->hinge->anchor());
    }
    plates.push_back(s);
  }
  return plates;
}

// How the game holds each plate when a window starts. The game plays the same every time, so every
// window starts alike; the game's case checks that of each of its windows. Made with no other game
// alive, so either case may run first.
const std::vector<PlateState>& SwingStart() {
  static const std::vector<PlateState> plates = [] {
    LargestLevelGame game;
    return StartSwing(game.engine, LargestLevel());
  }();
  return plates;
}

// Both cases rest a moment before each window, as a game does between frames. Without it, on a busy
// machine the scheduler took the processor away for whole ticks in the game's windows only: they
// came after milliseconds of level start on the processor, the bare step's after microseconds.
void RestBeforeWindow() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// One timed frame, a function of its own so a profiler can count exactly the timed frames.
[[gnu::noinline]] void TimedFrame(rt::Engine& engine) {
  engine.Frame(kFrame);
  benchmark::ClobberMemory();  // no tail call: the profiler sees the frame end here
}

void BM_LevelFrame(benchmark::State& state) {
  const std::vector<PlateState>& start = SwingStart();
  LargestLevelGame game;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % kWindowFrames == 0) {
      state.PauseTiming();
      if (StartSwing(game.engine, LargestLevel()) != start) state.SkipWithError("a window started otherwise than the bare step's");
      RestBeforeWindow();
      state.ResumeTiming();
    }
    TimedFrame(game.engine);
  }
  if (boltfall::LevelManager::Ins().outcome != boltfall::LevelOutcome::None) state.SkipWithError("level ended");
  int moving = 0;
  for (const PlateState& s : start) moving += s.type == rt::RigidbodyType2D::Dynamic && s.awake;
  state.counters["moving_plates"] = moving;
}
BENCHMARK(BM_LevelFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kWindows * kWindowFrames)
    ->Repetitions(kFrameRepetitions)
    ->ReportAggregatesOnly();

// One timed step, for the profiler as above.
[[gnu::noinline]] void TimedStep(b2World& world) {
  world.Step(kFrame, kVelocityIterations, kPositionIterations);
  benchmark::ClobberMemory();
}

void BM_BareBox2DStep(benchmark::State& state) {
  const std::vector<PlateState>& start = SwingStart();
  std::unique_ptr<b2World> world;
  int step = 0;
  for (auto _ : state) {
    if (step++ % kWindowFrames == 0) {
      state.PauseTiming();
      world = std::make_unique<b2World>(b2Vec2{0, kGravityY});
      AddLevelBodies(*world, Levels()[LargestLevel()], start);
      // A step of no time pairs the new bodies in the broad phase and moves nothing: the game's
      // world found its pairs when its bodies came, before its window.
      world->Step(0, kVelocityIterations, kPositionIterations);
      RestBeforeWindow();
      state.ResumeTiming();
    }
    TimedStep(*world);
  }
}
BENCHMARK(BM_BareBox2DStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kWindows * kWindowFrames)
    ->Repetitions(kFrameRepetitions)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  spdlog::set_level(spdlog::level::warn);  // time the game, not the terminal printing its info lines
  std::printf("largest normal level: %s (%zu plates, %zu holes)\n", LevelName(LargestLevel()).c_str(),
              Levels()[LargestLevel()].plates.size(), Levels()[LargestLevel()].holes.size());
  const std::string iterations = "/iterations:" + std::to_string(kWindows * kWindowFrames) + "/repeats:" + std::to_string(kFrameRepetitions);
  const std::string frame = "BM_LevelFrame" + iterations, step = "BM_BareBox2DStep" + iterations;
  const std::string repeated = "/iterations:" + std::to_string(kSceneChanges) + "/repeats:" + std::to_string(kRepetitions);
  const std::string change = "BM_LevelSceneChange" + repeated, parse = "BM_BareParseAndBodies" + repeated;
  return bench::RunWithRatios(argc, argv,
                              {{change.c_str(), parse.c_str(), "level scene change / bare parse and bodies (medians)"},
                               {frame.c_str(), step.c_str(), "level frame / bare Box2D step (medians)"}});
}
