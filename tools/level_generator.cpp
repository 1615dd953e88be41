// Writes the generated level lists of data/levels (the hand-made first normal levels are kept),
// each level proven solvable and with its recorded solution. A hard level is the normal level of
// the same number with empty holes taken away when that makes it clearly harder, else a harder
// board of its own. Deterministic: the same plan gives the same files.
//   level_generator [--list normal|hard|challenge|superhard] [--from N] [--to N] [--out DIR]
// Level numbers N count from 1; the defaults generate everything into the source tree.
#include "tools/lib/difficulty.h"
#include "tools/lib/level_plan.h"
#include "tools/lib/level_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  using puzzle::LevelList;
  // Hard variants come after the normal list they vary.
  std::vector<LevelList> lists{LevelList::Normal, LevelList::Hard, LevelList::Challenge, LevelList::SuperHard};
  int from = 1, to = 1000;
  std::string out = std::string(BOLTFALL_SOURCE_DIR) + "/data/levels";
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
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else {
      std::fprintf(stderr, "usage: level_generator [--list NAME] [--from N] [--to N] [--out DIR]\n");
      return 2;
    }
  }
  int failures = 0;
  for (LevelList list : lists) {
    int first = list == LevelList::Normal ? tools::kFirstGeneratedNormal : 0;
    for (int index = std::max(first, from - 1); index < std::min(tools::PlannedCount(list), to); ++index) {
      tools::GeneratorOptions o = tools::PlannedOptions(list, index);
      std::optional<tools::GeneratedLevel> g;
      const char* how = "";
      if (list == LevelList::Hard) {
        std::string source = "normal/" + puzzle::LevelFileName(index);
        puzzle::LevelData normal = puzzle::LoadLevelFile(out + "/" + source, source);
        g = tools::HardVariant(normal, o.source);
        how = g ? ", fewer holes than the normal level" : ", a board of its own";
        // A board of its own is still harder than the normal level it stands in for.
        puzzle::RulesModel model(normal);
        double normalScore = tools::MeasureDifficulty(model).score;
        o.targetScore = std::max(o.targetScore, normalScore + 3);
      }
      if (!g) g = tools::GenerateLevel(o);
      if (!g) {
        std::fprintf(stderr, "%s: no solvable candidate\n", o.source.c_str());
        ++failures;
        continue;
      }
      if (list == LevelList::SuperHard) g->level.superHardTime = tools::SuperHardTimeFor(g->difficulty.solutionMoves);
      tools::WriteLevelFile(g->level, out + "/" + o.source);
      std::printf("%s: %d moves, score %.1f (target %.1f), %zu states, dead ends %.0f%%, random stuck %.0f%%, %d tries%s\n",
                  o.source.c_str(), g->difficulty.solutionMoves, g->difficulty.score, o.targetScore, g->difficulty.states,
                  100 * g->difficulty.deadEndShare, 100 * g->difficulty.randomStuckShare, g->attempts, how);
      std::fflush(stdout);
    }
  }
  return failures ? 1 : 0;
}
