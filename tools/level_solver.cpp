// Solves level files with the game's rules: prints the shortest solution or proves there is none
// within the bound. With --record, writes the solution into each file; with --check, also fails
// when a recorded solution does not win or is longer than the shortest.
//   level_solver [--record | --check] [--max-depth N] [--max-states N] FILE.json...
#include "puzzle/level_data.h"
#include "runtime/io/json_read.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/rules_model.h"
#include "tools/lib/solver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  bool record = false, check = false;
  tools::SolveLimits limits;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--record") record = true;
    else if (a == "--check") check = true;
    else if (a == "--max-depth" && i + 1 < argc) limits.maxDepth = std::atoi(argv[++i]);
    else if (a == "--max-states" && i + 1 < argc) limits.maxStates = size_t(std::atoll(argv[++i]));
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: level_solver [--record | --check] [--max-depth N] [--max-states N] FILE.json...\n");
      return 2;
    } else files.push_back(a);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: level_solver [--record | --check] [--max-depth N] [--max-states N] FILE.json...\n");
    return 2;
  }
  int failures = 0;
  for (const std::string& file : files) {
    try {
      puzzle::LevelData level = puzzle::LoadLevelFile(file);
      tools::RulesModel model(level);
      tools::SolveResult r = tools::Solve(model, limits);
      std::printf("%s: %s, %zu moves, %zu states, %zu fragile moves left out\n", file.c_str(),
                  tools::SolveStatusName(r.status), r.moves.size(), r.states, r.ambiguousMoves);
      if (r.status != tools::SolveStatus::Solved) {
        ++failures;
        continue;
      }
      std::string moves;
      for (const auto& m : r.moves) moves += " " + std::to_string(m.from) + "->" + std::to_string(m.to);
      std::printf("  %s\n", moves.c_str());
      if (check) {
        std::string fault = model.CheckSolution(level.solution);
        if (fault.empty() && level.solution.size() > r.moves.size())
          fault = "the recorded solution takes " + std::to_string(level.solution.size()) + " moves";
        if (!fault.empty()) {
          std::printf("  recorded solution: %s\n", fault.c_str());
          ++failures;
        }
      }
      if (record) {
        level.solution = r.moves;
        tools::WriteLevelFile(level, file);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
