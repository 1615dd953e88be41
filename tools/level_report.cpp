// Difficulty of every shipped level: a table on standard output and a PNG plot of the difficulty
// curve along the normal list (hard variants beside it). With --boards DIR it also draws every
// board to DIR/<list>_<number>.png for a quick look.
//   level_report [--levels DIR] [--plot FILE.png] [--boards DIR] [--max-states N]
#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "tools/lib/difficulty.h"
#include "puzzle/rules_model.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"  // the header's unused helpers are static
#include <stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using puzzle::LevelList;

struct Image {
  int w, h;
  std::vector<unsigned char> rgb;
  Image(int w_, int h_, unsigned background) : w(w_), h(h_), rgb(size_t(w_ * h_ * 3)) {
    for (int i = 0; i < w * h; ++i) Set(i % w, i / w, background);
  }
  void Set(int x, int y, unsigned c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &rgb[size_t((y * w + x) * 3)];
    p[0] = (c >> 16) & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c & 0xFF;
  }
  void Fill(int x0, int y0, int x1, int y1, unsigned c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) Set(x, y, c);
  }
  void Line(float x0, float y0, float x1, float y1, float width, unsigned c) {
    int steps = int(std::hypot(x1 - x0, y1 - y0)) + 1;
    int r = int(width / 2);
    for (int i = 0; i <= steps; ++i) {
      float t = float(i) / float(steps);
      int x = int(x0 + (x1 - x0) * t), y = int(y0 + (y1 - y0) * t);
      Fill(x - r, y - r, x + r + 1, y + r + 1, c);
    }
  }
  void Text(int x, int y, const std::string& text, unsigned c, int scale = 2) {
    static char buffer[60000];
    int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q, v += 16)  // four vertices of x, y, z, colour
      Fill(x + int(v[0]) * scale, y + int(v[1]) * scale, x + int(v[8]) * scale, y + int(v[9]) * scale, c);
  }
  bool Save(const std::string& path) const { return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0; }
};

struct Row {
  std::string source;
  const puzzle::LevelData* level;
  tools::Difficulty d;
};

void Plot(const std::vector<Row>& normal, const std::vector<Row>& hard, const std::string& path) {
  constexpr int kW = 1000, kH = 520, kLeft = 70, kRight = 30, kTop = 50, kBottom = 60;
  Image img(kW, kH, 0xFFFFFF);
  double maxScore = 1;
  for (const auto* list : {&normal, &hard})
    for (const Row& r : *list) maxScore = std::max(maxScore, r.d.score);
  maxScore = std::ceil(maxScore / 5) * 5;
  size_t n = std::max(normal.size(), hard.size());
  auto px = [&](size_t i) { return kLeft + float(i) * float(kW - kLeft - kRight) / float(std::max<size_t>(1, n - 1)); };
  auto py = [&](double s) { return float(kH - kBottom) - float(s / maxScore) * float(kH - kTop - kBottom); };
  for (double s = 0; s <= maxScore; s += 5) {
    img.Line(kLeft, py(s), kW - kRight, py(s), 1, 0xE0E0E0);
    img.Text(kLeft - 40, int(py(s)) - 7, std::to_string(int(s)), 0x606060);
  }
  for (size_t i = 0; i < n; i += 10) {
    img.Line(px(i), kTop, px(i), kH - kBottom, 1, 0xE0E0E0);
    img.Text(int(px(i)) - 8, kH - kBottom + 10, std::to_string(i + 1), 0x606060);
  }
  img.Line(kLeft, kH - kBottom, kW - kRight, kH - kBottom, 2, 0x404040);
  img.Line(kLeft, kTop, kLeft, kH - kBottom, 2, 0x404040);
  auto curve = [&](const std::vector<Row>& rows, unsigned colour) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) img.Line(px(i - 1), py(rows[i - 1].d.score), px(i), py(rows[i].d.score), 3, colour);
      img.Fill(int(px(i)) - 3, int(py(rows[i].d.score)) - 3, int(px(i)) + 4, int(py(rows[i].d.score)) + 4, colour);
    }
  };
  curve(hard, 0xF2A541);
  curve(normal, 0x3A7BD5);
  img.Text(kLeft, 12, "Difficulty score along the level list", 0x202020, 3);
  img.Fill(kW - 260, 18, kW - 240, 28, 0x3A7BD5);
  img.Text(kW - 232, 15, "normal", 0x202020);
  img.Fill(kW - 140, 18, kW - 120, 28, 0xF2A541);
  img.Text(kW - 112, 15, "hard", 0x202020);
  img.Text(kW / 2 - 30, kH - 24, "level", 0x404040);
  if (!img.Save(path)) std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
}

// Board, holes, plates (by layer) and keys, 50 pixels per metre.
void DrawBoard(const puzzle::LevelData& level, const std::string& path) {
  constexpr float kScale = 50;  // pixels per metre
  constexpr float kHalfW = 3.2f, kTopY = 5.8f, kBottomY = -6.2f;
  Image img(int(2 * kHalfW * kScale), int((kTopY - kBottomY) * kScale), 0x2B3142);
  auto world = [&](int x, int y) { return rt::Vec2{x / kScale - kHalfW, kTopY - y / kScale}; };
  std::vector<size_t> order(level.plates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return level.plates[a].layer < level.plates[b].layer; });
  std::vector<puzzle::Polygon> outlines;
  for (const auto& p : level.plates) outlines.push_back(puzzle::PlateOutline(p));
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      rt::Vec2 p = world(x, y);
      const puzzle::BoardData& b = level.board;
      float dx = std::max(std::fabs(p.x) - (b.width / 2 - b.cornerRadius), 0.f), dy = std::max(std::fabs(p.y) - (b.height / 2 - b.cornerRadius), 0.f);
      if (std::hypot(dx, dy) < b.cornerRadius) img.Set(x, y, 0xC9B79C);
      for (const auto& h : level.holes)
        if (rt::Vec2::Distance(p, h.position) < puzzle::kHoleRadius)
          img.Set(x, y, h.hasAdsHole ? 0x40C040 : h.hasLock ? 0x806020 : 0x3A3025);
      for (size_t i : order) {
        const auto& plate = level.plates[i];
        rt::Vec2 local = puzzle::ToLocal(puzzle::InitialPose(plate), p);
        float d = puzzle::SignedDistance(outlines[i], local);
        if (d >= 0) continue;
        bool inHole = false;
        for (rt::Vec2 ph : puzzle::PlateHoles(plate)) inHole |= rt::Vec2::Distance(ph, local) < puzzle::kPlateHoleRadius;
        if (inHole) continue;
        const rt::Color& c = plate.color;
        float shade = d > -0.05f ? 0.7f : 1.f;
        img.Set(x, y, (unsigned(c.r * 255 * shade) << 16) | (unsigned(c.g * 255 * shade) << 8) | unsigned(c.b * 255 * shade));
      }
      for (const auto& h : level.holes)
        if (h.hasScrew && rt::Vec2::Distance(p, h.position) < 0.13f) img.Set(x, y, h.hasLock ? 0x303030 : 0xD8D8E0);
      for (const auto& k : level.keys)
        if (p.x > k.area.Left() && p.x < k.area.Right() && p.y > k.area.Bottom() && p.y < k.area.Top()) img.Set(x, y, 0xF5D04E);
      for (const auto& k : level.rescue.keys)
        if (p.x > k.area.Left() && p.x < k.area.Right() && p.y > k.area.Bottom() && p.y < k.area.Top()) img.Set(x, y, 0xE0E0FF);
      if (level.isRescue && rt::Vec2::Distance(p, level.rescue.character) < 0.5f) img.Set(x, y, 0xFF9FB0);
    }
  for (size_t i = 0; i < level.holes.size(); ++i) {
    int x = int((level.holes[i].position.x + kHalfW) * kScale), y = int((kTopY - level.holes[i].position.y) * kScale);
    img.Text(x + 8, y + 6, std::to_string(i), 0xFFFFFF, 1);
  }
  img.Text(6, 6, level.source, 0xFFFFFF, 2);
  img.Save(path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
  std::string plot = "difficulty_curve.png", boards;
  tools::DifficultyLimits limits;
  limits.maxStates = 150'000;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--levels" && i + 1 < argc) root = argv[++i];
    else if (a == "--plot" && i + 1 < argc) plot = argv[++i];
    else if (a == "--boards" && i + 1 < argc) boards = argv[++i];
    else if (a == "--max-states" && i + 1 < argc) limits.maxStates = size_t(std::atoll(argv[++i]));
    else {
      std::fprintf(stderr, "usage: level_report [--levels DIR] [--plot FILE.png] [--boards DIR] [--max-states N]\n");
      return 2;
    }
  }
  std::vector<std::vector<puzzle::LevelData>> lists;
  std::vector<std::vector<Row>> rows;
  try {
    for (LevelList l : {LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard})
      lists.push_back(puzzle::LoadLevelList(root, l));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("%-20s %6s %5s %6s %4s %3s %6s %5s %9s %6s %6s %6s %6s %5s\n", "level", "plates", "holes", "screws", "keys",
              "ads", "rescue", "moves", "states", "branch", "dead%", "stuck%", "score", "time");
  for (const auto& list : lists) {
    rows.emplace_back();
    for (const puzzle::LevelData& level : list) {
      puzzle::RulesModel model(level);
      Row r{level.source, &level, tools::MeasureDifficulty(model, limits)};
      // The measure explores the whole space; the recorded solution is the proven shortest.
      if (!level.solution.empty()) r.d.solutionMoves = int(level.solution.size());
      r.d.score = tools::DifficultyScore(r.d.solutionMoves, r.d.deadEndShare, r.d.randomStuckShare);
      int screws = 0, ads = 0;
      for (const auto& h : level.holes) screws += h.hasScrew, ads += h.hasAdsHole;
      std::printf("%-20s %6zu %5zu %6d %4zu %3d %6d %5d %8zu%s %6.1f %6.1f %6.1f %6.1f %5d\n", level.source.c_str(),
                  level.plates.size(), level.holes.size(), screws, level.keys.size(), ads, level.targetRescue(),
                  r.d.solutionMoves, r.d.states, r.d.complete ? " " : "+", r.d.branching, 100 * r.d.deadEndShare,
                  100 * r.d.randomStuckShare, r.d.score, level.superHardTime);
      rows.back().push_back(r);
      if (!boards.empty()) {
        std::filesystem::create_directories(boards);
        std::string name = level.source;
        std::replace(name.begin(), name.end(), '/', '_');
        DrawBoard(level, boards + "/" + name.substr(0, name.size() - 5) + ".png");
      }
    }
  }
  std::printf("(+: more states than explored; dead%% and stuck%% then count what was seen)\n");
  Plot(rows[0], rows[1], plot);
  std::printf("plot: %s\n", plot.c_str());
  return 0;
}
