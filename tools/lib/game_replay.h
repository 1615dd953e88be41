// Recorded solutions replayed in the real game: starts the game binary headless
// (`boltfall --headless --solution --pace N ... --level FILE ...`, see its --help) and reads one
// line per level and pace back. The tools link no scenes; the game plays the level itself.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// A move every half second, the pace of a quick player.
constexpr int kQuickPaceFrames = 30;
// The paces every shipped solution wins at: waiting for the board to rest (0), and a quick player's.
inline const std::vector<int> kCheckPaces{0, kQuickPaceFrames};

struct InGameReplay {
  std::string level;    // the level file, as asked
  int pace = 0;         // frames between moves; 0 waits for the board
  std::string verdict;  // won, lost, unfinished (the frames ran out) or error (the game could not play it)
  int frames = 0;
  int retries = 0;     // refused moves tried again
  int platesLeft = 0;  // when not won
  bool won() const { return verdict == "won"; }
};

// The game binary beside this program's own executable (both are built into one folder).
std::filesystem::path GameBesideThisProgram();

// Replays the recorded solution of each level file (ROOT/LIST/NNN.json) at each pace; the results
// come levels first, then paces, in the order asked. The levels go in batches to up to `jobs`
// game processes at a time. Throws std::runtime_error when the game is missing, cannot start,
// dies or ends without a line for every replay.
std::vector<InGameReplay> ReplayInGame(const std::filesystem::path& game, const std::vector<std::string>& levelFiles,
                                       const std::vector<int>& paces, int jobs = 1);

bool AllWon(const std::vector<InGameReplay>& replays);

}  // namespace tools
