// The largest normal level: a scene change into it (the Game scene built, the level template
// copied and wired, its first frame run) beside a bare parse of its level file, and one frame of
// its board in play beside a bare Box2D step of the same bodies; prints both ratios.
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
#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "puzzle/solution_player.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kSettleFrames = 120;     // frames before timing: the level loaded and the fade gone
constexpr int kMovesBeforeTiming = 2;  // solution moves played first, so plates swing
constexpr float kHoleRadius = 0.2f;    // metres, the sensor circle of a hole
constexpr int kVelocityIterations = 8, kPositionIterations = 3;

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

void BM_BareLevelFileParse(benchmark::State& state) {
  const std::filesystem::path file = boltfall::ShippedGameData() / "levels" / (LevelName(LargestLevel()) + ".json");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(json));
}
BENCHMARK(BM_BareLevelFileParse)->Unit(benchmark::kMicrosecond);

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
  for (auto _ : state) engine.Frame(kFrame);
  if (boltfall::LevelManager::Ins().outcome != boltfall::LevelOutcome::None) state.SkipWithError("level ended");
  engine.NotifyQuit();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// The plate's bounding half size, metres.
b2Vec2 HalfSize(const puzzle::PlateData& p) {
  const puzzle::PlateShape& s = p.shape;
  b2Vec2 half{0.5f, 0.5f};
  switch (s.kind) {
    case puzzle::ShapeKind::Capsule: half = {s.length / 2, s.radius}; break;
    case puzzle::ShapeKind::RoundedRect: half = {s.width / 2, s.height / 2}; break;
    case puzzle::ShapeKind::Circle: half = {s.radius, s.radius}; break;
    case puzzle::ShapeKind::Polygon:
      half = {0, 0};
      for (rt::Vec2 v : s.points) half = {std::max(half.x, std::abs(v.x)), std::max(half.y, std::abs(v.y))};
      break;
  }
  return {std::max(half.x * p.scale.x, 0.05f), std::max(half.y * p.scale.y, 0.05f)};
}

// The same level's bodies in a bare world: every plate a box of its size hinged at its first hole
// (all swinging, more work than the game's board where most plates are held fast), every hole a
// static sensor circle.
void BM_BareBox2DStep(benchmark::State& state) {
  const puzzle::LevelData& level = Levels()[LargestLevel()];
  b2World world({0, -9.81f});
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  for (const puzzle::HoleData& h : level.holes) {
    b2BodyDef def;
    def.position = {h.position.x, h.position.y};
    b2CircleShape circle;
    circle.m_radius = kHoleRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.isSensor = true;
    world.CreateBody(&def)->CreateFixture(&fixture);
  }
  for (const puzzle::PlateData& p : level.plates) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {p.position.x, p.position.y};
    def.angle = p.rotation * b2_pi / 180;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    const b2Vec2 half = HalfSize(p);
    box.SetAsBox(half.x, half.y);
    body->CreateFixture(&box, 1);
    b2RevoluteJointDef hinge;
    const rt::Vec2 pin = p.holes.empty() ? rt::Vec2{half.x * 0.8f, 0} : p.holes.front();
    hinge.Initialize(ground, body, body->GetWorldPoint({pin.x * p.scale.x, pin.y * p.scale.y}));
    world.CreateJoint(&hinge);
  }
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
                              {{"BM_LevelSceneChange", "BM_BareLevelFileParse", "level scene change / bare file parse"},
                               {"BM_LevelFrame", "BM_BareBox2DStep", "level frame / bare Box2D step"}});
}
