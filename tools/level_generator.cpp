// Writes the generated level lists of data/levels (the hand-made first normal levels are kept),
// each level proven solvable and with its recorded solution, which must also win in the real game
// both waiting for the board and at a move every half second (boards that fail are passed over).
// Every level follows the plan (tools/lib/level_plan.cpp); a hard level is a board of its own.
// Deterministic: the same plan and seed give the same files, so ranges can be made in parallel.
// With --tidy it only tidies the look of the existing files: colours that touching plates do not
// share, and keys moved down clear of one another. With --clear-fragile it only moves holes of the
// existing files a few centimetres clear of the geometry margin (tools/lib/fragile_geometry.h),
// keeping what every move does, the recorded and the shortest solution; on the files named
// (ROOT/LIST/NNN.json, after the option), else on the lists' range. With --clear-silent it moves
// the holes silent dead states rest on further, where that changes some moves but leaves fewer
// silent dead states and keeps all --clear-fragile keeps, and parking where the level parks.
// The game that plays the candidates is --game PATH (default: boltfall beside this program).
//   level_generator [--list normal|hard|challenge|superhard] [--from N] [--to N] [--seed N] [--attempts N] [--out DIR]
//                   [--tidy] [--clear-fragile [FILE.json...]] [--clear-silent [FILE.json...]] [--game PATH]
//                   [--parking-motif]
// Level numbers N count from 1; the defaults generate everything into the source tree.
// --parking-motif builds each board around the parking motif (tools/lib/parking_motif.h).
#include "tools/lib/difficulty.h"
#include "tools/lib/fragile_geometry.h"
#include "tools/lib/key_falls.h"
#include "tools/lib/game_replay.h"
#include "tools/lib/level_plan.h"
#include "tools/lib/key_layout.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/plate_colours.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

// The validator's budget for a shorter solution than the recorded one.
constexpr size_t kClearFragileStates = 300'000;

namespace {

// How random play's loss is measured against a level's loss aim.
tools::DifficultyLimits LossLimits() {
  tools::DifficultyLimits measure = tools::ReportLimits();
  measure.parking = false;
  return measure;
}

// What clearing fragile holes would change that must stay (empty: nothing): the recorded solution
// winning on sure moves alone, the shortest solution, a key that cannot be missed, and random play
// losing as often as the level's place in the list asks for. `clearedLoss`: the cleared level's
// loss when already measured with LossLimits().
std::string KeptByClearing(const puzzle::LevelData& level, const puzzle::LevelData& cleared,
                           std::optional<double> clearedLoss = std::nullopt) {
  const puzzle::RulesModel model(cleared);
  puzzle::State s = model.Initial();
  bool sure = model.CheckSolution(cleared.solution).empty();
  for (size_t m = 0; sure && m < cleared.solution.size(); ++m) {
    puzzle::MoveEffects effects;
    s = model.Apply(s, cleared.solution[m], &effects);
    sure = !effects.ambiguous;
  }
  if (!sure) return "the recorded solution's sure moves";
  // Sure moves where there were fragile ones may make a shorter way to win.
  puzzle::SolveLimits limits;
  limits.maxStates = kClearFragileStates;
  const puzzle::SolveResult shortest = puzzle::Solve(model, limits);
  if (shortest.status == puzzle::SolveStatus::Solved && shortest.moves.size() < cleared.solution.size())
    return "the shortest solution";
  if (tools::MissableKeys(cleared) > tools::MissableKeys(level)) return "a key";
  double aim = 0;
  using puzzle::LevelList;
  for (LevelList list : {LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard})
    if (level.source.starts_with(std::string(puzzle::LevelListFolder(list)) + "/"))
      aim = tools::PlannedOptions(list, std::atoi(level.source.c_str() + std::strlen(puzzle::LevelListFolder(list)) + 1) - 1).minLoss;
  const double lossAfter = clearedLoss ? *clearedLoss : tools::MeasureDifficulty(model, LossLimits()).randomLossShare;
  // The level's own loss matters only below the aim.
  if (lossAfter < aim && lossAfter < tools::MeasureDifficulty(puzzle::RulesModel(level), LossLimits()).randomLossShare)
    return "random play's loss, to below the level's aim";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  using puzzle::LevelList;
  // Hard variants come after the normal list they vary.
  std::vector<LevelList> lists{LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard};
  int from = 1, to = 1000;
  uint64_t seed = 0;
  int attempts = 0;  // 0: as planned
  bool tidy = false;
  bool clearFragile = false;
  bool clearSilent = false;
  std::vector<std::string> files;  // with --clear-fragile or --clear-silent: level files instead of list ranges
  bool parkingMotif = false;
  std::string out = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
  std::filesystem::path game;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--list" && i + 1 < argc) {
      std::string name = argv[++i];
      lists.clear();
      for (LevelList l : {LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard})
        if (name == puzzle::LevelListFolder(l)) lists.push_back(l);
      if (lists.empty()) {
        std::fprintf(stderr, "unknown list %s\n", name.c_str());
        return 2;
      }
    } else if (a == "--from" && i + 1 < argc) from = std::atoi(argv[++i]);
    else if (a == "--to" && i + 1 < argc) to = std::atoi(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--attempts" && i + 1 < argc) attempts = std::atoi(argv[++i]);
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--tidy") tidy = true;
    else if (a == "--clear-fragile") clearFragile = true;
    else if (a == "--clear-silent") clearSilent = true;
    else if (a == "--parking-motif") parkingMotif = true;
    else if (a == "--game" && i + 1 < argc) game = argv[++i];
    else if ((clearFragile || clearSilent) && a.ends_with(".json")) files.push_back(a);
    else {
      std::fprintf(stderr, "usage: level_generator [--list NAME] [--from N] [--to N] [--seed N] [--attempts N] [--out DIR] [--tidy] [--clear-fragile [FILE.json...]] [--clear-silent [FILE.json...]] [--game PATH] [--parking-motif]\n");
      return 2;
    }
  }
  // The output folder is a level tree (generated levels are played at their place in it).
  if (!std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "--out %s: not a folder of level lists (copy data/levels there first)\n", out.c_str());
    return 2;
  }
  if (tidy) {
    for (LevelList list : lists)
      for (int index = std::max(0, from - 1); index < std::min(tools::PlannedCount(list), to); ++index) {
        const std::string source = std::string(puzzle::LevelListFolder(list)) + "/" + puzzle::LevelFileName(index);
        puzzle::LevelData level = puzzle::LoadLevelFile(out + "/" + source, source);
        const std::string before = tools::LevelToJson(level);
        tools::ColourPlates(level);
        tools::SpreadKeys(level);
        if (tools::LevelToJson(level) != before) {
          tools::WriteLevelFile(level, out + "/" + source);
          std::printf("%s: tidied\n", source.c_str());
        }
      }
    return 0;
  }
  // The files named, else the lists' range under --out.
  std::vector<std::filesystem::path> paths(files.begin(), files.end());
  if (paths.empty())
    for (LevelList list : lists)
      for (int index = std::max(0, from - 1); index < std::min(tools::PlannedCount(list), to); ++index)
        paths.push_back(std::filesystem::path(out) / puzzle::LevelListFolder(list) / puzzle::LevelFileName(index));
  if (clearSilent) {
    const tools::DifficultyLimits measure = LossLimits();
    tools::DifficultyLimits parking = tools::ReportLimits();
    parking.parkingStates = tools::kReportParkingStates;
    auto parks = [&](const puzzle::LevelData& level) {
      return tools::MeasureDifficulty(puzzle::RulesModel(level), parking).parkingNeeded == 1;
    };
    for (const std::filesystem::path& path : paths) {
      const std::string source = (path.parent_path().filename() / path.filename()).string();
      puzzle::LevelData level = puzzle::LoadLevelFile(path.string(), source);
      const bool parked = parks(level);
      puzzle::LevelData moved = level;
      const tools::SilentClearing c = tools::ClearSilentHoles(moved, measure, [&](const puzzle::LevelData& next, const tools::Difficulty& d) {
        return KeptByClearing(level, next, d.randomLossShare).empty() && (!parked || parks(next));
      });
      std::printf("%s: silent dead %zu -> %zu, %d holes moved\n", source.c_str(), c.silentBefore, c.silentAfter, c.holesMoved);
      std::fflush(stdout);
      if (c.holesMoved) tools::WriteLevelFile(moved, path.string());
    }
    return 0;
  }
  if (clearFragile) {
    for (const std::filesystem::path& path : paths) {
      const std::string source = (path.parent_path().filename() / path.filename()).string();
      puzzle::LevelData level = puzzle::LoadLevelFile(path.string(), source);
      const size_t before = tools::FragilePairs(level).size();
      puzzle::LevelData cleared = level;
      const size_t after = tools::ClearFragileHoles(cleared);
      if (after == before) continue;
      const std::string kept = KeptByClearing(level, cleared);
      if (!kept.empty()) {
        std::printf("%s: fragile pairs %zu, left as it was (it would change %s)\n", source.c_str(), before, kept.c_str());
        continue;
      }
      tools::WriteLevelFile(cleared, path.string());
      std::printf("%s: fragile pairs %zu -> %zu\n", source.c_str(), before, after);
    }
    return 0;
  }
  // Candidates are played in a scratch copy of the output tree, at their own place in it.
  spdlog::set_level(spdlog::level::warn);
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("boltfall_generator_" + std::to_string(::getpid()));
  std::filesystem::copy(out, scratch, std::filesystem::copy_options::recursive);
  if (game.empty()) game = tools::GameBesideThisProgram();
  auto winsInGame = [&](puzzle::LevelData level) {
    if (level.source.starts_with("superhard/")) level.superHardTime = tools::SuperHardTimeFor(int(level.solution.size()));
    tools::WriteLevelFile(level, (scratch / level.source).string());
    return tools::AllWon(tools::ReplayInGame(game, {(scratch / level.source).string()}, tools::kCheckPaces));
  };
  int failures = 0;
  for (LevelList list : lists) {
    int first = list == LevelList::Normal ? tools::kFirstGeneratedNormal : 0;
    for (int index = std::max(first, from - 1); index < std::min(tools::PlannedCount(list), to); ++index) {
      tools::GeneratorOptions o = tools::PlannedOptions(list, index, seed);
      o.accept = winsInGame;
      if (parkingMotif) tools::WithParkingMotif(o);
      if (attempts > 0) o.attempts = attempts;
      std::optional<tools::GeneratedLevel> g = tools::GenerateLevel(o);
      if (!g) {
        std::fprintf(stderr, "%s: no solvable candidate\n", o.source.c_str());
        ++failures;
        continue;
      }
      if (list == LevelList::SuperHard) g->level.superHardTime = tools::SuperHardTimeFor(g->difficulty.solutionMoves);
      tools::WriteLevelFile(g->level, out + "/" + o.source);
      tools::WriteLevelFile(g->level, (scratch / o.source).string());
      std::printf("%s: %s %s, %zu plates, %d moves%s, %zu states, dead ends %.0f%%, random loss %.0f%% (aim %.0f%%), "
                  "%d tries, %s, silent dead %zu\n",
                  o.source.c_str(), tools::BoardShapeName(o.shape), tools::HoleLatticeName(o.lattice), g->level.plates.size(),
                  g->difficulty.solutionMoves, g->difficulty.parkingNeeded == 1 ? " parking" : "", g->difficulty.states,
                  100 * g->difficulty.deadEndShare, 100 * g->difficulty.randomLossShare, 100 * o.minLoss, g->attempts,
                  g->aimsMet ? "aims met" : "nearest to the aims", g->difficulty.silentDeadStates);
      std::fflush(stdout);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return failures ? 1 : 0;
}
