// One tween tick of 1,000 endless back-and-forth local moves beside a bare loop that does the same
// arithmetic (advance, pass, yoyo, out-quad ease, write the position); prints the ratio of the two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ratio_main.h"
#include "runtime/anim/tween_manager.h"
#include "runtime/core/engine.h"

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kTweens = 1000;
constexpr float kPassSeconds = 0.4f;

void BM_TweenTick(benchmark::State& state) {
  rt::Engine engine;
  for (int i = 0; i < kTweens; ++i) {
    rt::GameObject* go = engine.CreateObject("arrow");
    engine.system<rt::TweenManager>().LocalMove(go->transform(), {0, -0.4f, 0}, kPassSeconds).SetLoops(-1, rt::LoopType::Yoyo);
  }
  for (auto _ : state) engine.system<rt::TweenManager>().Tick(kFrame, kFrame);
}
BENCHMARK(BM_TweenTick);

void BM_BareYoyoLoop(benchmark::State& state) {
  struct Move {
    rt::Vec3 from, to;
    double elapsed = 0;
  };
  std::vector<Move> moves(kTweens, Move{{0, 0, 0}, {0, -0.4f, 0}});
  std::vector<rt::Vec3> positions(kTweens);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      Move& m = moves[i];
      m.elapsed += kFrame;
      const int pass = static_cast<int>(std::floor(m.elapsed / kPassSeconds));
      float t = static_cast<float>((m.elapsed - pass * double(kPassSeconds)) / kPassSeconds);
      if (pass % 2 == 1) t = 1 - t;
      positions[i] = rt::Vec3::Lerp(m.from, m.to, t * (2 - t));
    }
    benchmark::DoNotOptimize(positions.data());
  }
}
BENCHMARK(BM_BareYoyoLoop);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_TweenTick", "BM_BareYoyoLoop", "tween tick / bare yoyo loop"}});
}
