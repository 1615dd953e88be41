// Solves level files with the game's rules: prints the shortest solution or proves there is none
// within the bound. With --record, writes into each file a shortest solution that wins in the real
// game at both paces below (trying other shortest solutions when one does not); with --check, fails
// when a recorded solution does not win or a shorter one is found (and says whether it proved the
// recorded one shortest), and plays it through the real game (headless, real physics) twice:
// waiting for the board to rest before each move, and a move every half second retrying refused
// ones. Files are named <levels>/<list>/NNN.json.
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

#include <algorithm>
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
// Boards kept per move by the search for some solution once the exact search runs out of states.
constexpr size_t kBeamWidth = 64;
// The validator's budget for proving that nothing is shorter than a recorded solution (the whole
// list runs in CI); --max-states raises it.
constexpr size_t kCheckStates = 300'000;

// What the search proved about the solution's length: "12 moves, shortest" or "38 moves, none
// shorter than 31" (a board too large to prove it on).
std::string LengthVerdict(const puzzle::SolveResult& r) {
  if (r.shortest) return std::to_string(r.moves.size()) + " moves, shortest";
  return std::to_string(r.moves.size()) + " moves, none shorter than " + std::to_string(r.lowerBound) +
         " (moves " + std::to_string(r.lowerBound) + "+)";
}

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

// Whether the recorded solution wins under the rules and no solution is shorter; prints what was
// proved. The proof needs no search when the solution meets the bound (every screw that holds
// moves once), else a search for anything shorter, which on a board too large for its budget
// only says how short a solution could be. Empty when the solution holds, else the fault.
std::string CheckRecorded(const std::string& file, const puzzle::RulesModel& model, const puzzle::SolveLimits& limits) {
  const std::vector<puzzle::Move>& recorded = model.level().solution;
  if (std::string fault = model.CheckSolution(recorded); !fault.empty()) {
    std::printf("%s: the recorded solution does not win\n", file.c_str());
    return fault;
  }
  const int moves = int(recorded.size()), bound = model.HoldingHoles(model.Initial());
  if (moves <= bound) {
    std::printf("%s: recorded solution %d moves, shortest (proven: it meets the bound)\n", file.c_str(), moves);
    return "";
  }
  puzzle::SolveLimits shorter = limits;
  shorter.beamWidth = 0;
  shorter.maxDepth = std::min(limits.maxDepth, moves - 1);
  const puzzle::SolveResult r = puzzle::Solve(model, shorter);
  if (r.status == puzzle::SolveStatus::Solved) {
    std::printf("%s: recorded solution %d moves, one of %zu found\n", file.c_str(), moves, r.moves.size());
    return "the recorded solution takes " + std::to_string(moves) + " moves, " + std::to_string(r.moves.size()) + " suffice";
  }
  if (r.status == puzzle::SolveStatus::NoSolutionWithinDepth || r.status == puzzle::SolveStatus::Unsolvable)
    std::printf("%s: recorded solution %d moves, shortest (proven: nothing shorter in %zu states)\n", file.c_str(), moves,
                r.states);
  else
    std::printf("%s: recorded solution %d moves, none shorter than %d, not proven shortest (%s after %zu states)\n",
                file.c_str(), moves, r.lowerBound, puzzle::SolveStatusName(r.status), r.states);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  bool record = false, check = false, statesGiven = false;
  puzzle::SolveLimits limits;
  limits.beamWidth = kBeamWidth;
  std::vector<std::string> files;
  std::filesystem::path game;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--record") record = true;
    else if (a == "--check") check = true;
    else if (a == "--max-depth" && i + 1 < argc) limits.maxDepth = std::atoi(argv[++i]);
    else if (a == "--max-states" && i + 1 < argc) limits.maxStates = size_t(std::atoll(argv[++i])), statesGiven = true;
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
  if (check && !statesGiven) limits.maxStates = kCheckStates;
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
      if (check) {
        std::string fault = CheckRecorded(file, model, limits);
        if (fault.empty()) inGame.Add(file);
        if (!fault.empty()) {
          std::printf("  recorded solution: %s\n", fault.c_str());
          ++failures;
        }
        continue;
      }
      puzzle::SolveResult r = puzzle::Solve(model, limits);
      if (r.status != puzzle::SolveStatus::Solved) {
        std::printf("%s: %s, no solution shorter than %d, %zu states, %zu fragile moves left out\n", file.c_str(),
                    puzzle::SolveStatusName(r.status), r.lowerBound, r.states, r.ambiguousMoves);
        ++failures;
        continue;
      }
      std::printf("%s: solved, %s, %zu states, %zu fragile moves left out\n", file.c_str(), LengthVerdict(r).c_str(),
                  r.states, r.ambiguousMoves);
      std::string moves;
      for (const auto& m : r.moves) moves += " " + std::to_string(m.from) + "->" + std::to_string(m.to);
      std::printf("  %s\n", moves.c_str());
      if (record) {
        std::string fault;
        for (int tie = 0; tie < kRecordTries; ++tie) {
          puzzle::SolveLimits other = limits;
          other.tieBreak = uint64_t(tie);
          puzzle::SolveResult candidate = tie ? puzzle::Solve(model, other) : r;
          if (candidate.status != puzzle::SolveStatus::Solved || candidate.moves.size() > r.moves.size()) continue;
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
