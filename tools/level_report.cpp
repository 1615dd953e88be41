// Depth of every shipped level: a table on standard output (size, shortest solution, dead and
// silent dead states, random-play loss, losing moves along the solution, parking) and a PNG of
// those curves along each list. With --boards DIR it also draws every
// board to DIR/<list>_<number>.png for a quick look.
//   level_report [--levels DIR] [--plot FILE.png] [--boards DIR] [--max-states N] [--playouts N] [--jobs N]
#include "puzzle/level_data.h"
#include "puzzle/level_geometry.h"
#include "tools/lib/difficulty.h"
#include "tools/lib/generator.h"
#include "puzzle/rules_model.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"  // the header's unused helpers are static
#include <stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using puzzle::LevelList;
constexpr LevelList kLists[] = {LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard};

// A canvas of three bytes a pixel, stored row by row from the top, so y grows downwards. All
// drawing ends in Set, which does the clipping.
struct Image {
  int w, h;
  std::vector<unsigned char> rgb;
  Image(int w_, int h_, unsigned background) : w(w_), h(h_), rgb(size_t(w_ * h_ * 3)) {
    for (int i = 0; i < w * h; ++i) Set(i % w, i / w, background);
  }
  // Colours are 0xRRGGBB: 0x3A7BD5 is stored as the bytes 3A, 7B, D5. Points off the canvas are
  // dropped, so callers may draw across its edges.
  void Set(int x, int y, unsigned c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &rgb[size_t((y * w + x) * 3)];
    p[0] = (c >> 16) & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c & 0xFF;
  }
  // x1 and y1 are not filled: from x - 2 to x + 3 gives five pixels. An empty or reversed range
  // fills nothing.
  void Fill(int x0, int y0, int x1, int y1, unsigned c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) Set(x, y, c);
  }
  // Stamps squares of side 2r + 1 less than a pixel apart: width 1 gives one pixel, width 2 gives
  // three. The + 1 keeps steps above zero, so a line of no length does not divide by zero.
  void Line(float x0, float y0, float x1, float y1, float width, unsigned c) {
    int steps = int(std::hypot(x1 - x0, y1 - y0)) + 1;
    int r = int(width / 2);
    for (int i = 0; i <= steps; ++i) {
      float t = float(i) / float(steps);
      int x = int(x0 + (x1 - x0) * t), y = int(y0 + (y1 - y0) * t);
      Fill(x - r, y - r, x + r + 1, y + r + 1, c);
    }
  }
  // The font gives rectangles, not pixels: v[0], v[1] are one corner and v[8], v[9] the opposite
  // one, both scaled before x and y are added. The static buffer is shared by all calls, so text
  // must be drawn from one thread at a time; main does so after its workers are joined.
  void Text(int x, int y, const std::string& text, unsigned c, int scale = 2) {
    static char buffer[60000];
    int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q, v += 16)  // four vertices of x, y, z, colour
      Fill(x + int(v[0]) * scale, y + int(v[1]) * scale, x + int(v[8]) * scale, y + int(v[9]) * scale, c);
  }
  bool Save(const std::string& path) const { return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0; }
};

// level points into main's lists, which must outlive the rows and not be resized meanwhile.
struct Row {
  std::string source;
  const puzzle::LevelData* level;
  tools::Difficulty d;
};

// One panel per list: random-play loss, dead states and shortest-solution length along the list;
// levels where every shortest solution parks a screw are marked under the axis.
void Plot(const std::vector<std::vector<Row>>& lists, const std::vector<std::string>& names, const std::string& path) {
  constexpr int kW = 1000, kPanel = 300, kLeft = 70, kRight = 30, kTop = 50, kBottom = 50;
  Image img(kW, int(lists.size()) * kPanel + 40, 0xFFFFFF);
  constexpr unsigned kLoss = 0x3A7BD5, kDead = 0xD64545, kMoves = 0xF2A541, kPark = 0x40A060;
  img.Text(kLeft, 10, "Depth along each level list", 0x202020, 3);
  for (size_t l = 0; l < lists.size(); ++l) {
    const std::vector<Row>& rows = lists[l];
    const int top = 40 + int(l) * kPanel;
    // Counted as at least two, or px would divide by zero for a list of one level.
    size_t n = std::max<size_t>(rows.size(), 2);
    auto px = [&](size_t i) { return kLeft + float(i) * float(kW - kLeft - kRight) / float(n - 1); };
    // Turns 0 to 100 into a height in the panel, upside down because y grows downwards: 0 lies at
    // top + 250, 50 at top + 150 and 100 at top + 50.
    auto py = [&](double v) { return float(top + kPanel - kBottom) - float(v / 100) * float(kPanel - kTop - kBottom); };
    for (int v = 0; v <= 100; v += 25) {
      img.Line(kLeft, py(v), kW - kRight, py(v), 1, 0xE0E0E0);
      img.Text(kLeft - 40, int(py(v)) - 7, std::to_string(v), 0x606060);
    }
    size_t step = rows.size() > 60 ? 20 : rows.size() > 20 ? 5 : 1;
    for (size_t i = 0; i < rows.size(); i += step) img.Text(int(px(i)) - 8, int(py(0)) + 14, std::to_string(i + 1), 0x606060);
    img.Line(kLeft, py(0), kW - kRight, py(0), 2, 0x404040);
    img.Line(kLeft, py(100), kLeft, py(0), 2, 0x404040);
    // value picks a number from a Difficulty for the shared 0 to 100 axis. Both ends of a segment
    // are capped at 100, so a larger value runs along the top line instead of into the panel
    // above.
    auto curve = [&](unsigned colour, auto value) {
      for (size_t i = 0; i < rows.size(); ++i) {
        double v = std::min(100.0, value(rows[i].d));
        if (i > 0) img.Line(px(i - 1), py(std::min(100.0, value(rows[i - 1].d))), px(i), py(v), 2, colour);
        img.Fill(int(px(i)) - 2, int(py(v)) - 2, int(px(i)) + 3, int(py(v)) + 3, colour);
      }
    };
    // Moves share the percent axis, one move to a unit; a negative count is drawn as 0. Loss is
    // drawn last and covers the other curves where they meet.
    curve(kMoves, [](const tools::Difficulty& d) { return double(std::max(0, d.solutionMoves)); });
    curve(kDead, [](const tools::Difficulty& d) { return 100 * d.deadEndShare; });
    curve(kLoss, [](const tools::Difficulty& d) { return 100 * d.randomLossShare; });
    // Compared with 1 because a negative parkingNeeded means unknown, which the table prints as a
    // question mark.
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].d.parkingNeeded == 1) img.Fill(int(px(i)) - 2, int(py(0)) + 4, int(px(i)) + 3, int(py(0)) + 9, kPark);
    img.Text(kLeft + 10, top + 12, names[l], 0x202020, 2);
    int x = kLeft + 160;
    for (auto [colour, label] : {std::pair{kLoss, "random loss %"}, {kDead, "dead states %"}, {kMoves, "shortest moves"},
                                 {kPark, "parks"}}) {
      img.Fill(x, top + 16, x + 20, top + 26, colour);
      img.Text(x + 26, top + 13, label, 0x202020);
      x += 26 + 12 * int(std::string(label).size()) + 10;
    }
  }
  if (!img.Save(path)) std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
}

// Plates whose starting outline reaches past the board (its outline and rounded corners included).
int PlatesOutsideBoard(const puzzle::LevelData& level) {
  return int(std::count_if(level.plates.begin(), level.plates.end(),
                           [&](const puzzle::PlateData& p) { return puzzle::PlateReachPastBoard(level.board, p) > 0; }));
}

// Board, holes, plates (by layer) and keys, 50 pixels per metre.
void DrawBoard(const puzzle::LevelData& level, const std::string& path) {
  constexpr float kScale = 50;  // pixels per metre
  constexpr float kHalfW = 3.2f, kTopY = 5.8f, kBottomY = -6.2f;
  Image img(int(2 * kHalfW * kScale), int((kTopY - kBottomY) * kScale), 0x2B3142);
  // Pixel to board position, with y turned upwards: pixel (160, 290) is (0, 0). The hole numbers
  // below use the reverse, so the two must change together.
  auto world = [&](int x, int y) { return rt::Vec2{x / kScale - kHalfW, kTopY - y / kScale}; };
  std::vector<size_t> order(level.plates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Lower layers come first and are painted over by higher ones; the stable sort keeps the level's
  // own order within a layer.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return level.plates[a].layer < level.plates[b].layer; });
  // Made once here because the loop below needs them at every pixel. They are indexed by plate,
  // not by place in order.
  std::vector<puzzle::Polygon> outlines;
  for (const auto& p : level.plates) outlines.push_back(puzzle::PlateOutline(p));
  const puzzle::Polygon board = puzzle::BoardOutline(level.board);
  // Each pixel is painted from the bottom up and the last Set wins: board, holes, plates, screws,
  // keys, rescue keys, character. Moving a block changes what covers what.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      rt::Vec2 p = world(x, y);
      if (puzzle::SignedDistance(board, p) < 0) img.Set(x, y, 0xC9B79C);
      for (const auto& h : level.holes)
        if (rt::Vec2::Distance(p, h.position) < puzzle::kHoleRadius)
          img.Set(x, y, h.hasAdsHole ? 0x40C040 : h.hasLock ? 0x806020 : 0x3A3025);
      for (size_t i : order) {
        const auto& plate = level.plates[i];
        // The pixel is taken into the plate's own frame, where its outline and holes are given, so
        // a turned plate needs no turned outline.
        rt::Vec2 local = puzzle::ToLocal(puzzle::InitialPose(plate), p);
        float d = puzzle::SignedDistance(outlines[i], local);
        if (d >= 0) continue;
        bool inHole = false;
        for (rt::Vec2 ph : puzzle::PlateHoles(plate)) inHole |= rt::Vec2::Distance(ph, local) < puzzle::kPlateHoleRadius;
        // Leaving the pixel alone keeps what was painted before it, so a lower plate or a board
        // hole shows through.
        if (inHole) continue;
        const rt::Color& c = plate.color;
        // The outer 0.05 metres, about 2.5 pixels, are darkened so that overlapping plates keep a
        // visible edge.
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
  // Numbers go on after all pixels are painted, or they would be covered. They are the indexes by
  // which moves name holes.
  for (size_t i = 0; i < level.holes.size(); ++i) {
    int x = int((level.holes[i].position.x + kHalfW) * kScale), y = int((kTopY - level.holes[i].position.y) * kScale);
    img.Text(x + 8, y + 6, std::to_string(i), 0xFFFFFF, 1);
  }
  img.Text(6, 6, level.source, 0xFFFFFF, 2);
  img.Save(path);
}

}  // namespace

// Loads the lists, measures the levels, prints a row for each, then the totals of each list, and
// draws the plot last. Returns 2 for bad options and 1 when loading throws.
int main(int argc, char** argv) {
  std::string root = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
  std::string plot = "difficulty_curve.png", boards;
  tools::DifficultyLimits limits = tools::ReportLimits();
  limits.parkingStates = tools::kReportParkingStates;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last without its value fails i + 1 < argc and falls through to the usage
    // message.
    if (a == "--levels" && i + 1 < argc) root = argv[++i];
    else if (a == "--plot" && i + 1 < argc) plot = argv[++i];
    else if (a == "--boards" && i + 1 < argc) boards = argv[++i];
    else if (a == "--max-states" && i + 1 < argc) limits.maxStates = size_t(std::atoll(argv[++i]));
    else if (a == "--playouts" && i + 1 < argc) limits.playouts = std::atoi(argv[++i]);
    else if (a == "--jobs" && i + 1 < argc) jobs = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: level_report [--levels DIR] [--plot FILE.png] [--boards DIR] [--max-states N] [--playouts N] [--jobs N]\n");
      return 2;
    }
  }
  // Owns the levels; all and rows keep pointers into it, so it must be complete before they are
  // filled.
  std::vector<std::vector<puzzle::LevelData>> lists;
  std::vector<std::vector<Row>> rows;
  try {
    for (LevelList l : kLists)
      lists.push_back(puzzle::LoadLevelList(root, l));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  // Levels are measured in parallel, each on its own; the table keeps the list order.
  std::vector<const puzzle::LevelData*> all;
  for (const auto& list : lists)
    for (const puzzle::LevelData& level : list) all.push_back(&level);
  // Given its full size now, so each worker writes to an element of its own and needs no lock.
  std::vector<tools::Difficulty> measured(all.size());
  std::atomic<size_t> nextLevel{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < std::max(1, jobs); ++t)
    workers.emplace_back([&] {
      // nextLevel++ hands each index to one worker, and a worker that is done takes the next, so
      // slow levels do not hold up a fixed share. Each worker stops at the first index past the
      // end.
      for (size_t i; (i = nextLevel++) < all.size();) {
        puzzle::RulesModel model(*all[i]);
        measured[i] = tools::MeasureDifficulty(model, limits);
      }
    });
  for (std::thread& w : workers) w.join();
  std::printf("%-20s %6s %6s %5s %4s %4s %4s %3s %6s %5s %9s %6s %6s %6s %5s %4s %6s %5s %3s\n", "level", "plates",
              "screws", "holes", "empty", "keys", "miss", "ads", "rescue", "moves", "states", "dead%", "silent", "loss%", "lose",
              "park", "score", "time", "out");
  // Runs through measured in step with the loops below, which visit levels in the order that
  // filled all.
  size_t at = 0;
  for (const auto& list : lists) {
    rows.emplace_back();
    for (const puzzle::LevelData& level : list) {
      Row r{level.source, &level, measured[at++]};
      int screws = 0, ads = 0, free = 0;
      for (const auto& h : level.holes) screws += h.hasScrew, ads += h.hasAdsHole, free += !h.hasScrew && !h.hasAdsHole;
      // A shortest length not proven shows as its proven bound: "31+".
      const std::string moves = r.d.solutionShortest ? std::to_string(r.d.solutionMoves)
                                                     : std::to_string(r.d.movesLowerBound) + "+";
      std::printf("%-20s %6zu %6d %5zu %4d %4zu %4d %3d %6d %5s %8zu%s %6.1f %6zu %6.1f %5d %4s %6.1f %5d %3d\n",
                  level.source.c_str(), level.plates.size(), screws, level.holes.size(), free, level.keys.size(),
                  r.d.missableKeys, ads,
                  level.targetRescue(), moves.c_str(), r.d.states, r.d.complete ? " " : "+", 100 * r.d.deadEndShare,
                  r.d.silentDeadStates, 100 * r.d.randomLossShare, r.d.losingMoves,
                  r.d.parkingNeeded < 0 ? "?" : r.d.parkingNeeded ? "yes" : "no", r.d.score, level.superHardTime, PlatesOutsideBoard(level));
      rows.back().push_back(r);
      if (!boards.empty()) {
        std::filesystem::create_directories(boards);
        std::string name = level.source;
        std::replace(name.begin(), name.end(), '/', '_');
        // normal/001.json becomes normal_001.png: the slash would name a folder, and the last five
        // characters are .json.
        DrawBoard(level, boards + "/" + name.substr(0, name.size() - 5) + ".png");
      }
    }
  }
  std::printf("(+: more states than explored; dead%% and silent then count sampled states, loss%% is a lower bound)\n");
  std::vector<std::string> names;
  for (size_t l = 0; l < rows.size(); ++l) {
    const char* name = puzzle::LevelListFolder(kLists[l]);
    names.push_back(name);
    size_t silent = 0, explored = 0, silentSampled = 0, samples = 0, parks = 0, parkFrom20 = 0, from20 = 0, outside = 0;
    size_t loss30 = 0, from10 = 0, loss50 = 0, from30 = 0, loss60 = 0, silentLevels = 0, fragileWins = 0;
    size_t keyLevels = 0, missableLevels = 0, missableKeys = 0;
    int longestBy150 = 0;
    for (size_t i = 0; i < rows[l].size(); ++i) {
      const tools::Difficulty& d = rows[l][i].d;
      silentLevels += d.silentDeadStates > 0;
      keyLevels += !rows[l][i].level->keys.empty();
      missableLevels += d.missableKeys > 0;
      missableKeys += size_t(d.missableKeys);
      loss60 += d.randomLossShare >= 0.6;
      // i counts from 0, so 9 is level 10; a list of 35 levels gives from10 = 26, from20 = 16 and
      // from30 = 6.
      if (i >= 9) ++from10, loss30 += d.randomLossShare >= 0.3;
      if (i >= 29) ++from30, loss50 += d.randomLossShare >= 0.5;
      if (i < 150) longestBy150 = std::max(longestBy150, d.solutionMoves);
      (d.complete ? silent : silentSampled) += d.silentDeadStates;
      fragileWins += d.silentFragileWins;
      // Counts levels, not states. Only for these is silentDeadStates a full count; for the others
      // it goes into silentSampled.
      explored += d.complete;
      samples += d.deadSamples;
      outside += PlatesOutsideBoard(*rows[l][i].level) > 0;
      parks += d.parkingNeeded == 1;
      if (i >= 19) ++from20, parkFrom20 += d.parkingNeeded == 1;
    }
    std::printf("%s: %zu levels; silent dead states: %zu in the %zu levels explored in full, %zu of %zu sampled states "
                "in the others (%zu of all those a fragile move might still win); %zu levels park (%zu of %zu from "
                "level 20); %zu levels have a plate reaching past the board; %zu of %zu levels with a key have a missable key "
                "(%zu keys)\n",
                name, rows[l].size(), silent, explored, silentSampled, samples, fragileWins, parks, parkFrom20, from20,
                outside, missableLevels, keyLevels, missableKeys);
    std::printf("%s: random play loses >= 30%% in %zu of %zu levels from level 10, >= 50%% in %zu of %zu from level 30, "
                ">= 60%% in %zu of %zu; longest shortest solution up to level 150: %d moves; %zu levels with a silent dead state\n",
                name, loss30, from10, loss50, from30, loss60, rows[l].size(), longestBy150, silentLevels);
  }
  Plot(rows, names, plot);
  std::printf("plot: %s\n", plot.c_str());
  return 0;
}
