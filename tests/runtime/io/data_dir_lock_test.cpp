// One game per data folder, checked with real second processes: a live holder keeps the folder,
// a holder that quits or is killed does not.
#include "runtime/io/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace rt {
namespace {

class DataDirLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/boltfall-lock-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A second process that takes the lock, tells the test, and holds it until it is killed or
  // told to quit through its pipe.
  pid_t StartHolder(int& quitFd) {
    int ready[2], quit[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(quit), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      close(quit[1]);
      {
        std::optional<DataDirLock> lock = DataDirLock::Take(folder);
        const char taken = lock ? 'y' : 'n';
        if (write(ready[1], &taken, 1) != 1) _exit(2);
        char byte;
        if (read(quit[0], &byte, 1) < 0) _exit(3);  // until the test closes its end
      }  // released as at the game's quit
      _exit(0);
    }
    close(ready[1]);
    close(quit[0]);
    char taken = 0;
    EXPECT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    EXPECT_EQ(taken, 'y');
    quitFd = quit[1];
    return child;
  }

  std::filesystem::path folder;
};

TEST_F(DataDirLockTest, ALiveHolderKeepsTheFolderAndNamesItsProcess) {
  int quit = -1;
  const pid_t holder = StartHolder(quit);
  std::string who;
  EXPECT_FALSE(DataDirLock::Take(folder, &who).has_value());
  EXPECT_EQ(who, "process " + std::to_string(holder));
  close(quit);
  waitpid(holder, nullptr, 0);
}

TEST_F(DataDirLockTest, AHolderThatEndsInAnyWayLeavesTheFolderFree) {
  const struct {
    const char* name;
    bool killed;
  } cases[] = {{"quit", false}, {"killed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int quit = -1;
    const pid_t holder = StartHolder(quit);
    if (c.killed) kill(holder, SIGKILL);
    close(quit);
    waitpid(holder, nullptr, 0);
    std::optional<DataDirLock> lock = DataDirLock::Take(folder);
    EXPECT_TRUE(lock.has_value());
  }
}

TEST_F(DataDirLockTest, ASecondProcessCannotTakeAHeldFolderAndTheHolderReleasesItAtQuit) {
  auto secondProcessTakes = [&] {
    const pid_t child = fork();
    if (child == 0) _exit(DataDirLock::Take(folder).has_value() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
  {
    std::optional<DataDirLock> lock = DataDirLock::Take(folder);
    ASSERT_TRUE(lock.has_value());
    EXPECT_FALSE(secondProcessTakes());
    std::ifstream pid(folder / "lock");
    int written = 0;
    pid >> written;
    EXPECT_EQ(written, getpid());
  }
  EXPECT_TRUE(secondProcessTakes());
}

}  // namespace
}  // namespace rt
