// Time to rasterise one 128 x 128 anti-aliased sprite (shadow, gradient fill, rim, highlight)
// with the art rasteriser, beside a bare loop that writes the same disc's coverage straight into
// RGBA bytes; and the time to draw one plate picture of normal/061 (its plates in turn) beside one
// bare pass of a capsule's coverage over a picture of the same size. Prints both ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "puzzle/board_art.h"
#include "puzzle/level_data.h"
#include "runtime/render/art_image.h"

namespace {

constexpr int kSize = 128;  // pixels per side of a typical sprite
constexpr float kRadius = 56;

void BM_ArtSprite(benchmark::State& state) {
  for (auto _ : state) {
    rt::ArtImage img(kSize, kSize);
    rt::Shape disc = rt::Shape::Circle({64, 62}, kRadius);
    img.Shadow(disc, {0, 4}, 4, rt::Color(0, 0, 0, 0.35f));
    img.Fill(disc, rt::Paint::Radial({56, 50}, 70, rt::Color::Rgb(0xF2F4F8), rt::Color::Rgb(0x8A94A6)));
    img.Rim(disc, 3, rt::Color::Rgb(0x5A6376));
    img.Highlight(disc, 6, 20, rt::Color(1, 1, 1, 0.4f));
    benchmark::DoNotOptimize(img.ToSprite("screw"));
  }
}
BENCHMARK(BM_ArtSprite);

// The least the same work needs: four passes of disc coverage blended into bytes.
void BM_BareDiscPasses(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4, 0);
    for (int pass = 0; pass < 4; ++pass)
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          float dx = x + 0.5f - 64, dy = y + 0.5f - 62;
          float cov = std::clamp(0.5f - (std::sqrt(dx * dx + dy * dy) - kRadius), 0.f, 1.f);
          uint8_t* p = &rgba[(size_t(y) * kSize + x) * 4];
          p[3] = uint8_t(std::max<float>(p[3], cov * 255));
          p[0] = uint8_t(p[0] * (1 - cov) + 200 * cov);
        }
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_BareDiscPasses);

const std::vector<puzzle::PlateData>& Plates() {
  static const std::vector<puzzle::PlateData> plates =
      puzzle::LoadLevelFile(std::string(BOLTFALL_SOURCE_DIR) + "/data/levels/normal/061.json", "normal/061.json").plates;
  return plates;
}

void BM_PlatePicture(benchmark::State& state) {
  size_t next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(boltfall::DrawPlateSprite(Plates()[next++ % Plates().size()]));
}
BENCHMARK(BM_PlatePicture)->Unit(benchmark::kMillisecond);

// The least a plate picture needs: one pass of a capsule's anti-aliased coverage into the bytes of
// a picture as large as the average plate picture of the level.
void BM_BarePlatePass(benchmark::State& state) {
  double area = 0;
  for (const puzzle::PlateData& p : Plates()) {
    const rt::SpritePtr picture = boltfall::DrawPlateSprite(p);
    area += double(picture->rect.w) * picture->rect.h;
  }
  const int h = int(0.6f * boltfall::kArtPixelsPerUnit + 64), w = int(area / Plates().size() / h);
  const float r = h / 2.f - 32, ax = 32 + r, bx = w - 32 - r, cy = h / 2.f;
  for (auto _ : state) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float px = std::clamp(x + 0.5f, ax, bx), dx = x + 0.5f - px, dy = y + 0.5f - cy;
        const float cov = std::clamp(0.5f - (std::sqrt(dx * dx + dy * dy) - r), 0.f, 1.f);
        uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = uint8_t(200 * cov), p[1] = uint8_t(60 * cov), p[2] = uint8_t(50 * cov), p[3] = uint8_t(230 * cov);
      }
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_BarePlatePass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_ArtSprite", "BM_BareDiscPasses", "art sprite / bare disc passes"},
                                           {"BM_PlatePicture", "BM_BarePlatePass", "plate picture / one bare plate pass"}});
}
