// Time to draw one hint picture (a shipped level of eight moves: board, holes, plates, screws,
// numbered arrows) beside a bare loop that writes the rounded board's coverage once into RGBA
// bytes of the same picture size; prints the ratio of the two. The picture of the board as it
// stands, asked for partway through a level, finds the board of the level's own picture drawn
// (BM_HintPicture); the first picture of a level whose board differs from the last level's draws
// its board too (BM_HintPictureOfANewBoard, every picture after one of another board).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "boosters/hint_picture.h"
#include "puzzle/level_data.h"

namespace {

const puzzle::LevelData& Level() {
  static const puzzle::LevelData level =
      puzzle::LoadLevelFile(std::string(BOLTFALL_SOURCE_DIR) + "/data/levels/normal/030.json", "normal/030.json");
  return level;
}

void BM_HintPicture(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(boltfall::HintSprite(Level()));
}
BENCHMARK(BM_HintPicture)->Unit(benchmark::kMillisecond);

// A shipped level whose board is not the one of Level().
const puzzle::LevelData& OtherBoardLevel() {
  static const puzzle::LevelData level = [] {
    for (int i = 1;; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "normal/%03d.json", i);
      puzzle::LevelData l = puzzle::LoadLevelFile(std::string(BOLTFALL_SOURCE_DIR) + "/data/levels/" + name, name);
      if (l.board.width != Level().board.width || l.board.height != Level().board.height) return l;
    }
  }();
  return level;
}

void BM_HintPictureOfANewBoard(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    benchmark::DoNotOptimize(boltfall::HintSprite(OtherBoardLevel()));
    state.ResumeTiming();
    benchmark::DoNotOptimize(boltfall::HintSprite(Level()));
  }
}
BENCHMARK(BM_HintPictureOfANewBoard)->Unit(benchmark::kMillisecond);

// The least a picture of that size needs: one pass of anti-aliased board coverage into bytes.
void BM_BareBoardPass(benchmark::State& state) {
  const puzzle::BoardData& b = Level().board;
  const float ppm = boltfall::kHintPixelsPerMetre, margin = boltfall::kHintMargin * ppm;
  const int w = int(std::ceil((b.width + 2 * boltfall::kHintMargin) * ppm));
  const int h = int(std::ceil((b.height + 2 * boltfall::kHintMargin) * ppm));
  const float hx = b.width * ppm / 2, hy = b.height * ppm / 2, r = b.cornerRadius * ppm;
  for (auto _ : state) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float px = std::fabs(x + 0.5f - margin - hx) - (hx - r), py = std::fabs(y + 0.5f - margin - hy) - (hy - r);
        const float d = std::hypot(std::max(px, 0.f), std::max(py, 0.f)) + std::min(std::max(px, py), 0.f) - r;
        const float cov = std::clamp(0.5f - d, 0.f, 1.f);
        uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = uint8_t(86 * cov), p[1] = uint8_t(119 * cov), p[2] = uint8_t(154 * cov), p[3] = uint8_t(255 * cov);
      }
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_BareBoardPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_HintPicture", "BM_BareBoardPass", "hint picture / one bare board pass"},
                               {"BM_HintPictureOfANewBoard", "BM_BareBoardPass", "hint picture of a new board / one bare board pass"}});
}
