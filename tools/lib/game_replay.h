// Recorded solutions replayed in the real game: starts the game binary headless
// (`boltfall --headless --solution --pace N ... --level FILE ...`, see its --help) and reads one
// line per level and pace back. The tools link no scenes; the game plays the level itself.
#pragma once
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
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

// Replays the recorded solution of level files (ROOT/LIST/NNN.json) at each pace, in up to `jobs`
// game processes at a time, each given a batch of levels. Levels may be added while earlier
// batches play (the validator adds each level once its model checks pass).
class GameReplays {
 public:
  GameReplays(std::filesystem::path game, std::vector<int> paces, int jobs);
  ~GameReplays();
  GameReplays(const GameReplays&) = delete;
  GameReplays& operator=(const GameReplays&) = delete;

  void Add(const std::string& levelFile);
  // Waits for every replay; the results come levels first, then paces, in the order added. Throws
  // std::runtime_error when the game is missing, cannot start, dies or ends without a line for
  // every replay, or a name is no level file's.
  std::vector<InGameReplay> Finish();

 private:
  // Levels per game process: enough that a launch (about 0.2 s) is rare, few enough to share out.
  static constexpr size_t kLeastLevelsPerBatch = 16;
  static constexpr size_t kMostLevelsPerBatch = 64;

  void Work();
  void Close();

  const std::filesystem::path game_;
  const std::vector<int> paces_;
  const size_t jobs_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> levels_;                 // every level added
  std::vector<std::vector<InGameReplay>> results_;  // per level, once played
  size_t taken_ = 0;                                // levels handed to a game
  bool closed_ = false;
  std::exception_ptr fault_;
  std::vector<std::thread> workers_;
};

// All levels at once: GameReplays, added and finished.
std::vector<InGameReplay> ReplayInGame(const std::filesystem::path& game, const std::vector<std::string>& levelFiles,
                                       const std::vector<int>& paces, int jobs = 1);

bool AllWon(const std::vector<InGameReplay>& replays);

}  // namespace tools
