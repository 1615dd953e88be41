/*
 * Runs the game as a child process on batches of level files and turns the lines it prints into
 * replay records. Add queues levels under lock_, worker threads take consecutive slices of the
 * queue in Work, and ReplayBatch starts one process per slice and checks the answers against what
 * was asked. Results are stored at the level's index in the queue, so Finish returns them in the
 * order of Add whichever batch ends first. The first failure is kept in fault_, makes the workers
 * stop and is thrown by Finish.
 */
#include "tools/lib/game_replay.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sstream>
#include <stdexcept>

// POSIX leaves this declaration to the program; it is passed on so that the game inherits the
// environment.
extern char** environ;

namespace tools {

namespace {


struct ChildRun {
  std::string output;  // its stdout
  int status = 0;      // as waitpid gives it
};

// Runs the program with these arguments (no shell), its stdout read to the end.
ChildRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args) {
  int pipeEnds[2];
  // Close-on-exec, so that a game started by another thread does not hold this pipe open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate made in the child does not carry close-on-exec, so stdout survives the exec
  // while both original pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must stay unchanged until the spawn call
  // has returned.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno, hence strerror(started) below.
  const int started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (started != 0) {
    ::close(pipeEnds[0]);
    throw std::runtime_error("cannot start the game " + program.string() + ": " + std::strerror(started));
  }
  ChildRun run;
  char buffer[4096];
  // End of file comes only when every write end is closed, which is why the parent has closed its
  // own copy before reading. An interrupted read is repeated; another error ends the loop with the
  // output so far.
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n > 0) run.output.append(buffer, size_t(n));
    else if (n == 0 || errno != EINTR) break;
  }
  ::close(pipeEnds[0]);
  // Waiting comes after the output is drained: a child blocked on a full pipe would never exit. It
  // also reaps the process.
  while (::waitpid(pid, &run.status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error(std::string("cannot wait for the game: ") + std::strerror(errno));
  return run;
}

// "replay pace 30 won frames 684 retries 6 plates_left 0 level FILE"
bool ParseReplayLine(const std::string& line, InGameReplay& replay) {
  const std::string levelMark = " level ";
  // Splitting at the first mark keeps the rest of the line whole, so a file name may contain
  // spaces.
  const size_t levelAt = line.find(levelMark);
  if (!line.starts_with("replay ") || levelAt == std::string::npos) return false;
  std::istringstream words(line.substr(0, levelAt));
  std::string replayWord, paceWord, framesWord, retriesWord, platesWord;
  words >> replayWord >> paceWord >> replay.pace >> replay.verdict >> framesWord >> replay.frames >> retriesWord >>
      replay.retries >> platesWord >> replay.platesLeft;
  replay.level = line.substr(levelAt + levelMark.size());
  std::string extra;
  // The stream is tested before the extra read, which has to fail: exactly ten words must stand
  // before the mark. On false the record may be partly filled and is to be dropped.
  return words && !(words >> extra) && paceWord == "pace" && framesWord == "frames" &&
         retriesWord == "retries" && platesWord == "plates_left";
}

// Expects the status of a finished child: waitpid without flags reports only an exit or a death by
// signal.
std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) return std::string("was killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                  strsignal(WTERMSIG(status)) + ")";
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

// One game process for these levels.
std::vector<InGameReplay> ReplayBatch(const std::filesystem::path& game, const std::vector<std::string>& levels,
                                      const std::vector<int>& paces) {
  if (::access(game.c_str(), X_OK) != 0)
    throw std::runtime_error("no game program at " + game.string() + " (build the boltfall target, or name it with --game)");
  std::vector<std::string> args{"--headless", "--solution"};
  for (int pace : paces) args.insert(args.end(), {"--pace", std::to_string(pace)});
  for (const std::string& level : levels) args.insert(args.end(), {"--level", level});
  const ChildRun run = RunProgram(game, args);
  std::vector<InGameReplay> replays;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    InGameReplay replay;
    // Lines of another form are skipped, so the game may print other output; a replay that is
    // missing shows up in the count below.
    if (ParseReplayLine(line, replay)) replays.push_back(replay);
  }
  const std::string whereabouts = game.string() + " (" + std::to_string(levels.size()) + " levels from " +
                                  levels.front() + ")";
  // The game ends with 0 when every replay won and 1 when one did not; anything else is a fault.
  const bool ranThrough = WIFEXITED(run.status) && (WEXITSTATUS(run.status) == 0 || WEXITSTATUS(run.status) == 1);
  // One reply per level and pace is due: 3 levels at 2 paces make 6.
  if (!ranThrough || replays.size() != levels.size() * paces.size())
    throw std::runtime_error("the game " + whereabouts + " " + HowItEnded(run.status) + " after " +
                             std::to_string(replays.size()) + " of " + std::to_string(levels.size() * paces.size()) +
                             " replays");
  for (size_t i = 0; i < replays.size(); ++i) {
    // Replies run through all paces of one level before the next level. With 2 paces, reply 5
    // belongs to level 2 at the second pace.
    const std::string& asked = levels[i / paces.size()];
    if (replays[i].level != asked || replays[i].pace != paces[i % paces.size()])
      throw std::runtime_error("the game " + whereabouts + " answered for " + replays[i].level + " at pace " +
                               std::to_string(replays[i].pace) + " where " + asked + " was asked");
  }
  // Cross-checks the exit status with the parsed verdicts: 0 must go with all replays won and 1
  // with at least one that was not.
  if ((WEXITSTATUS(run.status) == 0) != AllWon(replays))
    throw std::runtime_error("the game " + whereabouts + " " + HowItEnded(run.status) + ", which its replays contradict");
  return replays;
}

}  // namespace

std::filesystem::path GameBesideThisProgram() {
  std::error_code error;
  // On Linux this link names the running executable, whatever the working directory or argv[0].
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot find this program's own file: " + error.message());
  return self.parent_path() / "boltfall";
}

GameReplays::GameReplays(std::filesystem::path game, std::vector<int> paces, int jobs)
    : game_(std::move(game)), paces_(std::move(paces)), jobs_(size_t(std::max(1, jobs))) {
  // At least one worker is started even for zero or negative jobs, as otherwise nothing would play
  // the queue. The threads start in the body, when all members they use are built.
  for (size_t i = 0; i < jobs_; ++i) workers_.emplace_back([this] { Work(); });
}

// Without a Finish the queued levels are still played before this returns, and a fault is dropped.
GameReplays::~GameReplays() { Close(); }

void GameReplays::Add(const std::string& levelFile) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Replies are read line by line, so a name with a line break could not be matched. The error
    // is only recorded here and surfaces in Finish.
    if (levelFile.find('\n') != std::string::npos || !levelFile.ends_with(".json")) {
      if (!fault_) fault_ = std::make_exception_ptr(std::runtime_error("not a level file name: \"" + levelFile + "\""));
    } else {
      levels_.push_back(levelFile);
      // Grows together with levels_, so one index serves both.
      results_.emplace_back();
    }
  }
  changed_.notify_one();
}

std::vector<InGameReplay> GameReplays::Finish() {
  Close();
  // All workers have been joined by now, so fault_ and results_ are read without the lock.
  if (fault_) std::rethrow_exception(fault_);
  std::vector<InGameReplay> all;
  for (const std::vector<InGameReplay>& level : results_) all.insert(all.end(), level.begin(), level.end());
  return all;
}

// May run twice, from Finish and again from the destructor; the joinable test makes the second
// pass harmless. The lock is released before joining because the workers need it to finish.
void GameReplays::Close() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_)
    if (worker.joinable()) worker.join();
}

// Holds the lock except while a game runs, so the queue and the results are touched only under it.
void GameReplays::Work() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    // While levels are still coming, a batch starts once enough wait; at the end the rest is
    // shared out in shrinking batches so that the games finish together.
    changed_.wait(hold, [this] { return fault_ || closed_ || levels_.size() - taken_ >= kLeastLevelsPerBatch; });
    const size_t waiting = levels_.size() - taken_;
    if (fault_ || (closed_ && waiting == 0)) return;
    // Once closed, a worker takes its share rounded up: with 100 waiting and 4 jobs the batches
    // are 25, 19, 14 and so on. Before that it takes all that wait, up to the maximum.
    const size_t take = std::min({waiting, kMostLevelsPerBatch, closed_ ? (waiting + jobs_ - 1) / jobs_ : waiting});
    const size_t first = taken_;
    // Claimed before unlocking, so no other worker can take the same levels.
    taken_ += take;
    // A copy, since Add may reallocate levels_ while the game runs.
    const std::vector<std::string> batch(levels_.begin() + long(first), levels_.begin() + long(first + take));
    hold.unlock();
    std::vector<InGameReplay> replays;
    std::exception_ptr fault;
    try {
      replays = ReplayBatch(game_, batch, paces_);
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is carried over to
      // Finish.
      fault = std::current_exception();
    }
    hold.lock();
    if (fault) {
      if (!fault_) fault_ = fault;
      // Wakes the idle workers so that they see the fault and leave; those with a game running
      // finish that batch first.
      changed_.notify_all();
      return;
    }
    // ReplayBatch has checked the count and the order, so each level owns a run of paces_.size()
    // replies: with 2 paces, level 3 of the batch gets replies 6 and 7.
    for (size_t i = 0; i < take; ++i)
      results_[first + i].assign(replays.begin() + long(i * paces_.size()), replays.begin() + long((i + 1) * paces_.size()));
  }
}

std::vector<InGameReplay> ReplayInGame(const std::filesystem::path& game, const std::vector<std::string>& levelFiles,
                                       const std::vector<int>& paces, int jobs) {
  GameReplays replays(game, paces, jobs);
  for (const std::string& level : levelFiles) replays.Add(level);
  return replays.Finish();
}

bool AllWon(const std::vector<InGameReplay>& replays) {
  // An empty list counts as won.
  return std::all_of(replays.begin(), replays.end(), [](const InGameReplay& r) { return r.won(); });
}

}  // namespace tools
