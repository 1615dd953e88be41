// One game frame of the largest shipped level (tap handling, every plate's hold, the defeat test,
// the counting trigger, physics) beside a bare Box2D world stepping the same bodies once; prints
// the ratio of the two.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/ratio_main.h"
#include "puzzle/iron.h"
#include "puzzle/level.h"
#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "puzzle/level_manager.h"
#include "runtime/core/engine.h"
#include "runtime/io/memory_prefs.h"
#include "scenes/game_scene.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kWarmUpFrames = 120;  // the fade-in and the first settling of hanging plates
const std::string kData = std::string(BOLTFALL_SOURCE_DIR) + "/data";

// The shipped level with the most plates, then the most holes.
boltfall::LevelChoice LargestLevel(puzzle::LevelData& out) {
  boltfall::LevelChoice best;
  size_t bestPlates = 0, bestHoles = 0;
  for (puzzle::LevelList list : {puzzle::LevelList::Normal, puzzle::LevelList::Hard, puzzle::LevelList::Challenge,
                                 puzzle::LevelList::SuperHard}) {
    if (!std::filesystem::is_directory(kData + "/levels/" + puzzle::LevelListFolder(list))) continue;
    const std::vector<puzzle::LevelData> levels = puzzle::LoadLevelList(kData + "/levels", list);
    for (size_t i = 0; i < levels.size(); ++i) {
      const puzzle::LevelData& l = levels[i];
      if (l.plates.size() > bestPlates || (l.plates.size() == bestPlates && l.holes.size() > bestHoles)) {
        bestPlates = l.plates.size(), bestHoles = l.holes.size();
        best = {list, int(i)};
        out = l;
      }
    }
  }
  return best;
}

puzzle::LevelData gLevel;
const boltfall::LevelChoice gChoice = LargestLevel(gLevel);

void BM_LevelFrame(benchmark::State& state) {
  rt::Engine engine;
  engine.services().prefs = std::make_shared<rt::MemoryPreferenceStore>();
  boltfall::RegisterGameScene(engine, {kData + "/levels", kData + "/catalogue.json", gChoice, false});
  engine.scenes().LoadScene("Game");
  for (int i = 0; i < kWarmUpFrames; ++i) engine.Frame(kFrame);
  // A tap on every frame: the move rules query the board each time.
  const rt::Vec2 tap = engine.camera().WorldToScreenPoint(gLevel.holes[0].position);
  bool down = false;
  for (auto _ : state) {
    if (down) engine.input().QueuePointerUp(tap);
    else engine.input().QueuePointerDown(tap);
    down = !down;
    engine.Frame(kFrame);
  }
  state.counters["plates"] = double(gLevel.plates.size());
}
BENCHMARK(BM_LevelFrame);

// The same plates (outline pieces and plate-hole sensors), holes and counting trigger in a bare
// world, plates fixed as the set-up leaves them.
void BM_BareBox2DStep(benchmark::State& state) {
  b2World world(b2Vec2(0, -35));
  for (const puzzle::HoleData& hole : gLevel.holes) {
    b2BodyDef def;
    def.position = {hole.position.x, hole.position.y};
    b2CircleShape circle;
    circle.m_radius = puzzle::kHoleRadius;
    world.CreateBody(&def)->CreateFixture(&circle, 0);
  }
  for (const puzzle::PlateData& plate : gLevel.plates) {
    const puzzle::Pose pose = puzzle::InitialPose(plate);
    b2BodyDef def;
    def.position = {pose.position.x, pose.position.y};
    def.angle = pose.rotation * rt::kDegToRad;
    b2Body* body = world.CreateBody(&def);
    for (const puzzle::Polygon& piece : puzzle::ConvexPieces(puzzle::PlateOutline(plate))) {
      b2Vec2 points[b2_maxPolygonVertices];
      for (size_t i = 0; i < piece.size(); ++i) points[i] = {piece[i].x, piece[i].y};
      b2PolygonShape shape;
      shape.Set(points, int(piece.size()));
      body->CreateFixture(&shape, 1);
    }
    for (rt::Vec2 h : puzzle::PlateHoles(plate)) {
      b2CircleShape circle;
      circle.m_p = {h.x, h.y};
      circle.m_radius = puzzle::kPlateHoleRadius;
      b2FixtureDef sensor;
      sensor.shape = &circle;
      sensor.isSensor = true;
      body->CreateFixture(&sensor);
    }
  }
  b2BodyDef triggerDef;
  triggerDef.position = {gLevel.countingTrigger.center.x, gLevel.countingTrigger.center.y};
  b2PolygonShape box;
  box.SetAsBox(gLevel.countingTrigger.size.x / 2, gLevel.countingTrigger.size.y / 2);
  b2FixtureDef trigger;
  trigger.shape = &box;
  trigger.isSensor = true;
  world.CreateBody(&triggerDef)->CreateFixture(&trigger);
  for (int i = 0; i < kWarmUpFrames; ++i) world.Step(kFrame, 8, 3);
  for (auto _ : state) world.Step(kFrame, 8, 3);
}
BENCHMARK(BM_BareBox2DStep);

}  // namespace

int main(int argc, char** argv) {
  std::printf("largest level: %s (%zu plates, %zu holes)\n", gLevel.source.c_str(), gLevel.plates.size(),
              gLevel.holes.size());
  return bench::RunWithRatios(argc, argv, {{"BM_LevelFrame", "BM_BareBox2DStep", "level frame / bare Box2D step"}});
}
