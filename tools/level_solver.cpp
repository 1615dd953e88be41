// Solves level files with the game's rules: prints the shortest solution or proves there is none
// within the bound. With --record, writes into each file a shortest solution that wins in the real
// game at both paces below (trying other shortest solutions when one does not); with --check, fails
// when a recorded solution does not win or is longer than the shortest, and plays it through the
// real game (headless, real physics) twice: waiting for the board to rest before each move, and a
// move every half second retrying refused ones. Files are named <levels>/<list>/NNN.json.
// The game is the program named by --game (default: boltfall beside this one); --check shares the
// levels out to --jobs games at a time (default: one per core).
//   level_solver [--record | --check] [--max-depth N] [--max-states N] [--game PATH] [--jobs N] FILE.json...
#include "puzzle/level_data.h"
#include "runtime/io/json_read.h"
#include "tools/lib/game_replay.h"
#include "tools/lib/level_writer.h"
#include "puzzle/rules_model.h"
#include "puzzle/solver.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Shortest solutions tried (ties broken another way each time) before recording gives up.
constexpr int kRecordTries = 16;

// Prints how one level's replays in the game went; empty when all won, else what failed.
std::string GameFault(const std::vector<tools::InGameReplay>& replays) {
  std::string fault;
  for (const tools::InGameReplay& r : replays) {
    const std::string how = r.pace ? "a move every " + std::to_string(r.pace) + " frames" : "waiting for the board";
    std::printf("  in the game, %s: %s after %d frames, %d refused moves retried\n", how.c_str(), r.verdict.c_str(),
                r.frames, r.retries);
    if (!r.won()) fault += (fault.empty() ? "" : "; ") + how + ": " + r.verdict + ", " + std::to_string(r.platesLeft) + " plates left";
  }
  return fault;
}

// Plays one level's recorded solution in the game at both paces; empty when both win.
std::string CheckInGame(const std::filesystem::path& game, const std::string& file) {
  return GameFault(tools::ReplayInGame(game, {file}, tools::kCheckPaces));
}

// Prints how each level's replays in the game went; returns the levels that failed.
int ReportInGame(const std::vector<tools::InGameReplay>& replays) {
  const size_t paces = tools::kCheckPaces.size();
  int failures = 0;
  for (size_t first = 0; first + paces <= replays.size(); first += paces) {
    std::printf("%s: in the game\n", replays[first].level.c_str());
    const auto level = replays.begin() + long(first);
    const std::string fault = GameFault(std::vector<tools::InGameReplay>(level, level + long(paces)));
    if (!fault.empty()) {
      std::printf("  recorded solution: %s\n", fault.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  bool record = false, check = false;
  puzzle::SolveLimits limits;
  std::vector<std::string> files;
  std::filesystem::path game;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--record") record = true;
    else if (a == "--check") check = true;
    else if (a == "--max-depth" && i + 1 < argc) limits.maxDepth = std::atoi(argv[++i]);
    else if (a == "--max-states" && i + 1 < argc) limits.maxStates = size_t(std::atoll(argv[++i]));
    else if (a == "--game" && i + 1 < argc) game = argv[++i];
    else if (a == "--jobs" && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
    else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: level_solver [--record | --check] [--max-depth N] [--max-states N] [--game PATH] [--jobs N] FILE.json...\n");
      return 2;
    } else files.push_back(a);
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: level_solver [--record | --check] [--max-depth N] [--max-states N] [--game PATH] [--jobs N] FILE.json...\n");
    return 2;
  }
  // The game's own information lines would bury the verdicts.
  if (check || record) spdlog::set_level(spdlog::level::warn);
  if (game.empty()) game = tools::GameBesideThisProgram();
  int failures = 0;
  // Levels whose model checks pass play in the game while the next ones are solved.
  tools::GameReplays inGame(game, tools::kCheckPaces, check ? jobs : 1);
  for (const std::string& file : files) {
    try {
      puzzle::LevelData level = puzzle::LoadLevelFile(file);
      puzzle::CheckLevelGeometry(level);
      puzzle::RulesModel model(level);
      puzzle::SolveResult r = puzzle::Solve(model, limits);
      std::printf("%s: %s, %zu moves, %zu states, %zu fragile moves left out\n", file.c_str(),
                  puzzle::SolveStatusName(r.status), r.moves.size(), r.states, r.ambiguousMoves);
      if (r.status != puzzle::SolveStatus::Solved) {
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
        if (fault.empty()) inGame.Add(file);
        if (!fault.empty()) {
          std::printf("  recorded solution: %s\n", fault.c_str());
          ++failures;
        }
      }
      if (record) {
        std::string fault;
        for (int tie = 0; tie < kRecordTries; ++tie) {
          puzzle::SolveLimits other = limits;
          other.tieBreak = uint64_t(tie);
          puzzle::SolveResult candidate = tie ? puzzle::Solve(model, other) : r;
          if (candidate.status != puzzle::SolveStatus::Solved || candidate.moves.size() != r.moves.size()) continue;
          level.solution = candidate.moves;
          tools::WriteLevelFile(level, file);
          fault = CheckInGame(game, file);
          if (fault.empty()) break;
        }
        if (!fault.empty()) {
          std::printf("  no shortest solution tried wins in the game: %s\n", fault.c_str());
          ++failures;
        }
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      ++failures;
    }
  }
  try {
    failures += ReportInGame(inGame.Finish());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level_solver: %s\n", e.what());
    ++failures;
  }
  return failures ? 1 : 0;
}
